#pragma once
// The buttons that open the more-games carousel and the rating prompt. Where they stand is the
// scenes' business; what a tap does is here.
#include "core/buttons.h"

namespace glimmer {

/// Whether more games are on offer at all (a feed address is set). Every way into them (the pink
/// buttons, the map's gift sign) shows only then: without a feed there are only empty cards. The
/// pink buttons wait further, for the feed's first tile.
bool moreGamesOffered();

/// Whether the game can be rated at all (a store address is set): every way to rate it shows only
/// then, so that no star leads nowhere.
bool ratingOffered();

/// Shows the more-games carousel (`ad_mc2` of the outer timeline). The three kinds differ only in
/// the `blur` layer.
/// The button shows only once the feed has given a tile: without a feed address, or with a feed
/// that cannot be reached or gives no picture, there is nothing to show.
class MoreGamesButton : public TapButton {
public:
    MoreGamesButton();
    void tapped() override;

protected:
    enum class Blur { Keep, Hide, HideIfThere };
    void open(Blur blur);
};

/// Also hides `blur` (which stands on the same frame).
class MoreGamesBlurButton : public MoreGamesButton {
public:
    void tapped() override { open(Blur::Hide); }
};

/// Hides `blur` where the frame has one.
class MoreGamesAnyBlurButton : public MoreGamesButton {
public:
    void tapped() override { open(Blur::HideIfThere); }
};

/// Asks the cross-promotion object for the rating prompt; gets the object when made, so the prompt
/// is ready before the first tap. Without a rating address the button is not shown.
class RateButton : public TapButton {
public:
    RateButton();
    void tapped() override;
};

/// The same without the hand cursor (for a button drawn into a bigger picture).
class RatePlainButton : public RateButton {
public:
    RatePlainButton() { setButtonMode(false); }
};

/// The soft glow behind the title's more-games and rate buttons; shown while either is.
class PromoButtonsGlow : public stage::Clip {
public:
    PromoButtonsGlow();
};

}  // namespace glimmer
