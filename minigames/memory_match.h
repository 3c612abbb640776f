#pragma once
// The memory cards (a page of the minigames menu): twelve cards face down, six pairs of pictures.
// A tap turns a card; two that show the same picture stay up, two that differ turn back after a
// moment; a tap that cannot turn a card (during that moment, or on a card already up) makes it
// give a little squeeze. When every pair is found the big cheer plays and the cards are dealt
// again with a new set: six of the ten pictures, at least four of them not in the deal before.
// No coins.
#include <string>
#include <vector>

#include "stage/clip.h"

namespace glimmer {

class MemoryMatch : public stage::Clip {
public:
    static constexpr int kCards = 12, kPictures = 10;
    static constexpr double kLookSeconds = 0.8, kDealAgainSeconds = 2.8;
    /// Each swing of the squeeze a card gives when a tap cannot turn it.
    static constexpr double kSqueezeStep = 0.07;

    MemoryMatch();
    static std::vector<std::string> contract();

    void deal();
    void tapCard(stage::Event& e);

    /// The picture on card n (1..kCards), 1..kPictures.
    int face(int n) const { return faces_[n - 1]; }
    bool isUp(int n) const { return up_[n - 1]; }
    int pairsFound() const { return found_; }
    int cheers() const { return cheers_; }
    bool waiting() const { return waiting_; }

private:
    stage::Clip* card(int n) const;
    void turn(int n, bool faceUp);
    void turnBack();

    std::vector<int> faces_ = std::vector<int>(kCards, 1);
    std::vector<bool> up_ = std::vector<bool>(kCards, false);
    int first_ = 0, second_ = 0, found_ = 0, cheers_ = 0;
    std::vector<int> set_;  // the six pictures of the deal on the table
    bool waiting_ = false;
};

}  // namespace glimmer
