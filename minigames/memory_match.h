#pragma once
// The memory cards (a page of the minigames menu): twelve cards face down, six pairs of pictures.
// A tap turns a card; two that show the same picture stay up, two that differ turn back after a
// moment. When every pair is found the cards are dealt again. No coins: played for fun.
#include <string>
#include <vector>

#include "stage/clip.h"

namespace glimmer {

class MemoryMatch : public stage::Clip {
public:
    static constexpr int kCards = 12;
    static constexpr double kLookSeconds = 0.8, kDealAgainSeconds = 2;

    MemoryMatch();
    static std::vector<std::string> contract();

    void deal();
    void tapCard(stage::Event& e);

    /// The picture on card n (1..kCards), 1..6.
    int face(int n) const { return faces_[n - 1]; }
    bool isUp(int n) const { return up_[n - 1]; }
    int pairsFound() const { return found_; }
    bool waiting() const { return waiting_; }

private:
    stage::Clip* card(int n) const;
    void turn(int n, bool faceUp);
    void turnBack();

    std::vector<int> faces_ = std::vector<int>(kCards, 1);
    std::vector<bool> up_ = std::vector<bool>(kCards, false);
    int first_ = 0, second_ = 0, found_ = 0;
    bool waiting_ = false;
};

}  // namespace glimmer
