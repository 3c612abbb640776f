#pragma once
// The "promo" page behind the map's promotion button: the more-games carousel over a sunny sky.
// Its back button and the carousel's own close both lead back to the map.
#include <memory>
#include <string>
#include <vector>

#include "core/screen.h"

namespace glimmer {

class MoreGames;

class PromoScreen : public Screen {
public:
    PromoScreen();
    ~PromoScreen() override;
    /// The nodes this class looks up: "a" (anywhere on its timeline), "a/b" (b inside a).
    static std::vector<std::string> contract();
    void frameBuilt() override;
    void goBack();

private:
    void carouselClosed();
    std::weak_ptr<MoreGames> mobile_;
};

}  // namespace glimmer
