#include "core/promo_buttons.h"

#include "core/cross_promotion.h"
#include "core/data.h"
#include "core/main_class.h"
#include "core/services.h"
#include "platform/settings.h"
#include "stage/log.h"

namespace glimmer {
namespace {

bool settingSet(const char* name) { return services().settings && !services().settings->get(name).empty(); }

bool haveFeed() { return settingSet("more_games_feed_url"); }
bool haveRating() { return settingSet("rate_url"); }

// Shown once the feed has given a tile (then there is something to open): a feed that cannot
// be reached, or gives no picture, leaves the button away for good.
void showWhenTiles(stage::Node& button) {
    button.setVisible(false);
    if (!haveFeed()) return;
    if (auto promo = crossPromotion()) promo->whenTiles(button, [&button] { button.setVisible(true); });
}

}  // namespace

bool moreGamesOffered() { return haveFeed(); }
bool ratingOffered() { return haveRating(); }

MoreGamesButton::MoreGamesButton() { showWhenTiles(*this); }

void MoreGamesButton::tapped() { open(Blur::Keep); }

void MoreGamesButton::open(Blur blur) {
    Data::playButtonSound();
    MainClass* outer = MainClass::instance();
    if (!outer) return;
    crossPromotion();  // binds the carousel of this frame if it is new
    if (auto* carousel = outer->getChildByName("ad_mc2")) {
        carousel->setVisible(true);
        Data::playPanelSound();
    }
    if (blur != Blur::Keep) {
        if (auto* b = outer->getChildByName("blur")) b->setVisible(false);
        else if (blur == Blur::Hide) stage::logInfo("more games: this frame has no blur layer to hide");
    }
}

// Made with the outer frame, the button may come before the carousel and the prompt exist; the
// object binds them on a later call (the start-up's) once they do.
RateButton::RateButton() {
    crossPromotion();
    if (!haveRating()) setVisible(false);
}

void RateButton::tapped() {
    Data::playButtonSound();
    if (auto promo = crossPromotion()) promo->showRate();
}

PromoButtonsGlow::PromoButtonsGlow() {
    if (!haveRating()) showWhenTiles(*this);
}

}  // namespace glimmer
