#pragma once
// The "promo" page behind the map's promotion button: a friendly note that more is on the way,
// and a way back to the map.
#include "stage/clip.h"

namespace glimmer {

class PromoScreen : public stage::Clip {
public:
    PromoScreen();
    void goBack();
};

}  // namespace glimmer
