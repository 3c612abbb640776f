#pragma once
// The outer timeline: its frames are the game's screens. It loads the game state, runs the
// start-up, owns the nodes that outlive single screens and handles keys, the background and the
// privacy notice.
//
// Our frame layout (the numbered frames are fixed; the rest is ours):
//   1 intro, 2 "TS" title, 3 "LS" activity map, 4 horse washing, 5 stable cleaning,
//   6 horseshoe care, 7 facial spa, 8 "eating" feeding, 9 "LSRUN" running map, 10 "game" runner,
//   11 end screen, 12 "Replay" (forwards to frameToGo), 13 "view" stable view, 14 forwards to "LS",
//   15 "catch", 16 "promo", 17 "decoration", 18 "stable" shop, 19 vet visit, 20 minigames menu,
//   21 jump race, 22 "horse" shop, 23 "makeup" shop, 24 "girl" shop, 25 "ad" our house ad
//   (the title's play leads here), 26 leaves the title through leaveRouting (the ad's next frame),
//   27 "sleep" the sleeping screen of bedtime (core/bedtime.h).
#include <memory>
#include <string>

#include <string>
#include <vector>

#include "stage/clip.h"
#include "stage/stage.h"

namespace platform {
class Channel;
}  // namespace platform

namespace glimmer {

class Bedtime;

/// A screen opened within kDoubleTapSeconds of a touch takes no press within kDoubleTapReach
/// stage pixels of that touch for kNewScreenSettleSeconds: the second tap of a double tap, or a
/// finger that bounces, would land on it.
constexpr double kNewScreenSettleSeconds = 1.0 / 3.0;
constexpr double kDoubleTapSeconds = 1.0;
constexpr double kDoubleTapReach = 150;

class MainClass : public stage::Clip {
public:
    MainClass();
    ~MainClass() override;
    /// The nodes this class looks up: "a" (anywhere on its timeline), "a/b" (b inside a).
    static std::vector<std::string> contract();

    /// The outer timeline of the running game (nullptr before it exists).
    static MainClass* instance();

    void gotoScreen(stage::Event& e);
    /// Moves to a screen label; a label that does not exist is ignored.
    bool gotoScreenLabel(const std::string& label);
    void giveReward();
    void initInterface();
    void showDaily();
    void backToTitle();
    void onBackKey(stage::Event& e);
    void activateListener();
    void deactivateListener();
    void acceptPrivacy();
    void openPrivacyPage();
    void hidePrivacyPage();
    void onLocationChanging(const std::string& url, bool& cancel);
    void initAds();
    void onAdOpened();
    void onAdLeftApp();
    /// Sound back on; a closed interstitial makes way for the next one.
    void onAdClosed();

private:
    /// Frames 3-10 and 12-24: the screens shown under the status display.
    static bool hasStatusDisplay(int frame);
    /// The shell as the next frame wants it: the status display shown (whole) or hidden, the
    /// screens' panels closed on the frames without them, the privacy page closed off the title.
    void frameChanging(int to) override;
    /// Once per start, on the first screen with the status display: the display shows the
    /// state, and the daily reward runs its start-up rule (it may open by itself).
    void firstStatusScreen(int frame);
    void frameEntered(int frame);
    void holdScreenUnderPanels();
    void startUp();
    void enterActivityMap();
    void enterEndScreen();
    void pressLook(stage::Event& e);
    void releaseLook();
    void hidePrivacyBar();
    void closePrivacyPage();
    /// The back key on a panel open over the screen: the panel closes. False when none is open.
    bool closeTopPanel();

    std::shared_ptr<platform::Channel> bing_;
    std::unique_ptr<Bedtime> bedtime_;
    stage::Ref<stage::Node> pressed_;
    bool adsStarted_ = false;
    bool startUpRun_ = false;  // the first screen with the status display has been shown
    double pressedScaleX_ = 1, pressedScaleY_ = 1;
};

/// The shared routing rule for leaving a screen without finishing it.
void leaveRouting();
/// A care step (1-5) skipped: its full bar and a diamond come on the next visit to the map
/// (saved at once, so they come even if the game is left first).
void skipForLater(int step);

}  // namespace glimmer
