#pragma once
// The "promo" page behind the map's promotion button: a friendly note that more is on the way,
// and a way back to the map.
#include <string>
#include <vector>

#include "core/screen.h"

namespace glimmer {

class PromoScreen : public Screen {
public:
    PromoScreen();
    /// The nodes this class looks up: "a" (anywhere on its timeline), "a/b" (b inside a).
    static std::vector<std::string> contract();
    void frameBuilt() override;
    void goBack();
};

}  // namespace glimmer
