#include "core/pony_face.h"

#include "core/data.h"
#include "core/dressing.h"
#include "core/screen.h"

namespace glimmer {

PonyFace::PonyFace() {
    on(stage::Ev::EnterFrame, this, &PonyFace::follow);
    wear(Data::DECO_ARRAY[kHorseRow]);
}

void PonyFace::showLook(const std::array<int, 14>& items) {
    own_ = items;
    wear(items);
}

void PonyFace::follow() {
    // The pony breathes while the portrait shows and stands still while it is hidden (a closed
    // panel's portraits would otherwise step its whole idle loop every tick, unseen). Only a
    // stillness of our own making is ended when it shows again.
    const bool shown = showing(this);
    if (auto* pony = dynamic_cast<stage::Clip*>(getChildByName("pony"))) {
        if (!shown && pony->isPlaying()) {
            pony->stop();
            stilled_ = true;
        } else if (shown && stilled_) {
            pony->play();
            stilled_ = false;
        }
    }
    if (own_ || !shown) return;
    if (const auto& outfit = Data::DECO_ARRAY[kHorseRow]; !dressed_ || outfit != worn_) wear(outfit);
}

void PonyFace::wear(const std::array<int, 14>& items) {
    dress(getChildByName("pony"), items);
    worn_ = items;
    dressed_ = true;
}

}  // namespace glimmer
