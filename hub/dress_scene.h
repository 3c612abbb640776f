#pragma once
// Dressing a scene from the decoration state: every child whose name contains "holder" is the slot
// of category N (the number after the first "_") and shows frame DECO_ARRAY[row][N]; its companions
// extra_N_1..extra_N_3, where present, show the same frame. Every screen that shows the stable or
// the horse dresses it this way.
#include <string_view>

#include "stage/node.h"

namespace glimmer {

/// Rows of DECO_ARRAY.
enum DecoRow { kStableRow = 0, kHorseRow = 1, kGirlRow = 2 };

/// The category number of a slot name ("holder_4" gives 4, "holder_12_b" 12); -1 if there is none.
int slotNumber(std::string_view name);

/// Shows the equipped items of one row of DECO_ARRAY on the slots of `scene` (a missing node
/// or a category without an entry is skipped).
void dressScene(stage::Node* scene, int row);

}  // namespace glimmer
