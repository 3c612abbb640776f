#include "promo/register.h"

#include "core/registration.h"
#include "promo/ads_screen.h"
#include "promo/promo_screen.h"

namespace glimmer {

void registerPromo(stage::Library& lib) {
    bindClass<PromoScreen>(lib, "PromoScreen");
    bindClass<AdsScreen>(lib, "AdsScreen");
}

}  // namespace glimmer
