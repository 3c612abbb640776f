#pragma once
// Our house ad: once per run, the screen asks the portal whether a picture of ours should be
// shown, shows it for 8 s (a tap on it opens the promoted page behind the grown-up's gate) and
// then lets its timeline go on to the next frame. While the question is out the pony waits with
// the child; any later showing in the same run goes on at once.
//
//   shown ──(already shown this run, no portal)──────────────────────────────▶ continued
//     │ query sent
//     ▼
//   querying ──(not "yes", a refused path, failed, or no answer in time)──────▶ continued
//     │ "yes"
//     ▼
//   showing (8 s; taps open the page) ──(timer; once the gate has closed)────▶ continued
//
// Settings: house_ad_portal (answers the query, serves the pictures; empty: no query),
// house_ad_promotion (the page a tap opens), game_name, host_name (where the game was loaded
// from; a desktop game has none), house_ad_wait_seconds (how long an answer may take).
#include <string>
#include <vector>

#include "core/downloads.h"
#include "core/screen.h"
#include "stage/image.h"
#include "stage/stage.h"

namespace glimmer {

class AdsScreen : public Screen {
public:
    AdsScreen();
    /// The nodes this class looks up: "a" (anywhere on its timeline), "a/b" (b inside a).
    static std::vector<std::string> contract();
    void frameBuilt() override;

    /// Where the picture's top-left corner sits inside adsPlace.
    static constexpr double kPictureX = 260, kPictureY = 160;
    static constexpr double kShowMs = 8000;

    void openClickThrough();

private:
    enum class State { Waiting, Querying, Showing, Continued };
    void start();
    void replied(const Download& reply);
    void pictureArrived(const Download& reply, stage::Image img);
    void timerFired();
    void goOnWhenGateCloses();
    void continueTimeline();

    State state_ = State::Waiting;
    std::string portal_, promotion_, game_, host_;
    stage::Timer timer_;
    stage::Delayed waitLimit_;
    stage::Ref<stage::Node> picture_;
};

}  // namespace glimmer
