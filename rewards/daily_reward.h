#pragma once
// The daily reward: a panel of 28 cards, one per day. The next card in order can be claimed once
// 24 hours have passed since the last claim (card 1 at once); missed days cost nothing, the next
// card simply waits. Days 2, 7, 12 and 20 give a pair of wings for the pony instead of coins and
// diamonds. After card 28 the calendar is over.
//
// The panel is the outer node day_reward, made once for the whole run; it outlives the screens
// under it. Once per start of the program, on the first screen with the status display, it opens
// by itself when a card is due (the shell runs its start-up rule), and the map's daily button
// shows it. It notices being shown
// on the next tick: then it reads the device clock afresh, offers a card that fell due meanwhile,
// slides the strip so that the next card is the first in view, and runs the countdown once a
// second until it is hidden again. The countdown shows as a clock face that fills over the day,
// and a card ready to claim as a gift that breathes (the words stay beside them).
//
// The device clock is trusted: a clock set back makes the wait longer than 24 hours (a last claim
// later than the clock is never taken as made now), a clock set forward makes a card due early
// and the wait after it as much longer once the clock is put right; so turning the clock back
// and forth gives no more than one card per day. A clock past the year 9999 reads as its end.
#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/drag_scroller.h"
#include "core/hud.h"
#include "core/shell.h"
#include "stage/clip.h"
#include "stage/stage.h"

namespace glimmer {

class DailyReward : public stage::Clip, public shell::StartUpPanel {
public:
    static constexpr int kDays = 28;
    static constexpr double kDayMs = 1000.0 * 60 * 60 * 24;
    static constexpr double kCardWidth = 189;
    static constexpr double kCardStep = kCardWidth + 20;
    static constexpr std::array<int, 4> kSpecialDays{2, 7, 12, 20};
    struct DayReward {
        int coins = 0, diamonds = 0;
    };
    /// Day 1..28: its coins and diamonds (0 and 0 on a special day).
    static DayReward rewardOf(int day);
    /// 1..4 for the special days, 0 for the others.
    static int specialPrize(int day);

    DailyReward();
    ~DailyReward() override;
    static std::vector<std::string> contract();

    /// The start-up rule: the very first start only starts the calendar; later ones open the
    /// panel when a card is due.
    void startUp() override;
    void buildCards();
    void watchVisibility();
    void countdownStep();
    /// The clock face, filled as far as the day has gone, or the gift when a card is ready.
    void showClock(double secondsLeft);
    /// A tap on the claimable card (a slide of the strip is none).
    void claim();
    /// The big tick: claims a card that is due, then closes.
    void close();

    /// The seconds until the next card (negative once it is due).
    double secondsLeft() const { return secondsLeft_; }
    /// The card that can be claimed now (nullptr when none).
    stage::Clip* claimable() const { return claimable_.get(); }
    DragScroller* scroller() const { return scroller_.get(); }

protected:
    void onAddedToStage() override;

private:
    double now() const;
    void computeSecondsLeft();
    bool cardDue() const;
    stage::Node* strip() const;

    void hide();
    /// Gives the claimable card's prize, marks it claimed, saves and closes.
    void payOut();
    void bringNextCardIntoView();

    // Not known until the clock is first read: no card but day 1's is claimable before that.
    double secondsLeft_ = std::numeric_limits<double>::quiet_NaN();
    bool seen_ = false;
    stage::Timer timer_;
    std::unique_ptr<DragScroller> scroller_;
    std::unique_ptr<RewardCounters> rewards_;
    stage::Ref<stage::Clip> claimable_;
};

}  // namespace glimmer
