#include "core/effects.h"

namespace glimmer {

PlayOnce::PlayOnce() {
    stop();
    int last = totalFrames();
    if (last > 1) addFrameScript(last, [this] { gotoAndStop(1); });
}

}  // namespace glimmer
