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
    if (own_ || !showing(this)) return;
    if (const auto& outfit = Data::DECO_ARRAY[kHorseRow]; !dressed_ || outfit != worn_) wear(outfit);
}

void PonyFace::wear(const std::array<int, 14>& items) {
    dress(getChildByName("pony"), items);
    worn_ = items;
    dressed_ = true;
}

}  // namespace glimmer
