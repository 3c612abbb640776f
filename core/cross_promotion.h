#pragma once
// What the shell and the small buttons of core/ ask of the cross-promotion object (the more-games
// carousel `ad_mc2` and the rating prompt `rate_mc`, made by promo/): core cannot see that folder,
// so the composition root installs how to reach the one object.
#include <functional>
#include <memory>

#include "stage/clip.h"

namespace glimmer {

class CrossPromotion {
public:
    virtual ~CrossPromotion() = default;
    /// Shows the rating prompt (while the game has not been rated).
    virtual void showRate() = 0;
    /// Whether the more-games carousel has a tile to show (the feed gave a picture).
    virtual bool hasTiles() const = 0;
    /// Runs `fn` once, when the first tile's picture is in (at once if it is already), and not at
    /// all once `owner` is gone.
    virtual void whenTiles(const stage::Object& owner, std::function<void()> fn) = 0;
};

/// How to get the one cross-promotion object of an outer timeline (made on the first call).
using CrossPromotionMaker = std::function<std::shared_ptr<CrossPromotion>(stage::Clip& outer)>;
void setCrossPromotionMaker(CrossPromotionMaker maker);

/// The running game's cross-promotion object, made on first use with the outer timeline; nullptr
/// before the outer timeline exists or when no maker is installed.
std::shared_ptr<CrossPromotion> crossPromotion();

}  // namespace glimmer
