#pragma once
// The well done at every end. Whatever a child finishes (an activity's last step, the vet visit,
// a food eaten up, a round of a minigame, a game won, a run or a race over) ends with the same
// short celebration: the pony's face pops up happy in a ring of stars among hearts and sparkles,
// over the screen and under the panels, with the cheer. It is the shell's `well_done` (scene
// WellDone in cheer.xml), so it plays on as the screen changes; it takes no tap and changes
// nothing of the game: the rewards and the rules are the screens' own.
//
//   wellDone();             // the usual celebration
//   wellDone(bigCheer);     // an end that has a bigger cheer of its own (the big cheer of a cleared
//                           // board, a game won) plays that one instead, with the same cheer
#include "stage/clip.h"

namespace glimmer {

/// Plays the celebration (from its start again if one is playing) and the cheer. A cheer of the
/// screen's own, if given, plays instead of the shell's.
void wellDone(stage::Clip* ownCheer = nullptr);

/// The celebration played last, while it exists (nullptr before the first).
stage::Clip* lastWellDone();
/// How many celebrations have played since the program started.
int wellDonesPlayed();

}  // namespace glimmer
