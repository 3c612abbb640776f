#include "promo/promo_screen.h"

#include "core/data.h"
#include "core/hud.h"
#include "core/main_class.h"
#include "core/services.h"
#include "promo/more_games.h"

namespace glimmer {

std::vector<std::string> PromoScreen::contract() {
    return {"back"};
}

PromoScreen::PromoScreen() {
    // The page's own animation (twinkles, the bouncing gifts) plays on; only back is ours.
    onTap(getChildByName("back"), this, &PromoScreen::goBack);
}

PromoScreen::~PromoScreen() {
    // However the page is left, the carousel does not stay over the next screen.
    if (auto m = mobile_.lock()) m->hideCarousel();
}

void PromoScreen::frameBuilt() {
    initInterface();
    if (MainClass* outer = MainClass::instance()) {
        auto m = MoreGames::getInstance(*outer);
        mobile_ = m;
        // The page is all carousel: no dimming, so back stays in reach.
        m->showCarousel(false, this, [this] { carouselClosed(); });
    }
}

void PromoScreen::carouselClosed() { openScreen("LS"); }

void PromoScreen::goBack() {
    if (auto m = mobile_.lock()) m->hideCarousel();
    openScreen("LS");
    Data::playButtonSound();
}

}  // namespace glimmer
