#pragma once
// Dressing a scene from the decoration state. Every child named holder_N is the slot of category
// N and shows frame items[N]; its companions extra_N_1..extra_N_3, where present, show the same
// frame. Every screen that shows the stable or the horse dresses it this way.
#include <array>

#include "stage/node.h"

namespace glimmer {

/// Rows of DECO_ARRAY.
enum DecoRow { kStableRow = 0, kHorseRow = 1, kGirlRow = 2 };

/// The categories a dressing covers (a screen may show only some of a scene's slots).
struct SlotRange {
    int first = 0, last = 13;
};

/// Shows `items` (a row of DECO_ARRAY) on the slots of `scene`; a missing scene, a slot outside
/// `slots` or a category without an entry is left as it is.
void dress(stage::Node* scene, const std::array<int, 14>& items, SlotRange slots = {});

}  // namespace glimmer
