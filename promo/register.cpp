#include "promo/register.h"

#include "core/cross_promotion.h"
#include "core/registration.h"
#include "promo/ads_screen.h"
#include "promo/more_games.h"
#include "promo/promo_screen.h"

namespace glimmer {

void registerPromo(stage::Library& lib) {
    bindClass<PromoScreen>(lib, "PromoScreen");
    bindClass<AdsScreen>(lib, "AdsScreen");
    // MoreGames is no symbol of its own: its nodes live on the outer timeline.
    lib.declare("MainClass", MoreGames::contract());
    setCrossPromotionMaker([](stage::Clip& outer) -> std::shared_ptr<CrossPromotion> { return MoreGames::getInstance(outer); });
}

}  // namespace glimmer
