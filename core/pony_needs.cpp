#include "core/pony_needs.h"

#include <algorithm>

#include "core/data.h"
#include "stage/clip.h"

namespace glimmer {

PonyNeeds ponyNeeds() {
    // The feed bar is the two foods' halves, 0..3 each.
    const int fed = std::clamp(Data::FEED_HEALTH[1], 0, 3) + std::clamp(Data::FEED_HEALTH[2], 0, 3);
    const int care = std::min({Data::HORSESHOE_HEALTH, Data::FACIAL_HEALTH, Data::DOCTOR_HEALTH});
    PonyNeeds n;
    n.hungry = fed * 100 <= kLowBar * 6;
    n.dusty = Data::STABLE_HEALTH <= kLowBar;
    n.tired = care <= kLowBar;
    n.glowing = fed == 6 && std::min({Data::STABLE_HEALTH, Data::CLEAN_HEALTH, care}) >= 100;
    return n;
}

void showNeeds(stage::Node* pony) {
    if (!pony) return;
    const PonyNeeds n = ponyNeeds();
    // A look plays its loop while it shows; a hidden one stands still (every pony carries all
    // four, and a hidden look playing on would cost each tick for nothing).
    auto show = [pony](const char* part, bool shown) {
        stage::Node* p = pony->getChildByName(part);
        if (!p) return;
        p->setVisible(shown);
        if (auto* c = dynamic_cast<stage::Clip*>(p)) {
            if (shown) c->play();
            else c->stop();
        }
    };
    show("need_hungry", n.hungry);
    show("need_dust", n.dusty);
    show("need_tired", n.tired);
    show("need_glow", n.glowing);
}

}  // namespace glimmer
