#include "care/shrinking_star.h"

#include "stage/stage.h"

namespace glimmer {

ShrinkingStar::ShrinkingStar(double seconds) : seconds_(seconds) { stop(); }

void ShrinkingStar::onAddedToStage() {
    // The timeline sets the star's own scale just before it joins the tree, so this is the first
    // moment its scale is the one it was placed at.
    if (started_ || !stage()) return;
    started_ = true;
    stage()->tween(this, this, stage::Prop::Scale, 0, stage::Duration::seconds(seconds_)).onComplete([this] {
        stage::NodePtr keep = self();  // freed after this call, not inside it
        removeFromParent();
    });
}

}  // namespace glimmer
