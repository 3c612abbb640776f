#include "promo/promo_screen.h"

#include "core/data.h"
#include "core/hud.h"

namespace glimmer {

std::vector<std::string> PromoScreen::contract() {
    return {"back"};
}

PromoScreen::PromoScreen() {
    // The page's own animation (twinkles, the bouncing pony) plays on; only back is ours.
    onTap(getChildByName("back"), this, &PromoScreen::goBack);
}

void PromoScreen::frameBuilt() { initInterface(); }

void PromoScreen::goBack() {
    openScreen("LS");
    Data::playButtonSound();
}

}  // namespace glimmer
