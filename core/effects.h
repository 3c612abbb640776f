#pragma once
// Small animation behaviours of editor clips.
#include "stage/clip.h"

namespace glimmer {

/// A burst that plays once when asked and comes back to rest on frame 1 (the reward animations).
class PlayOnce : public stage::Clip {
public:
    PlayOnce();
};

}  // namespace glimmer
