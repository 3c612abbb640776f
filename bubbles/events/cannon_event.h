#pragma once
// The cannon's one announcement: a shot, sent as the notice "fireCannon" on the cannon's node
// with the cannon's rotation (degrees clockwise from straight up) as its value.
#include <string>

#include "stage/events.h"

namespace glimmer::bubbles {

struct CannonEvent {
    static inline const std::string FIRE_CANNON = "fireCannon";
    double rotation = 0;

    static CannonEvent from(const stage::Event& e) { return CannonEvent{e.value}; }
};

}  // namespace glimmer::bubbles
