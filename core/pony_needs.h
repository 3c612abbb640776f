#pragma once
// What the pony needs, shown on the pony itself: hungry (the mouth turned down, an apple in a
// thought bubble) while the feed bar is low, dusty (grey patches, a puff of dust) while the
// washing bar is low, tired (heavy lids, sleepy letters) while the horseshoe, spa or vet bar is
// low, and glowing (a warm glow with twinkles) when every bar is full. The looks are parts of the
// shared Horse symbol (need_hungry, need_dusty … in horse.xml); a screen that shows the pony as
// it is now (the stable view, feeding) calls showNeeds on it, again when a bar changes. The looks
// stand still until shown (their symbols are stopped) and play their loops while they show.
#include "stage/node.h"

namespace glimmer {

struct PonyNeeds {
    bool hungry = false, dusty = false, tired = false;
    bool glowing = false;  // every bar full: nothing needed at all
};

/// A bar (0..100) at or below this is low.
inline constexpr int kLowBar = 40;

/// What the pony needs, from the game state.
PonyNeeds ponyNeeds();

/// Shows on `pony` (a Horse) what it needs now; nothing for a node without the parts.
void showNeeds(stage::Node* pony);

}  // namespace glimmer
