#pragma once
// Small animation behaviours of editor clips, and the little looks that answer a tap.
#include <initializer_list>

#include "stage/clip.h"
#include "stage/tween.h"

namespace glimmer {

/// A burst that plays once when asked and comes back to rest on frame 1 (the reward animations).
class PlayOnce : public stage::Clip {
public:
    PlayOnce();
};

/// A few swings of one property of `n`, `step` seconds each, through `values` (the last is where
/// it rests). The swings belong to the node itself: they outlive the screen that started them and
/// end with the node.
void swing(stage::Node* n, stage::Prop p, std::initializer_list<double> values, double step);

/// The pony is pleased: a nod, its ears flick, a happy whinny (no game state changes).
void ponyNods(stage::Node* pony);

}  // namespace glimmer
