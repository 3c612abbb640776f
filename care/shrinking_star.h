#pragma once
// Sparkles the art places in its animations: each shrinks away from its own scale and then takes
// itself off its parent. A star should sit where its parent stays put (the last frame of a clip
// that stops there, or a page that waits): if the parent moves on within the star's frames, the
// timeline makes a new one.
#include "stage/clip.h"

namespace glimmer {

class ShrinkingStar : public stage::Clip {
public:
    ShrinkingStar() : ShrinkingStar(0.7) {}
    void onAddedToStage() override;

protected:
    explicit ShrinkingStar(double seconds);

private:
    double seconds_;
    bool started_ = false;
};

/// The slow one: two seconds.
class SlowShrinkingStar : public ShrinkingStar {
public:
    SlowShrinkingStar() : ShrinkingStar(2.0) {}
};

}  // namespace glimmer
