#include "promo/ads_screen.h"

#include <algorithm>
#include <memory>

#include "core/data.h"
#include "core/dressing.h"
#include "core/grown_up_gate.h"
#include "core/main_class.h"
#include "core/downloads.h"
#include "core/services.h"
#include "promo/house_ad.h"
#include "stage/content.h"
#include "stage/image.h"
#include "stage/log.h"

namespace glimmer {

namespace {
constexpr double kDefaultWaitSeconds = 5;
// The picture stays inside the stage with the same margin on the right and below as on the
// left and above: a bigger one is shown smaller, never cut by the edge.
constexpr double kPictureW = 1280 - 2 * AdsScreen::kPictureX;
constexpr double kPictureH = 800 - 2 * AdsScreen::kPictureY;
}  // namespace

std::vector<std::string> AdsScreen::contract() { return {"adsPlace", "pony"}; }

AdsScreen::AdsScreen() {
    stop();
    dress(getChildByName("pony"), Data::DECO_ARRAY[kHorseRow]);
    if (auto* place = getChildByName("adsPlace")) place->setVisible(false);
}

void AdsScreen::frameBuilt() {
    // Shown: the first showing of the run asks the portal, every later one goes straight on.
    if (Session::adsDisplayed) {
        continueTimeline();
        return;
    }
    Session::adsDisplayed = true;
    start();
}

void AdsScreen::start() {
    game_ = setting("game_name");
    host_ = setting("host_name");
    portal_ = setting("house_ad_portal");
    promotion_ = setting("house_ad_promotion");
    // A plain tap rather than a button's: the shared pressed look shrinks a node towards its
    // origin, and the frame's origin is the stage's corner. The gate is the tap's answer.
    if (auto* place = getChildByName("adsPlace")) place->on(stage::Ev::Click, this, &AdsScreen::openClickThrough);
    if (portal_.empty() || !downloadsAvailable()) {
        // No portal of our own: nothing to ask, so nothing to wait for.
        continueTimeline();
        return;
    }
    state_ = State::Querying;
    double wait = settingNumber("house_ad_wait_seconds", kDefaultWaitSeconds);
    if (!(wait > 0)) wait = kDefaultWaitSeconds;
    waitLimit_ = stage()->delay(this, wait, [this] {
        if (state_ != State::Querying) return;
        stage::logInfo("house ad: no answer in time; going on without it");
        continueTimeline();
    });
    fetchText(*this, houseAdQueryUrl(portal_, game_, host_), [this](Download r) { replied(r); });
}

void AdsScreen::replied(const Download& reply) {
    // Replies are handed over between ticks, outside any of the stage's own calls: this screen
    // may be taken off the tree below, and must outlive its own code.
    stage::Stage::Hold hold(stage());
    if (state_ != State::Querying) return;  // too late: the screen has gone on without it
    waitLimit_.cancel();
    auto* place = getChildByName("adsPlace");
    if (!reply.ok) {
        stage::logInfo("house ad: the query failed (" + reply.error + "); going on");
        continueTimeline();
        return;
    }
    HouseAdReply answer = parseHouseAdReply(reply.body);
    if (!answer.show) {
        if (place) place->setVisible(false);
        continueTimeline();
        return;
    }
    // A path that would lead off the portal is no advertisement of ours: nothing is shown.
    auto pictureUrl = houseAdPictureUrl(portal_, answer.picturePath);
    if (!pictureUrl) {
        stage::logInfo("house ad: picture path refused; going on");
        if (place) place->setVisible(false);
        continueTimeline();
        return;
    }
    state_ = State::Showing;
    if (place) place->setVisible(true);
    // Decoded and shrunk on the download thread: the largest picture allowed neither stalls a
    // frame nor stays in memory at full size.
    fetchPicture(*this, *pictureUrl, static_cast<int>(std::max(kPictureW, kPictureH)),
                 [this](Download r, stage::Image img) { pictureArrived(r, std::move(img)); });
    timer_ = stage()->timer(this, kShowMs, 1);
    timer_.onTimer([this] { timerFired(); });
    timer_.start();
}

void AdsScreen::pictureArrived(const Download& reply, stage::Image img) {
    stage::Stage::Hold hold(stage());
    auto* place = getChildByName("adsPlace");
    if (state_ != State::Showing || !place) return;
    // Whatever the server calls it, only a PNG or JPEG within the size limit is shown.
    if (!reply.ok || img.empty()) {
        stage::logInfo("house ad: the picture did not arrive as a picture" +
                       (reply.error.empty() ? std::string() : " (" + reply.error + ")"));
        return;  // the frame stays empty for the rest of the 8 s
    }
    double fit = std::min({1.0, kPictureW / img.width, kPictureH / img.height});
    auto bitmap = std::make_shared<stage::Bitmap>(std::make_shared<const stage::Image>(std::move(img)));
    bitmap->setName("picture");
    bitmap->setPos(kPictureX, kPictureY);
    bitmap->setScale(fit);
    place->addChild(bitmap);
    picture_ = bitmap->ref();
}

void AdsScreen::openClickThrough() {
    if (state_ != State::Showing) return;
    Data::playButtonSound();
    if (promotion_.empty()) {
        stage::logInfo("house ad: no promotion address set; the tap opens nothing");
        return;
    }
    // The screen does not go on: the 8 s run as before, whatever the grown-up decides.
    openOutside(houseAdClickUrl(promotion_, host_, game_));
}

void AdsScreen::timerFired() {
    timer_.stop();
    if (auto* place = getChildByName("adsPlace")) place->setVisible(false);
    if (auto* pic = picture_.get()) pic->removeFromParent();
    picture_.reset();
    // A grown-up reading the gate's numbers is not pulled to another screen mid-way: the game
    // goes on once the gate has closed, passed or not.
    if (grownUpGateShowing()) {
        on(stage::Ev::EnterFrame, this, &AdsScreen::goOnWhenGateCloses);
        return;
    }
    continueTimeline();
}

void AdsScreen::goOnWhenGateCloses() {
    if (grownUpGateShowing()) return;
    off(stage::Ev::EnterFrame, this, &AdsScreen::goOnWhenGateCloses);
    continueTimeline();
}

void AdsScreen::continueTimeline() {
    if (state_ == State::Continued) return;
    state_ = State::Continued;
    waitLimit_.cancel();
    auto* timeline = dynamic_cast<stage::Clip*>(parent());
    if (!timeline) return;
    if (timeline == MainClass::instance()) openScreen(timeline->currentFrame() + 1);
    else timeline->nextFrame();
}

}  // namespace glimmer
