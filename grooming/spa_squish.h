#pragma once
// The facial spa's squish game, behind the magnifier: little bugs hop out of the middle of the
// panel, the bugs of a wave a fifth of a second apart.
#include "core/squish_game.h"

namespace glimmer {

/// The spa's bugs (SpaSquishBug): frames 1-20 walk facing one way (20 plays on from 1), 21-40 the
/// other (40 from 21), 41-48 squished, ending on 48; 0.6 to 1 of their size. While it walks, a
/// bug's `hit` square takes presses over 100 px on screen, however small the bug is drawn.
SquishSettings spaSquishSettings();

class SpaSquish : public SquishGame {
public:
    SpaSquish() : SquishGame(spaSquishSettings()) {}
};

}  // namespace glimmer
