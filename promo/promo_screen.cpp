#include "promo/promo_screen.h"

#include "core/data.h"
#include "core/hud.h"
#include "core/main_class.h"

namespace glimmer {

std::vector<std::string> PromoScreen::contract() {
    return {"back"};
}

PromoScreen::PromoScreen() {
    // The page's own animation (twinkles, the bouncing pony) plays on; only back is ours.
    if (auto* back = getChildByName("back")) {
        back->setButtonMode(true);
        back->on(stage::Ev::Click, this, &PromoScreen::goBack);
    }
    // The status display of this frame exists once the whole frame is built.
    if (auto* s = stage()) s->delay(this, 0.1, [] { initInterface(); });
}

void PromoScreen::goBack() {
    if (auto* outer = MainClass::instance()) outer->gotoScreenLabel("LS");
    Data::playButtonSound();
}

}  // namespace glimmer
