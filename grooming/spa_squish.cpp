/*
 * Supplies the settings with which SpaSquish sets up the shared SquishGame, which it extends
 * without further code.
 */
#include "grooming/spa_squish.h"

namespace glimmer {

SquishSettings spaSquishSettings() {
    return {.bugSymbol = "SpaSquishBug",
            .entry = SquishSettings::Entry::HopFromTheMiddle,
            .bugGap = 0.2,
            .sizeMin = 6,
            .sizeMax = 10,
            .walkFrames = 20,
            .steadyHit = true};
}

}  // namespace glimmer
