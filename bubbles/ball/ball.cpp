/*
 * Builds a ball under the layer that keeps it alive and takes it away again; create's raw pointer
 * is good only while the layer or another owner holds the ball.
 */
#include "bubbles/ball/ball.h"

#include <string>

#include "stage/library.h"

namespace glimmer::bubbles {

Ball* Ball::create(stage::Node& layer, int color, stage::Library* lib) {
    static int made = 0;  // names only tell balls apart (for the driver); the game never looks them up
    auto ball = stage::make<Ball>();
    ball->color_ = color;
    ball->setName("ball_" + std::to_string(++made));
    ball->setMouseEnabled(false);
    ball->setMouseChildren(false);
    if (lib) {
        if (auto look = lib->createAs<stage::Clip>("mcBall")) {
            look->gotoAndStop(color + 1);
            look->setName("look");
            ball->target_ = look->ref<stage::Clip>();
            ball->addChild(look);
        }
    }
    layer.addChild(ball);
    return ball.get();
}

// The layer lets go as well, so a caller still using the ball must own it.
void Ball::kill() {
    setVisible(false);
    if (auto* t = target_.get()) removeChild(t);
    if (parent()) removeFromParent();
}

}  // namespace glimmer::bubbles
