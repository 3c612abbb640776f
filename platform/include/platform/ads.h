#pragma once
// The advertising service: a full-screen interstitial. The game asks for one at start-up and shows
// it only when the player asks for it (no banner: the game never shows one).
//
// Every request that leaves through this port is marked as meant for children: the flag cannot be
// left out (a request without it is refused and logged) and no device identifier is ever part of
// one. Notices arrive on the game's thread, between ticks or inside input handling.
//
// Two services exist:
//   UnavailableAds - no service on this device (the default): every load reports "failed".
//   HouseAds       - our own full-screen promotion panel (scene symbol HouseAdPanel, a big close
//                    button named "close"), drawn over the game; no network at all.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "stage/events.h"
#include "stage/node.h"
#include "stage/stage.h"

namespace stage {
class Library;
class Node;
}  // namespace stage

namespace platform {

class Settings;

enum class AdKind { Interstitial };
enum class AdNotice { Closed, Failed, LeftApplication, Loaded, Opened };

struct AdRequest {
    bool childDirected = true;
};

using AdListener = std::function<void(AdNotice, AdKind)>;

class AdService : public stage::Object {
public:
    ~AdService() override = default;

    /// Starts the service over the display root with the application identifier.
    virtual void start(stage::Node& root, const std::string& applicationId) = 0;
    /// Whether an advert can ever be shown (the game offers nothing "for an advert" otherwise).
    virtual bool offersAdverts() const { return true; }
    /// Adds a listener for every notice.
    void listen(AdListener l) { listeners_.push_back(std::move(l)); }

    virtual void setUpInterstitial(const std::string& unitId) = 0;
    void loadInterstitial(const AdRequest& r);
    virtual bool interstitialLoaded() const = 0;
    /// Shows the loaded interstitial; false (nothing shown) when none is loaded.
    virtual bool showInterstitial() = 0;
    virtual bool interstitialShowing() const = 0;
    /// Closes the interstitial on show as its own close button does (the back key); nothing when
    /// none shows.
    virtual void closeInterstitial() {}

    /// The requests that went out, in order.
    const std::vector<std::pair<AdKind, AdRequest>>& requests() const { return requests_; }

protected:
    virtual void sendInterstitialLoad(const AdRequest& r) = 0;
    void notify(AdNotice n, AdKind k);

private:
    bool admit(AdKind k, const AdRequest& r);
    std::vector<AdListener> listeners_;
    std::vector<std::pair<AdKind, AdRequest>> requests_;
};

/// No advertising service on this device.
class UnavailableAds : public AdService {
public:
    void start(stage::Node& root, const std::string& applicationId) override;
    bool offersAdverts() const override { return false; }
    void setUpInterstitial(const std::string&) override {}
    bool interstitialLoaded() const override { return false; }
    bool showInterstitial() override { return false; }
    bool interstitialShowing() const override { return false; }

protected:
    void sendInterstitialLoad(const AdRequest&) override { notify(AdNotice::Failed, AdKind::Interstitial); }
};

/// Our own interstitial: a promotion panel from the scene library, shown on top of everything.
/// A load takes one tick (the panel is made then).
class HouseAds : public AdService {
public:
    HouseAds(stage::Stage& stage, stage::Library& library);
    ~HouseAds() override;

    void start(stage::Node& root, const std::string& applicationId) override;
    void setUpInterstitial(const std::string& unitId) override { unit_ = unitId; }
    bool interstitialLoaded() const override { return bool(ready_); }
    bool showInterstitial() override;
    bool interstitialShowing() const override { return bool(showing_.get()); }
    /// The panel on show (nullptr when none).
    stage::Node* panel() const { return showing_.get(); }
    void closeInterstitial() override;

protected:
    void sendInterstitialLoad(const AdRequest& r) override;

private:
    void closeTapped() { closeInterstitial(); }
    stage::Stage& stage_;
    stage::Library& library_;
    stage::Ref<stage::Node> root_;
    std::string unit_;
    stage::NodePtr ready_;
    stage::Ref<stage::Node> showing_;
    stage::Delayed loading_;
};

/// The service named by the `ads` setting: "house" for ours, anything else (the default
/// "unavailable") for none.
std::unique_ptr<AdService> makeAdService(const Settings& settings, stage::Stage& stage, stage::Library& library);

}  // namespace platform
