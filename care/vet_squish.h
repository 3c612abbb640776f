#pragma once
// The vet's squish game, behind the magnifier of the bug-spray page: the bugs come in from both
// sides of the meadow, all of a wave at once.
#include <string>
#include <vector>

#include "core/squish_game.h"

namespace glimmer {

/// The vet's bugs (VetSquishBug): 1-5 walk facing right (6 is 1 again), 7-11 facing left (12 is 7
/// again), 13 squashed; 0.4 to 0.6 of their size.
SquishSettings vetSquishSettings();

class VetSquish : public SquishGame {
public:
    VetSquish() : SquishGame(vetSquishSettings()) {}
    static std::vector<std::string> contract() { return {"meadow"}; }
};

}  // namespace glimmer
