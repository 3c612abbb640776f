#pragma once
// The more-games carousel (`ad_mc2`) and the rating prompt (`rate_mc`) of the outer timeline,
// run by one object for the whole run.
//
// The carousel's eleven tiles come from the feed at the `more_games_feed_url` setting (none when
// empty: the tiles keep their own empty look). Pictures load strictly one after another, each
// decoded as a PNG or JPEG within the picture limits; the first one that fails stops the rest.
// A tile takes taps only once its picture is in, and its link leaves the game only through the
// grown-up's gate, and only when it is an http or https address.
//
// Pages: the strip `buttons_mc` rests at x -265 (page one) or -1692 (page two); `left_arrow`
// takes it to page two and `right_arrow` back, each only from its own page and never while the
// strip moves (`tweenEnded` false for the 0.5 s of a move). `dots` shows the page.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/cross_promotion.h"
#include "core/downloads.h"
#include "promo/feed.h"
#include "stage/clip.h"
#include "stage/image.h"
#include "stage/stage.h"
#include "stage/tween.h"

namespace glimmer {

/// Thrown (and logged) when a second cross-promotion object is made directly.
class SingletonError : public std::logic_error {
public:
    SingletonError() : std::logic_error("Singleton... use getInstance()") {}
};

class MoreGames : public stage::Object, public CrossPromotion {
public:
    static constexpr int TOTAL_GAMES = 11;
    static constexpr double kPageOne = -265, kPageTwo = -1692;
    /// The widest and tallest a tile's picture is shown (bigger pictures come shrunk to fit).
    static constexpr double kTileSide = 210;

    /// The one object of this outer timeline, made (and started) on the first call. An object
    /// whose outer timeline is gone makes way for a new one.
    static std::shared_ptr<MoreGames> getInstance(stage::Clip& root);
    /// Only for getInstance: with a live object already there it throws SingletonError.
    explicit MoreGames(stage::Clip& root);
    ~MoreGames() override;
    static std::vector<std::string> contract();

    void showRate() override;
    bool hasTiles() const override { return !pictures_.empty(); }
    void whenTiles(const stage::Object& owner, std::function<void()> fn) override;
    /// Shows the carousel; `shade` dims the screen behind it (a screen that is all carousel
    /// keeps its own buttons in reach without it). `onClose` runs after its close button, while
    /// `owner` lives.
    void showCarousel(bool shade = true, stage::Object* owner = nullptr, std::function<void()> onClose = {});
    /// Hides the carousel as its close button does, without the sound or the close hook.
    void hideCarousel();

    // Handlers (public for the scenes' buttons and the tests).
    void closeTapped();
    void leftArrow();
    void rightArrow();
    void tileTapped(stage::Event& e);
    void laterTapped();
    void rateTapped();

    bool tweenEnded = true;
    bool adLoaded2 = false;
    bool rated = false;
    int currentImage = 0;
    std::vector<std::string> imagesArray, linksArray;

private:
    /// Binds the carousel and the prompt once they exist on the outer timeline (the first call
    /// may come from a button made before them on the same frame).
    void attach();
    void armArrows();
    void feedLoaded(Download reply);
    void loadTile(int n);
    void tileLoaded(int n, Download reply, stage::Image img);
    void showTile(int n);
    void setPage(bool second);
    void turnPage(bool toSecond);
    stage::Node* carousel() const { return carousel_.get(); }
    stage::Node* strip() const;

    stage::Ref<stage::Clip> root_;
    stage::Ref<stage::Node> carousel_, prompt_;
    stage::Tween pageTween_;
    stage::Delayed arming_;
    std::weak_ptr<void> closeOwner_;
    std::function<void()> onClose_;
    std::vector<stage::ImagePtr> pictures_;  // the tiles that arrived, in order
    std::vector<std::pair<std::weak_ptr<void>, std::function<void()>>> tileWaiters_;
    bool feedAsked_ = false;
};

}  // namespace glimmer
