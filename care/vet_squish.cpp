/*
 * Supplies the fixed settings that VetSquish hands to SquishGame at construction; the play itself
 * runs in that base.
 */
#include "care/vet_squish.h"

namespace glimmer {

SquishSettings vetSquishSettings() {
    return {.bugSymbol = "VetSquishBug",
            .entry = SquishSettings::Entry::FromTheSides,
            .bugGap = 0,
            .sizeMin = 4,
            .sizeMax = 6,
            .walkFrames = 6,
            .steadyHit = false};
}

}  // namespace glimmer
