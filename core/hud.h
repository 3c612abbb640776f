#pragma once
// The status display on the outer timeline and the reward counters the screens offer.
#include <functional>

#include "stage/clip.h"
#include "stage/stage.h"

namespace glimmer {

/// Refreshes level, experience, coins, diamonds and the six bars from the game state.
void initInterface();
/// The frame a status bar shows for a value 0..100 (value + 1), and the feeding bar's frame.
int barFrame(int value);
int feedFrame();
/// The text of xp_text: "xp/next goal" ("xp/MAX" at level 10, which has no next goal).
std::string xpText();

/// A piece of the status display (a counter or a bar). A screen change that brings a new copy of
/// the display shows the values the last one showed, not the look it was drawn with.
class StatusPiece : public stage::Clip {
public:
    StatusPiece();
    void onAddedToStage() override;
};

/// Coin and diamond rewards with visible and audible feedback. Each controller that pays
/// rewards owns one and configures its variant.
class RewardCounters {
public:
    struct Variant {
        bool coinAnimation = true;          // play reward_anim on a coin reward
        bool diamondFeedback = true;        // animation and Bell on a diamond reward
        bool diamondOnlyPositive = false;   // ignore rewards of 0 or less
        bool diamondsEnabled = true;        // the controller offers a diamond counter at all
    };
    RewardCounters(stage::Node& owner, Variant v);
    RewardCounters(stage::Node& owner) : RewardCounters(owner, Variant{}) {}

    void addMoney(int n);
    void addDiamonds(int n);
    /// The feedback of addMoney / addDiamonds for coins and diamonds already in the game state
    /// (paid and saved earlier): counts the coins text up from `from` to the balance.
    void showMoneyGiven(int from);
    void showDiamondsGiven();
    void showScore();
    /// reward_anim to frame 1, stopped (what screens do when they open).
    void restRewardAnim();

    int score = 0;
    int totalScore = 0;
    stage::Ref<stage::Clip> rewardAnim;

private:
    stage::Node& owner_;
    Variant v_;
};

}  // namespace glimmer
