#pragma once
// The frame every activity shares around its own play: the leave confirmation, the skip offer,
// finishing through the done button, and the shared leave routing.
//
// A subclass sets itself up in its constructor and then calls enterActivity(), which runs the
// entry in its fixed order and calls the subclass's hooks at the right moments:
//   cursor reset -> the leave question wired (back, leave_panel) -> frame 1 -> fadeCover hidden ->
//   reward_anim at rest -> skip panel hidden and wired -> startToolCheck() -> setUpActivity() ->
//   status display refreshed, diamonds_anim hidden.
//
// Leaving while a step transition is still scheduled cancels it: the delayed calls and tweens of
// the activity die with it, and fadeCover is left hidden at opacity 0.
#include <optional>
#include <string>

#include "core/hud.h"
#include "core/leave_question.h"
#include "core/screen.h"
#include "core/skip_question.h"
#include "stage/clip.h"
#include "stage/stage.h"

namespace glimmer {

/// What finishing an activity sets, by skip code (1 facial spa ... 5 horseshoe care, 6 none).
void applyCompletion(int skipCode);

class ActivityFrame : public Screen {
public:
    /// skipCode: the code stored by the skip offer and whose fields the done button fills.
    explicit ActivityFrame(int skipCode);
    ~ActivityFrame() override;

    int skipCode() const { return skipCode_; }

    // --- leave confirmation -----------------------------------------------------------------
    /// back asks, No stays, Yes leaves unfinished (saved, by the shared leave routing).
    LeaveQuestion& leaveQuestion() { return *leaveQuestion_; }
    // --- skip offer ------------------------------------------------------------------------------
    void acceptSkip();
    // --- finishing -------------------------------------------------------------------------------
    void goNext();
    /// The work is all done: from now on the way back (its button, the back key) finishes as the
    /// done button does, with no question, for there is nothing left to stop.
    void backFinishes();
    virtual void removeCheck() {}
    void removeListeners();
    void leaveRouting();

    /// The reward counters of this activity (made on first use, once the status display exists).
    RewardCounters& rewards();

protected:
    /// Runs the entry; the most derived constructor calls it once its settings are in place.
    void enterActivity();
    /// Near the end of the entry: the per-frame tool check starts.
    virtual void startToolCheck() {}
    /// The entry's last part: the first step and the activity's decorations.
    virtual void setUpActivity() {}
    /// The variant of the reward counters.
    virtual RewardCounters::Variant rewardVariant() { return {}; }
    /// Stops butterflies where the activity has it.
    void stopButterflies();
    /// An activity made while its frame is built (straight from the title, say) comes before the
    /// status display does: the entry's last step then waits for the frame.
    void frameBuilt() override;
    void onRemovedFromStage() override;

    stage::Stage* st() const { return stage_; }

private:
    void restOuterNodes();

    void leaveUnfinished();

    int skipCode_;
    stage::Stage* stage_ = nullptr;
    std::optional<RewardCounters> rewards_;
    std::optional<LeaveQuestion> leaveQuestion_;
    std::optional<SkipQuestion> skipQuestion_;
    bool rewardsComplete_ = false;
    bool left_ = false;
};

}  // namespace glimmer
