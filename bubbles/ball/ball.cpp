/*
 * Attaches balls to their layer and takes them off again; the layer keeps a ball alive, so the
 * pointer from create is borrowed.
 */
#include "bubbles/ball/ball.h"

#include "stage/library.h"

namespace glimmer::bubbles {

Ball* Ball::create(stage::Node& layer, int color, stage::Library* lib) {
    auto ball = stage::make<Ball>();
    ball->color_ = color;
    ball->setName("ball");
    ball->setMouseEnabled(false);
    ball->setMouseChildren(false);
    if (lib) {
        if (auto look = lib->createAs<stage::Clip>("mcBall")) {
            look->gotoAndStop(color + 1);
            ball->target_ = look->ref<stage::Clip>();
            ball->addChild(look);
        }
    }
    layer.addChild(ball);
    return ball.get();
}

void Ball::kill() {
    setVisible(false);
    if (auto* t = target_.get()) removeChild(t);
    // This may drop the last owner, so callers hold a shared pointer across kill.
    if (parent()) removeFromParent();
}

}  // namespace glimmer::bubbles
