/*
 * Picks an ad back end from the "ads" setting and runs one interstitial at a time. A load request
 * passes the child-directed check, is recorded in requests_ and goes on to the back end, which
 * reports to the listeners through notify. The house back end moves one panel from ready_ to
 * showing_, so the calls go start, load, show, close.
 */
#include "platform/ads.h"

#include "platform/settings.h"
#include "stage/library.h"
#include "stage/log.h"

namespace platform {

bool AdService::admit(AdKind k, const AdRequest& r) {
    if (!r.childDirected) {
        stage::logWarn("ads: interstitial request without the child-directed flag was not sent");
        return false;
    }
    requests_.emplace_back(k, r);
    return true;
}

void AdService::loadInterstitial(const AdRequest& r) {
    if (admit(AdKind::Interstitial, r)) sendInterstitialLoad(r);
}

void AdService::notify(AdNotice n, AdKind k) {
    // A listener may add another while it runs; go by index over a stable count.
    auto token = aliveToken();
    std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count && !token.expired(); ++i) {
        // The copy keeps the running listener alive if it adds another and listeners_ moves its
        // storage. The token is tested before this read because a listener may destroy the
        // service.
        AdListener l = listeners_[i];
        l(n, k);
    }
}

void UnavailableAds::start(stage::Node&, const std::string&) {
    stage::logInfo("ads: no advertising service on this device");
}

HouseAds::HouseAds(stage::Stage& stage, stage::Library& library) : stage_(stage), library_(library) {}

HouseAds::~HouseAds() {
    loading_.cancel();
    if (stage::Node* p = showing_.get()) p->removeFromParent();
}

void HouseAds::start(stage::Node& root, const std::string&) { root_ = root.ref(); }

void HouseAds::sendInterstitialLoad(const AdRequest&) {
    // A second load while a panel waits or is being made does nothing and sends no notice of its
    // own.
    if (ready_ || loading_.pending()) return;
    loading_ = stage_.delayTicks(this, 1, [this] {
        ready_ = library_.create("HouseAdPanel");
        if (!ready_) {
            stage::logWarn("ads: the promotion panel HouseAdPanel is missing");
            notify(AdNotice::Failed, AdKind::Interstitial);
            return;
        }
        notify(AdNotice::Loaded, AdKind::Interstitial);
    });
}

bool HouseAds::showInterstitial() {
    stage::Node* root = root_.get();
    if (!ready_ || !root || showing_.get()) return false;
    stage::NodePtr panel = std::move(ready_);
    ready_.reset();
    root->addChild(panel);  // on top of the game
    showing_ = panel->ref();
    if (stage::Node* close = panel->getChildByName("close")) {
        close->setButtonMode(true);
        close->on(stage::Ev::Click, this, &HouseAds::closeTapped);
    }
    notify(AdNotice::Opened, AdKind::Interstitial);
    return true;
}

void HouseAds::closeInterstitial() {
    stage::Node* p = showing_.get();
    if (!p) return;
    // Cleared before the notice, so a listener that answers Closed by showing the next loaded
    // panel gets past the showing_ test.
    showing_.reset();
    p->removeFromParent();
    notify(AdNotice::Closed, AdKind::Interstitial);
}

std::unique_ptr<AdService> makeAdService(const Settings& settings, stage::Stage& stage, stage::Library& library) {
    if (settings.get("ads") == "house") return std::make_unique<HouseAds>(stage, library);
    return std::make_unique<UnavailableAds>();
}

}  // namespace platform
