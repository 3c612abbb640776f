#pragma once
// Sparkles the art places in its animations: each shrinks away from its own scale and then takes
// itself off its parent. A star should sit where its parent stays put (the last frame of a clip
// that stops there, or a page that waits): if the parent moves on within the star's frames, the
// timeline makes a new one.
#include "stage/clip.h"

namespace glimmer {

class StarMc : public stage::Clip {
public:
    StarMc() : StarMc(0.7) {}
    void onAddedToStage() override;

protected:
    explicit StarMc(double seconds);

private:
    double seconds_;
    bool started_ = false;
};

/// The slow one: two seconds.
class StarMc2 : public StarMc {
public:
    StarMc2() : StarMc(2.0) {}
};

}  // namespace glimmer
