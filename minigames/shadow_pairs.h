#pragma once
// The black-and-white pairs (a page of the minigames menu): a black card shows a white shape,
// three white cards below show black shapes, and the child taps the one with the same shape.
// The right one glows, stars burst from it and the pony pops up to cheer; then a new round comes
// with a new set: three shapes none of which were in the round before. A wrong one gives a little
// shake. No coins.
#include <array>
#include <string>
#include <vector>

#include "stage/clip.h"

namespace glimmer {

class ShadowPairs : public stage::Clip {
public:
    static constexpr int kShapes = 6, kChoices = 3;
    static constexpr double kNextSeconds = 1.2;

    ShadowPairs();
    static std::vector<std::string> contract();

    void newRound();
    void tapChoice(stage::Event& e);

    int target() const { return target_; }
    /// The shape on choice k (1..kChoices).
    int choice(int k) const { return choices_[k - 1]; }
    int found() const { return found_; }
    /// Cheers played so far (one for every round won).
    int cheers() const { return cheers_; }
    bool waiting() const { return waiting_; }

private:
    stage::Clip* card(const std::string& name) const;

    int target_ = 1, found_ = 0, cheers_ = 0;
    std::array<int, kChoices> choices_{1, 2, 3};
    bool waiting_ = false;
};

}  // namespace glimmer
