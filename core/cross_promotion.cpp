/*
 * Keeps the installed maker in one static and calls it with the outer timeline on each request; no
 * result is cached here.
 */
#include "core/cross_promotion.h"

#include "core/main_class.h"

namespace glimmer {

namespace {
CrossPromotionMaker& maker() {
    static CrossPromotionMaker m;
    return m;
}
}  // namespace

void setCrossPromotionMaker(CrossPromotionMaker m) { maker() = std::move(m); }

std::shared_ptr<CrossPromotion> crossPromotion() {
    MainClass* outer = MainClass::instance();
    if (!outer || !maker()) return nullptr;
    return maker()(*outer);
}

}  // namespace glimmer
