#pragma once
// One ball of the board: a node on the ball layer (named ball_1, ball_2 … as they are made) whose
// graphic "look" (mcBall) shows its colour on frame colour + 1. Its position is the middle of its
// circle.
#include <memory>

#include "stage/clip.h"

namespace stage {
class Library;
}

namespace glimmer::bubbles {

class Ball : public stage::Node {
public:
    /// Makes a ball of `color` (0-based) and adds it to `layer`.
    static Ball* create(stage::Node& layer, int color, stage::Library* lib);

    int color() const { return color_; }
    bool checked = false;
    stage::Clip* target() const { return target_.get(); }
    /// Hides the ball and drops its graphic (and the ball from its layer).
    void kill();

private:
    int color_ = 0;
    stage::Ref<stage::Clip> target_;
};

}  // namespace glimmer::bubbles
