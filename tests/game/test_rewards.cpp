// The daily reward and the lucky wheel through the real scenes, with the device clock pinned;
// the advertising service with our own interstitial.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "care/shop.h"
#include "core/data.h"
#include "core/dressing.h"
#include "game_fixture.h"
#include "platform/ads.h"
#include "rewards/daily_reward.h"
#include "rewards/lucky_wheel.h"
#include "stage/content.h"

using glimmer::Data;
using glimmer::DailyReward;
using glimmer::LuckyWheel;

namespace {

// Times are whole milliseconds held in doubles. Sums such as kT0 + 366 * kDayMs stay far below
// 2^53 and are exact, so the tests may compare them with EXPECT_EQ.
constexpr double kT0 = 1781000000000.0;  // a June morning in 2026
constexpr double kDayMs = 24.0 * 3600 * 1000;

class RewardsTest : public GameTest {
protected:
    /// Through the title to the stable view (where the daily panel is first made).
    void toView() {
        toTitle();
        tap(node("title/play_button"));
        ASSERT_EQ(outer().currentFrameLabel(), "view");
        ticks(4);
    }
    void toMap() {
        toView();
        // Put away rather than ticked, so a card that was due in the stable is still due on the
        // map.
        closeDaily();
        tap(node("screen_13/play_button"));
        ASSERT_EQ(outer().currentFrameLabel(), "LS");
        ticks(4);
    }
    /// Puts the panel away unclaimed (its tick would claim a card that is due).
    void closeDaily() {
        if (!daily() || !daily()->visible()) return;
        daily()->setVisible(false);
        ticks(1);  // the panel notices it was put away
    }
    // Looked up afresh at each call, since boot() makes a new game and old pointers would not
    // outlive it. The result is null when the node is absent or of another class.
    DailyReward* daily() { return dynamic_cast<DailyReward*>(node("day_reward")); }
    LuckyWheel* wheel() { return dynamic_cast<LuckyWheel*>(node("wheelScreen")); }
    void openDaily() {
        tap(node("daily"));
        ticks(1);  // the panel notices it is shown on the next tick
        ASSERT_TRUE(daily()->visible());
    }
    stage::Clip* card(int day) { return dynamic_cast<stage::Clip*>(node("day_reward/card_holder/card_" + std::to_string(day))); }
    // The card itself must exist; a part that is missing or is not a clip gives -1, which equals
    // no real frame.
    int cardFrame(int day, const char* part) {
        auto* c = dynamic_cast<stage::Clip*>(card(day)->getChildByName(part));
        return c ? c->currentFrame() : -1;
    }
    /// Days whose card shows the ready-to-claim mark.
    std::vector<int> readyCards() {
        std::vector<int> days;
        // The frames of "check" tell a card's state: 1 once it is claimed, 2 when it can be
        // claimed, 3 while it still waits. All days are looked at, so a test comparing the list
        // also proves that no other card is ready.
        for (int d = 1; d <= DailyReward::kDays; ++d)
            if (cardFrame(d, "check") == 2) days.push_back(d);
        return days;
    }
    /// A tap on a card where it is now on the stage.
    void tapCard(int day) { tap(card(day)); }
    /// The state a claim `ago` milliseconds before the clock leaves, with `day` the next card.
    void claimedAgo(int day, double agoMs) {
        // Measured from the clock as it stands, so the clock has to be set first. A negative agoMs
        // puts the claim ahead of the clock. This changes the state in memory and saves nothing.
        Data::DAY_NUMBER = day;
        Data::DAILY_TIME = clock->nowMs() - agoMs;
    }
};

TEST_F(RewardsTest, FirstStartOpensNothingAndCardOneIsClaimableAtOnce) {
    clock->set(kT0);
    toMap();
    EXPECT_FALSE(daily()->visible()) << "the very first start opens nothing";
    EXPECT_EQ(Data::DAILY_TIME, kT0) << "the calendar starts now";
    EXPECT_TRUE(node("wheelScreen")) << "the wheel lives beside it";
    int coins = Data::TOTAL_MONEY, diamonds = int(Data::DIAMONDS);
    openDaily();
    EXPECT_EQ(text("day_reward/time_left"), "Reward ready!");
    EXPECT_EQ(readyCards(), std::vector<int>{1});
    EXPECT_EQ(node("day_reward/card_holder")->x(), 270) << "the next card is the first in view";
    // Empties the list of sounds played so far, so a bell found below must come from the claim.
    audio->takePlays();
    tapCard(1);
    EXPECT_FALSE(daily()->visible()) << "a claim closes the panel";
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 100);
    EXPECT_EQ(Data::DIAMONDS, diamonds + 20);
    EXPECT_EQ(Data::DAY_NUMBER, 2);
    EXPECT_EQ(Data::DAILY_TIME, kT0);
    bool bell = false;
    for (auto& p : audio->takePlays()) bell |= p.name == "Bell";
    EXPECT_TRUE(bell);

    // Right after the claim, with the clock standing still, the next showing counts a full day.
    openDaily();
    // The display runs one second below the full wait: 24 hours left show as 23:59:59, not as
    // 24:00:00.
    EXPECT_EQ(text("day_reward/time_left"), "23:59:59");
    EXPECT_TRUE(readyCards().empty());
    EXPECT_EQ(cardFrame(1, "bg"), 2);
    EXPECT_EQ(cardFrame(1, "check"), 1);
    EXPECT_EQ(cardFrame(2, "check"), 3);
    EXPECT_EQ(cardFrame(2, "bg"), 3) << "day 2 is a special card";
    EXPECT_EQ(node("day_reward/card_holder")->x(), 270);  // the panel made on this screen came first

    // The claim was saved: a new start of the program has it.
    Data::flushSaves();
    // Starts the program anew from what is on disk, so the two values below can't come from
    // memory.
    boot();
    EXPECT_EQ(Data::DAY_NUMBER, 2);
    EXPECT_EQ(Data::DAILY_TIME, kT0);
}

// The wait without words: a clock face that fills over the day, its hand at the edge of the
// filled part; a card ready to claim shows as a gift that breathes.
TEST_F(RewardsTest, TheWaitIsAClockThatFillsAndAReadyCardIsAPulsingGift) {
    clock->set(kT0);
    toMap();
    struct Case {
        double sinceClaimMs;
        double gone;  // of the day
        bool gift;
    } cases[] = {{1000, 0, false}, {kDayMs / 4, 0.25, false}, {kDayMs / 2, 0.5, false},
                 {kDayMs - 60000, 1, false}, {kDayMs + 1000, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sinceClaimMs);
        closeDaily();
        // Set while the panel is closed, because the panel works out the wait when it is shown.
        claimedAgo(2, c.sinceClaimMs);
        openDaily();
        auto* face = dynamic_cast<stage::Clip*>(node("day_reward/clock"));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(node("day_reward/gift")->visible(), c.gift);
        EXPECT_EQ(face->visible(), !c.gift);
        if (c.gift) {
            // breathing: it grows and shrinks as the ticks go
            auto* box = node("day_reward/gift/box");
            // The starting values lie outside the scales expected, so the first tick replaces
            // both. A gift that stands still would leave a difference of 0 and fail.
            double smallest = 10, biggest = 0;
            for (int t = 0; t < 30; ++t) {
                ticks(1);
                smallest = std::min(smallest, box->scaleX());
                biggest = std::max(biggest, box->scaleX());
            }
            EXPECT_GT(biggest - smallest, 0.08);
            continue;
        }
        // Frames count from 1, so both sides drop by one to run from 0 to 1: first frame empty,
        // last frame full. A minute before the day is over 0.9993 has gone, which the tolerance
        // lets count as 1.
        double filled = double(face->currentFrame() - 1) / (face->totalFrames() - 1);
        EXPECT_NEAR(filled, c.gone, 0.02);
        // The remainder folds whole turns away, so it doesn't matter how the rotation is reported.
        // At half a day, -180 against 180 differs by -360, which folds to 0, and a hand back at 0
        // agrees with a full turn of 360.
        EXPECT_NEAR(std::remainder(node("day_reward/clock/hand")->rotation() - 360 * c.gone, 360.0), 0, 6);
    }
}

TEST_F(RewardsTest, TheCountdownIsTakenFromTheClockAtEveryShowing) {
    struct Case {
        const char* what;
        double sinceClaimMs;  // negative: the clock now stands before the stored claim
        const char* shows;
        bool due;
    };
    // Each time shown is the wait less one second. An hour after the claim 23 hours remain, shown
    // as 22:59:59; with one second left the display reaches zero and the card is due. With the
    // clock a year back the wait is 365 days and one more, 366 * 24 = 8784 hours, shown as
    // 8783:59:59, so the hours don't wrap at 24.
    const Case cases[] = {
        {"just claimed", 0, "23:59:59", false},
        {"an hour later", 3600e3, "22:59:59", false},
        {"a second short of a day", kDayMs - 1000, "Reward ready!", true},
        {"a day later", kDayMs, "Reward ready!", true},
        {"three days later", 3 * kDayMs, "Reward ready!", true},
        {"the clock set back a year", -365 * kDayMs, "8783:59:59", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boot();
        clock->set(kT0);
        claimedAgo(5, c.sinceClaimMs);
        toMap();
        closeDaily();
        // Entering the stable may have opened the panel by itself, so it is closed first; the text
        // then comes from an opening made here, whichever case it is.
        openDaily();
        EXPECT_EQ(text("day_reward/time_left"), c.shows);
        // The wait may not pass one day, plus the distance by which the claim lies ahead. A year
        // ahead allows 1 + 365 = 366 days; any claim in the past allows one day.
        EXPECT_LE(daily()->secondsLeft(), (c.sinceClaimMs < 0 ? 1 - c.sinceClaimMs / kDayMs : 1) * 24 * 3600);
        EXPECT_EQ(readyCards(), c.due ? std::vector<int>{5} : std::vector<int>{});
    }
}

TEST_F(RewardsTest, AClaimAheadOfTheClockMakesTheWaitLongerAndIsNeverTakenAsMadeNow) {
    clock->set(kT0);
    claimedAgo(3, -365 * kDayMs);
    toMap();
    EXPECT_FALSE(daily()->visible());
    clock->set(kT0 + kDayMs);
    openDaily();
    EXPECT_TRUE(readyCards().empty()) << "a day after the clock was put right the claim still lies ahead";
    // Opening the panel has to leave the stored claim alone. Moving it to the present time would
    // shorten the wait from a year to a day.
    EXPECT_EQ(Data::DAILY_TIME, kT0 + 365 * kDayMs);
    closeDaily();
    clock->set(kT0 + 366 * kDayMs);
    openDaily();
    EXPECT_EQ(readyCards(), std::vector<int>{3}) << "a day after the claim";
}

TEST_F(RewardsTest, TurningTheClockBackAndForthGivesOneCardPerRealDay) {
    clock->set(kT0);
    toMap();
    openDaily();
    tapCard(1);
    double real = kT0;  // the true time
    for (int day = 2; day <= 8; ++day) {
        SCOPED_TRACE("card " + std::to_string(day));
        // Back two days and forth again, a few times, and forward a little while the day runs.
        for (int trick = 0; trick < 3; ++trick) {
            // The last claim was made at `real`, so from here it lies two days ahead and the wait
            // comes to three days.
            clock->set(real - 2 * kDayMs);
            openDaily();
            EXPECT_TRUE(readyCards().empty());
            closeDaily();
            clock->set(real + kDayMs / 2);
            openDaily();
            EXPECT_TRUE(readyCards().empty()) << "half a real day after the last card";
            // A tap on a card that isn't due must do nothing. DAY_NUMBER is compared after all
            // three rounds, so a card given in any of them would show.
            tapCard(day);
            closeDaily();
            ticks(1);
        }
        EXPECT_EQ(Data::DAY_NUMBER, day);
        // Now a true day has passed since the last claim. The card is due at exactly 24 hours,
        // with no extra second needed.
        real += kDayMs;
        clock->set(real);
        openDaily();
        EXPECT_EQ(readyCards(), std::vector<int>{day});
        tapCard(day);
        EXPECT_EQ(Data::DAY_NUMBER, day + 1);
    }
    // A card claimed with the clock a week ahead: once the clock is put right, the next waits
    // for the week and the day.
    clock->set(real + 7 * kDayMs);
    openDaily();
    tapCard(9);
    ASSERT_EQ(Data::DAY_NUMBER, 10);
    clock->set(real + 3 * kDayMs);
    openDaily();
    EXPECT_TRUE(readyCards().empty());
    closeDaily();
    clock->set(real + 8 * kDayMs);
    openDaily();
    EXPECT_EQ(readyCards(), std::vector<int>{10});
}

TEST_F(RewardsTest, AClockPastTheYear9999ComparesInTheSavedClaimsRange) {
    // The claim below is made 30 days past the latest time a save can hold, so the value in memory
    // and the value read back differ, and the second half of the test depends on that.
    clock->set(Data::kLatestTimeMs + 30 * kDayMs);  // January of the year 10000
    Data::DAY_NUMBER = 4;
    Data::DAILY_TIME = kT0;
    toMap();
    closeDaily();
    openDaily();
    ASSERT_EQ(readyCards(), std::vector<int>{4});
    tapCard(4);
    Data::flushSaves();
    boot();  // what was saved is held to the year 9999
    EXPECT_EQ(Data::DAILY_TIME, Data::kLatestTimeMs);
    // The saved claim now stands at the limit itself. The clock has to be held to the same limit
    // for the comparison, which makes the time gone 0; compared as it is, it would have a card due
    // one day into the year 10000 and again after each restart.
    for (double later : {1.0, 2.0, 40.0}) {
        clock->set(Data::kLatestTimeMs + later * kDayMs);
        toMap();
        closeDaily();
        openDaily();
        EXPECT_TRUE(readyCards().empty()) << later << " days into the year 10000";
        boot();
    }
}

TEST_F(RewardsTest, StartingThreeDaysLaterOpensThePanelWithTheNextCardOnly) {
    clock->set(kT0);
    claimedAgo(6, 3 * kDayMs);
    toView();
    ASSERT_TRUE(daily()->visible()) << "a due card opens the panel by itself";
    ticks(1);
    EXPECT_EQ(readyCards(), std::vector<int>{6});
    EXPECT_EQ(text("day_reward/time_left"), "Reward ready!");
    // Cards stand 209 apart, so card 6 lies 5 * 209 = 1045 along the strip. Moving the strip from
    // 270 to -775 puts that card where card 1 stands at rest.
    EXPECT_EQ(node("day_reward/card_holder")->x(), 270 - 5 * 209.0);
    for (int d = 1; d < 6; ++d) EXPECT_EQ(cardFrame(d, "check"), 1) << d;
    int coins = Data::TOTAL_MONEY;
    tapCard(6);
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 600) << "only the next card is given";
    EXPECT_EQ(Data::DAY_NUMBER, 7);
}

TEST_F(RewardsTest, TheTickWithACardDueClaimsItThenCloses) {
    struct Case {
        int day;
        double agoMs;
        bool due;
    };
    // Card 1 needs no wait, so it is due with no time gone. Card 7 is a special one, paid in
    // wings. The last case is a minute short of the day: the tick must close the panel and give
    // nothing.
    for (Case c : {Case{1, 0, true}, Case{5, 2 * kDayMs, true}, Case{7, kDayMs, true}, Case{5, kDayMs - 60e3, false}}) {
        SCOPED_TRACE(c.day);
        boot();
        clock->set(kT0);
        claimedAgo(c.day, c.agoMs);
        toMap();
        // The panel may be open already; it is tapped open only when it isn't, so each case
        // reaches the tick with the panel showing.
        if (!daily()->visible()) openDaily();
        ticks(1);
        int coins = Data::TOTAL_MONEY;
        double diamonds = Data::DIAMONDS;
        tap(node("day_reward/ok"));
        EXPECT_FALSE(daily()->visible()) << "the tick closes the panel";
        auto r = DailyReward::rewardOf(c.day);
        EXPECT_EQ(Data::DAY_NUMBER, c.due ? c.day + 1 : c.day);
        EXPECT_EQ(Data::TOTAL_MONEY, coins + (c.due ? r.coins : 0));
        EXPECT_EQ(Data::DIAMONDS, diamonds + (c.due ? r.diamonds : 0));
        if (c.due && DailyReward::specialPrize(c.day)) {
            // specialPrize counts from 1 and gives 0 for an ordinary day, while the pony's part is
            // stored as a frame one higher. Day 7 is the second of the special days 2, 7, 12 and
            // 20, so 3 is stored.
            EXPECT_EQ(Data::DECO_ARRAY[glimmer::kHorseRow][10], DailyReward::specialPrize(c.day) + 1);
        }
        // Saved: a new start has the claim, and the next showing counts a new day.
        Data::flushSaves();
        boot();
        EXPECT_EQ(Data::DAY_NUMBER, c.due ? c.day + 1 : c.day);
    }
}

TEST_F(RewardsTest, APanelOpenedAfterTheDueMomentOffersTheCardAtOnce) {
    clock->set(kT0);
    claimedAgo(4, kDayMs - 60e3);
    toMap();
    EXPECT_FALSE(daily()->visible());
    openDaily();
    EXPECT_EQ(text("day_reward/time_left"), "00:00:59");
    // Less than a minute is missing, so this tick claims nothing and just closes the panel. The
    // due moment then passes with the panel shut, and the next opening has to read the clock again
    // to see it.
    tap(node("day_reward/ok"));
    ticks(1);
    clock->set(kT0 + 61e3);  // the game ran on past the due moment
    openDaily();
    EXPECT_EQ(readyCards(), std::vector<int>{4});
}

TEST_F(RewardsTest, TheCountdownRunsWhileShownAndReachesReadyWithTheCard) {
    clock->set(kT0);
    claimedAgo(4, kDayMs - 3000);
    toMap();
    openDaily();
    // Three seconds are left, shown as two. The clock stands still in this test, so the countdown
    // moves by ticks, 30 to a second; the extra tick in the first wait carries it past the edge of
    // the second.
    EXPECT_EQ(text("day_reward/time_left"), "00:00:02");
    ticks(31);
    EXPECT_EQ(text("day_reward/time_left"), "00:00:01");
    EXPECT_TRUE(readyCards().empty());
    ticks(30);
    EXPECT_EQ(text("day_reward/time_left"), "Reward ready!");
    EXPECT_EQ(readyCards(), std::vector<int>{4}) << "the card turns claimable at zero";
}

TEST_F(RewardsTest, ASpecialCardGivesItsWingsAndNoCoins) {
    const int days[] = {2, 7, 12, 20};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(days[k]);
        boot();
        clock->set(kT0);
        claimedAgo(days[k], kDayMs);
        toView();
        ASSERT_TRUE(daily()->visible());
        ticks(1);
        EXPECT_EQ(cardFrame(days[k], "prize"), k + 2);
        EXPECT_EQ(cardFrame(days[k], "bg"), 3);
        int coins = Data::TOTAL_MONEY;
        double diamonds = Data::DIAMONDS;
        tapCard(days[k]);
        EXPECT_EQ(Data::TOTAL_MONEY, coins);
        EXPECT_EQ(Data::DIAMONDS, diamonds);
        EXPECT_EQ(Data::DECO_ARRAY[glimmer::kHorseRow][10], k + 2) << "equipped";
        const auto& owned = Data::BUYED_ARRAY[glimmer::kHorseRow][10];
        // Counting the entries, not just finding one, catches a prize that is put on the list
        // twice.
        EXPECT_EQ(std::count(owned.begin(), owned.end(), k + 2), 1) << "owned once";
        // The pony wears them as soon as a screen dresses it, and the shop offers them as owned.
        outer().gotoAndStop("LS");
        outer().gotoAndStop("view");
        ticks(1);
        auto* wings = dynamic_cast<stage::Clip*>(node("screen_13")->findDescendant("holder_10"));
        ASSERT_NE(wings, nullptr);
        EXPECT_EQ(wings->currentFrame(), k + 2);
        outer().gotoAndStop("horse");
        ticks(1);
        auto* shop = dynamic_cast<glimmer::Shop*>(outer().childAt(0));
        ASSERT_NE(shop, nullptr);
        EXPECT_TRUE(shop->owned(10, k + 2));
        EXPECT_FALSE(shop->owned(10, k + 3 == 6 ? 7 : 6)) << "and nothing else";
    }
}

TEST_F(RewardsTest, EveryDayPaysItsTableAmount) {
    // The four days with 0 coins and 0 diamonds are the special cards 2, 7, 12 and 20. They have
    // no amounts to show, so the texts are checked only where there are coins. Day d stands at
    // index d - 1.
    const int coins[] = {100, 0, 300, 400, 500, 600, 0, 800, 900, 1000, 1100, 0, 1300, 1400,
                         1500, 1600, 1700, 1800, 1900, 0, 2100, 2200, 2300, 2400, 2500, 2600, 2700, 2800};
    const int diamonds[] = {20, 0, 30, 30, 30, 30, 0, 30, 30, 30, 30, 0, 40, 50,
                            50, 50, 60, 60, 60, 0, 60, 70, 70, 70, 80, 80, 100, 100};
    clock->set(kT0);
    toMap();
    openDaily();
    for (int d = 1; d <= 28; ++d) {
        SCOPED_TRACE(d);
        auto r = DailyReward::rewardOf(d);
        EXPECT_EQ(r.coins, coins[d - 1]);
        EXPECT_EQ(r.diamonds, diamonds[d - 1]);
        auto* prize = card(d)->getChildByName("prize");
        if (coins[d - 1]) {
            EXPECT_EQ(dynamic_cast<stage::TextField*>(prize->getChildByName("coins"))->text(), std::to_string(coins[d - 1]));
            EXPECT_EQ(dynamic_cast<stage::TextField*>(prize->getChildByName("diamonds"))->text(),
                      std::to_string(diamonds[d - 1]));
        }
        EXPECT_EQ(card(d)->x(), (d - 1) * 209.0);
        EXPECT_EQ(dynamic_cast<stage::TextField*>(card(d)->getChildByName("day"))->text(), std::to_string(d));
    }
}

TEST_F(RewardsTest, AfterCardTwentyEightNothingOpensOrArms) {
    clock->set(kT0);
    claimedAgo(28, kDayMs);
    toView();
    ASSERT_TRUE(daily()->visible());
    ticks(1);
    tapCard(28);
    // 28 is the last card, so 29 stands for a finished calendar: no card has that number, and
    // neither a later start nor a tap on an old card may give anything.
    EXPECT_EQ(Data::DAY_NUMBER, 29);
    Data::flushSaves();
    boot();
    clock->set(kT0 + 5 * kDayMs);
    toView();
    EXPECT_FALSE(daily()->visible()) << "the calendar is over";
    closeDaily();
    tap(node("screen_13/play_button"));
    ticks(4);
    openDaily();
    EXPECT_TRUE(readyCards().empty());
    EXPECT_EQ(daily()->claimable(), nullptr);
    int coins = Data::TOTAL_MONEY;
    // The last card was already claimed and now has nothing waiting behind it, so tapping it again
    // checks that the end of the calendar doesn't pay twice.
    tapCard(28);
    EXPECT_EQ(Data::TOTAL_MONEY, coins);
    EXPECT_EQ(Data::DAY_NUMBER, 29);
}

TEST_F(RewardsTest, ADragOfTheStripDoesNotClaim) {
    clock->set(kT0);
    toMap();
    openDaily();
    auto c = card(1)->bounds().center();
    auto& st = game->stage();
    st.pointerDown(c.x, c.y);
    st.flushInput();
    // The pointer moves 12 in all and is let go over the same card it went down on, so the
    // movement alone has to tell a slide from a tap. Each move is flushed and ticked, as a slow
    // finger would arrive.
    for (int i = 1; i <= 12; ++i) {
        st.pointerMove(c.x + i, c.y);
        st.flushInput();
        ticks(1);
    }
    st.pointerUp(c.x + 12, c.y);
    st.flushInput();
    EXPECT_EQ(Data::DAY_NUMBER, 1) << "a slide of the strip is no tap";
    EXPECT_TRUE(daily()->visible());
    ticks(30);  // let the strip come to rest
    tapCard(1);
    EXPECT_EQ(Data::DAY_NUMBER, 2) << "a real tap afterwards claims";
}

TEST_F(RewardsTest, TheStripSlidesToTheLastCardsAndSpringsBack) {
    clock->set(kT0);
    toMap();
    openDaily();
    auto* strip = node("day_reward/card_holder");
    auto& st = game->stage();
    st.pointerDown(700, 480);
    st.flushInput();
    for (int x = 700; x >= 100; x -= 20) {
        st.pointerMove(x, 480);
        st.flushInput();
        ticks(1);
    }
    st.pointerUp(100, 480);
    st.flushInput();
    // After the finger lifts the strip may still glide or spring back, so its place is read after
    // four seconds of ticks. The finger went 600 to the left, and the strip must end at least that
    // far from 270.
    ticks(120);
    EXPECT_LE(strip->x(), 270 - 600.0) << "the strip follows the finger";
    EXPECT_GE(strip->x(), -4770);
    EXPECT_EQ(strip->y(), 355);
}

// --- the lucky wheel ------------------------------------------------------------------------

class WheelTest : public RewardsTest {
protected:
    void SetUp() override {
        // The base goes first, since the clock used on the next line comes from the fixture. Tests
        // that call boot() themselves pin the clock again afterwards.
        RewardsTest::SetUp();
        clock->set(kT0);
    }
    void openWheel() {
        tap(node("wheel_button"));
        ASSERT_TRUE(wheel()->visible());
    }
    /// Seeds the game's random source so that the next spin starts at `speed`.
    void nextSpeedIs(int speed) {
        const auto& table = LuckyWheel::speedTable();
        for (std::uint64_t s = 1; s < 10000; ++s) {
            stage::Random r;
            r.seed(s);
            // Makes the same draw as a spin, on a random source of its own, until a seed gives the
            // wanted speed. between counts from 1, hence the - 1 for the index. It holds for the
            // first draw after seeding, so call this right before the tap on the spin button.
            if (table[std::size_t(r.between(1, int(table.size())) - 1)] == speed) {
                game->stage().random().seed(s);
                return;
            }
        }
        FAIL() << "no seed starts at " << speed;
    }
    /// Ticks until the wheel is at rest again; the ticks taken.
    int untilReady(int limit = 1000) {
        int t = 0;
        while (wheel()->state() != LuckyWheel::State::Ready && t < limit) {
            ticks(1);
            ++t;
        }
        return t;
    }
};

TEST_F(WheelTest, TheStoppingAnglesSitWellInsideTheirPrizesSectors) {
    // The sectors as the wheel's art draws them: clockwise from the pointer, on the wheel at rest,
    // eight of 45 degrees with the first one's middle under the pointer.
    struct Sector {
        double from, to;
        int coins, diamonds;
    };
    const Sector sectors[] = {{-22.5, 22.5, 5000, 0}, {22.5, 67.5, 10, 0},  {67.5, 112.5, 0, 1},
                              {112.5, 157.5, 100, 0}, {157.5, 202.5, 50, 0}, {202.5, 247.5, 0, 5},
                              {247.5, 292.5, 300, 0}, {292.5, 337.5, 500, 0}};
    struct Case {
        int speed;
        double stops;
    };
    // Speed 46 stops at 314.3, which leaves 360 - 314.3 = 45.7 under the pointer: the second
    // sector, 10 coins. Speed 44 stops at 268.9, leaves 91.1 and gives the single diamond.
    const Case cases[] = {{48, 359.8}, {46, 314.3}, {44, 268.9}, {42, 223.5},
                          {56, 181.4}, {54, 136.4}, {52, 90.8},  {50, 45.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        double turned = LuckyWheel::stoppingAngle(c.speed);
        EXPECT_GT(turned, 2.5 * 360) << "a few turns";
        EXPECT_LT(turned, 3.7 * 360);
        double stop = std::fmod(turned, 360);
        EXPECT_NEAR(stop, c.stops, 0.05);
        // Turned clockwise by `stop`, the wheel shows the sector at 360 - stop under the pointer.
        double under = std::fmod(360 - stop, 360);
        // The first sector lies on both sides of zero and is listed from -22.5, so an angle such
        // as 350 has to be looked up as -10.
        if (under >= 337.5) under -= 360;
        auto prize = LuckyWheel::prizeOf(c.speed);
        int hits = 0;
        for (const Sector& s : sectors) {
            if (under < s.from || under >= s.to) continue;
            ++hits;
            EXPECT_EQ(prize.coins, s.coins);
            EXPECT_EQ(prize.diamonds, s.diamonds);
            // The middle is 22.5 from either line, so 20 allows the stop to be at most 2.5 degrees
            // off the middle.
            EXPECT_GE(std::min(under - s.from, s.to - under), 20) << "in the middle, away from the lines";
        }
        // The sectors are half open and together cover the circle, so each angle falls in exactly
        // one. Without this check a stop that matched no sector would pass with nothing compared.
        EXPECT_EQ(hits, 1);
    }
}

// At rest the pointer stands in the middle of a prize, not on a line between two: the top prize
// of the wheel's art lies right under the pointer's tip, the next ones every 45 degrees.
TEST_F(WheelTest, AtRestThePointerStandsInTheMiddleOfAPrize) {
    toMap();
    openWheel();
    stage::Node* w = node("wheelScreen/luckywheel");
    ASSERT_EQ(w->rotation(), 0);
    auto tip = node("wheelScreen/pointer")->bounds();
    auto hub = w->localToGlobal({0, 0});
    EXPECT_NEAR(tip.center().x, hub.x, 1);
    for (int k = 1; k <= LuckyWheel::kPrizes; ++k) {
        SCOPED_TRACE(k);
        stage::Node* p = node("wheelScreen/luckywheel/prize_" + std::to_string(k));
        // The stage's y grows downwards, so -y with x gives an angle clockwise from the top: a
        // prize straight to the right comes out at 90. One to the left gives -90, which the next
        // line turns into 270, the place of prize 7.
        double a = std::atan2(p->x(), -p->y()) * 180 / 3.14159265358979;
        EXPECT_NEAR(std::fmod(a + 360, 360), 45.0 * (k - 1), 0.5);
    }
}

// Turning, every prize keeps its picture upright, and the wheel back at rest is as it was.
TEST_F(WheelTest, ThePrizesStayUprightAsTheWheelTurns) {
    toMap();
    Data::LOTTERY_TICKETS = 1;
    openWheel();
    nextSpeedIs(42);
    tap(node("wheelScreen/spin_button"));
    stage::Node* w = node("wheelScreen/luckywheel");
    int looked = 0;
    for (int t = 0; t < 800 && wheel()->state() != LuckyWheel::State::Ready; ++t) {
        ticks(1);
        if (t % 11) continue;
        ++looked;
        for (int k = 1; k <= LuckyWheel::kPrizes; ++k) {
            // An upright prize turns back by as much as the wheel turns on, so the two rotations
            // add up to 0 or to whole turns, which the remainder takes away.
            double turned = w->rotation() + node("wheelScreen/luckywheel/prize_" + std::to_string(k))->rotation();
            EXPECT_NEAR(std::remainder(turned, 360.0), 0, 0.01) << "prize " << k << " at tick " << t;
        }
    }
    // One tick in eleven is looked at, so more than ten looks mean the wheel was away from rest
    // for over 110 ticks. A spin that didn't start would otherwise pass with nothing checked.
    EXPECT_GT(looked, 10);
    EXPECT_EQ(w->rotation(), 0);
    for (int k = 1; k <= LuckyWheel::kPrizes; ++k)
        EXPECT_NEAR(std::remainder(node("wheelScreen/luckywheel/prize_" + std::to_string(k))->rotation(), 360.0), 0, 0.01);
}

TEST_F(WheelTest, EveryStartingSpeedPaysItsPrize) {
    struct Case {
        int speed, coins, diamonds;
    };
    const Case cases[] = {{48, 5000, 0}, {46, 10, 0}, {44, 0, 1}, {42, 100, 0},
                          {56, 50, 0},   {54, 0, 5},  {52, 300, 0}, {50, 500, 0}};
    toMap();
    // One ticket for each of the eight cases, since they share one game and each spin takes one.
    Data::LOTTERY_TICKETS = 8;
    openWheel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        int coins = Data::TOTAL_MONEY;
        double diamonds = Data::DIAMONDS;
        int tickets = Data::LOTTERY_TICKETS;
        nextSpeedIs(c.speed);
        tap(node("wheelScreen/spin_button"));
        ASSERT_EQ(wheel()->state(), LuckyWheel::State::Spinning);
        EXPECT_EQ(wheel()->startingSpeed(), c.speed);
        // The ticket goes at the tap, before the wheel has turned, and the number shown follows at
        // once.
        EXPECT_EQ(Data::LOTTERY_TICKETS, tickets - 1);
        EXPECT_EQ(text("wheelScreen/ticketsTxt"), std::to_string(tickets - 1));
        int spinTicks = 0;
        while (wheel()->state() == LuckyWheel::State::Spinning && spinTicks < 600) {
            ticks(1);
            ++spinTicks;
        }
        EXPECT_GE(spinTicks, 3 * 30) << "a few seconds of turning";
        EXPECT_LE(spinTicks, 4 * 30) << "and no more: a child waits for its answer";
        EXPECT_EQ(Data::TOTAL_MONEY, coins + c.coins);
        EXPECT_EQ(Data::DIAMONDS, diamonds + c.diamonds);
        // The wheel still waits on its prize and turns back after paying. The next case can start
        // only from Ready, because a tap before that begins no spin.
        untilReady();
        EXPECT_EQ(node("wheelScreen/luckywheel")->rotation(), 0) << "back at rest";
        EXPECT_EQ(frame("wheelScreen/spin_button"), 1);
    }
}

TEST_F(WheelTest, TheWheelClicksQuieterAsItSlowsAndReturnsTheShortWay) {
    toMap();
    openWheel();
    Data::effectsVolume = 0.5;
    nextSpeedIs(44);
    audio->takePlays();
    tap(node("wheelScreen/spin_button"));
    int clicks = 0, ticksFast = 0;
    while (wheel()->state() == LuckyWheel::State::Spinning) {
        // Read before the tick, because the tick slows the wheel and makes its click by the speed
        // it had on entering.
        bool fast = wheel()->speed() > LuckyWheel::kClickSpeed;
        ticks(1);
        ticksFast += fast;
        for (auto& p : audio->takePlays()) {
            if (p.name != "ClickSound") continue;
            ++clicks;
            // The click's own loudness of 0.7 is multiplied by the player's setting of 0.5, so
            // 0.35 is expected for each click.
            EXPECT_DOUBLE_EQ(p.volume, 0.7 * 0.5);
        }
    }
    EXPECT_GT(clicks, ticksFast) << "a click every fast tick, then fewer";
    EXPECT_LT(clicks - ticksFast, 40) << "slowly, only every 15 degrees";
    int waited = 0;
    double before = node("wheelScreen/luckywheel")->rotation();
    // Speed 44 stops at 268.9 degrees, and the rotation is reported within half a turn either way,
    // so it reads 268.9 - 360 = -91.1.
    EXPECT_NEAR(before, -91.1, 0.1) << "stopped on its prize";
    while (wheel()->state() == LuckyWheel::State::Waiting) {
        ticks(1);
        ++waited;
    }
    EXPECT_NEAR(waited, 60, 1) << "2 s";
    ASSERT_EQ(wheel()->state(), LuckyWheel::State::Returning);
    double worst = 0;
    while (wheel()->state() == LuckyWheel::State::Returning) {
        ticks(1);
        double now = node("wheelScreen/luckywheel")->rotation();
        // The short way from -91.1 to 0 changes in modest steps. The long way would cross half a
        // turn, where the reported rotation jumps by nearly 360 from one tick to the next and
        // would be caught here.
        worst = std::max(worst, std::abs(now - before));
        before = now;
    }
    EXPECT_LT(worst, 71) << "never whirls round";
}

// The cross (or the back key) answers at every moment of a spin: the panel closes, the prize the
// wheel was turning to is paid and shown in the status display, and the wheel waits at rest with
// the ticket spent, so leaving early gives neither a second spin nor a lost prize.
TEST_F(WheelTest, TheCrossAnswersAtEveryMomentOfASpinAndThePrizeIsKept) {
    struct Case {
        const char* what;
        LuckyWheel::State when;
        int ticksIn;  // after reaching that state
        bool backKey;
    };
    const Case cases[] = {{"the cross as it starts", LuckyWheel::State::Spinning, 0, false},
                          {"the cross while it turns", LuckyWheel::State::Spinning, 40, false},
                          {"the back key while it turns", LuckyWheel::State::Spinning, 70, true},
                          {"the cross on the prize", LuckyWheel::State::Waiting, 10, false},
                          {"the back key on its way back", LuckyWheel::State::Returning, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boot();
        clock->set(kT0);
        Data::LOTTERY_TICKETS = 1;  // the map's entry sets the spin button by it
        toMap();
        const int coins = Data::TOTAL_MONEY;
        const double diamonds = Data::DIAMONDS;
        openWheel();
        nextSpeedIs(50);  // 500 coins
        tap(node("wheelScreen/spin_button"));
        for (int t = 0; t < 400 && wheel()->state() != c.when; ++t) ticks(1);
        ASSERT_EQ(wheel()->state(), c.when);
        ticks(c.ticksIn);
        // Checked again after the extra ticks: if the timing of a spin changes, the case fails
        // here instead of quietly testing another state than the one it names.
        ASSERT_EQ(wheel()->state(), c.when);
        if (c.backKey) {
            game->stage().key(stage::KeyCode::Back);
            game->stage().flushInput();
        } else {
            tap(node("wheelScreen/exit_button"));
        }
        EXPECT_FALSE(wheel()->visible()) << "the panel closes at once";
        EXPECT_EQ(wheel()->state(), LuckyWheel::State::Ready);
        // Time for the coins shown to count up, and for a second payment to appear if closing the
        // panel had left the spin running.
        ticks(40);
        EXPECT_EQ(Data::TOTAL_MONEY, coins + 500) << "the prize is paid once";
        EXPECT_EQ(Data::DIAMONDS, diamonds);
        EXPECT_EQ(text("coins_mc/money_text"), std::to_string(coins + 500)) << "and shows";
        EXPECT_EQ(Data::LOTTERY_TICKETS, 0);
        // Back on the wheel: at rest, and no spin without a ticket.
        openWheel();
        EXPECT_EQ(node("wheelScreen/luckywheel")->rotation(), 0);
        EXPECT_EQ(frame("wheelScreen/spin_button"), 2) << "no ticket left";
        tap(node("wheelScreen/spin_button"));
        ticks(5);
        EXPECT_EQ(wheel()->state(), LuckyWheel::State::Ready) << "no second spin";
        EXPECT_EQ(Data::TOTAL_MONEY, coins + 500);
        EXPECT_EQ(node("wheelScreen/luckywheel")->rotation(), 0);
    }
}

TEST_F(WheelTest, ASpinsTicketAndPrizeAreKeptTogetherWhenTheGameEndsMidSpin) {
    struct Case {
        const char* what;
        int speed;
        int ticks;   // into the spin when the game ends
        bool yes;    // ended by the exit panel's Yes (otherwise the program just stops)
    };
    // A spin takes at most 120 ticks, so the third case ends the game after the wheel has stopped
    // and before its two seconds of waiting are over. The others end it in mid turn.
    const Case cases[] = {{"Yes while it turns, coins", 50, 20, true},
                          {"Yes while it turns, diamonds", 54, 5, true},
                          {"Yes as it waits", 52, 120, true},
                          {"stopped while it turns", 48, 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boot();
        clock->set(kT0);
        toMap();
        Data::LOTTERY_TICKETS = 3;
        int coins = Data::TOTAL_MONEY;
        double diamonds = Data::DIAMONDS;
        openWheel();
        nextSpeedIs(c.speed);
        tap(node("wheelScreen/spin_button"));
        // Taken right after the tap, when the spin has begun, so it also covers a prize that is
        // already counted in Data but must not show yet.
        std::string shownCoins = text("coins_mc/money_text");
        ticks(c.ticks);
        if (wheel()->state() == LuckyWheel::State::Spinning) {
            EXPECT_EQ(text("coins_mc/money_text"), shownCoins) << "the prize shows when the wheel stops";
        }
        if (c.yes) {
            game->stage().key(stage::KeyCode::Home);  // back would only try the wheel's own cross
            game->stage().flushInput();
            ticks(12);
            tap(node("exitPanel/Yes"));
            EXPECT_TRUE(game->exitRequested());
        }
        // In the last case nobody answers Yes, so the ticket and the prize must both have been
        // handed to the save by the spin itself.
        Data::flushSaves();
        boot();
        auto prize = LuckyWheel::prizeOf(c.speed);
        EXPECT_EQ(Data::LOTTERY_TICKETS, 2) << "the ticket is spent";
        EXPECT_EQ(Data::TOTAL_MONEY, coins + prize.coins) << "and its prize is kept";
        EXPECT_EQ(Data::DIAMONDS, diamonds + prize.diamonds);
    }
}

TEST_F(WheelTest, ThePrizeCountsUpOnceWhenTheWheelStops) {
    toMap();
    int coins = Data::TOTAL_MONEY;
    openWheel();
    nextSpeedIs(50);
    tap(node("wheelScreen/spin_button"));
    while (wheel()->state() == LuckyWheel::State::Spinning) ticks(1);
    // The display counts up to the new sum over some ticks, while Data has it already; the text is
    // compared after the counting is done.
    ticks(40);
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 500);
    EXPECT_EQ(text("coins_mc/money_text"), std::to_string(coins + 500));
    untilReady();
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 500) << "paid once";
}

TEST_F(WheelTest, NoTicketsMeansAnInactiveButtonThatDoesNothing) {
    toView();
    // Goes by way of toView and not toMap, because the tickets have to be 0 before the map is
    // entered.
    Data::LOTTERY_TICKETS = 0;  // spent elsewhere: the map's entry brings the button up to date
    closeDaily();
    tap(node("screen_13/play_button"));
    ticks(4);
    openWheel();
    EXPECT_EQ(frame("wheelScreen/spin_button"), 2);
    EXPECT_EQ(text("wheelScreen/ticketsTxt"), "0");
    tap(node("wheelScreen/spin_button"));
    ticks(5);
    EXPECT_EQ(wheel()->state(), LuckyWheel::State::Ready);
    EXPECT_EQ(node("wheelScreen/luckywheel")->rotation(), 0);
    EXPECT_EQ(Data::LOTTERY_TICKETS, 0);
}

TEST_F(WheelTest, AfterTheLastTicketTheButtonLooksActiveUntilTheNextTap) {
    toMap();
    ASSERT_EQ(Data::LOTTERY_TICKETS, 1);
    openWheel();
    tap(node("wheelScreen/spin_button"));
    untilReady();
    EXPECT_EQ(Data::LOTTERY_TICKETS, 0);
    // Running out of tickets doesn't change the button by itself when the wheel comes to rest. The
    // next tap finds no ticket, turns the look to inactive and starts no spin.
    EXPECT_EQ(frame("wheelScreen/spin_button"), 1);
    tap(node("wheelScreen/spin_button"));
    EXPECT_EQ(frame("wheelScreen/spin_button"), 2);
    EXPECT_EQ(wheel()->state(), LuckyWheel::State::Ready);
}

// --- the advertising service -------------------------------------------------------------------

class AdsTest : public WheelTest {
protected:
    void SetUp() override {
        // The setting is in place before the base makes its game, and boot() then starts one that
        // reads it. The clock is pinned once more after that start.
        settingsOverride = {{"ads", "house"}};
        WheelTest::SetUp();
        boot();
        clock->set(kT0);
    }
    // The cast is to a reference, so a game running with another service throws std::bad_cast here
    // and fails the test, instead of handing on a null pointer.
    platform::HouseAds& house() { return dynamic_cast<platform::HouseAds&>(game->ads()); }
    int requestsOf(platform::AdKind k) {
        int n = 0;
        // Goes through the service's record of all requests since this game started, so the tests
        // compare totals and not just the newest request.
        for (auto& [kind, r] : game->ads().requests()) n += kind == k;
        return n;
    }
    void endScreenToTitle() {
        outer().gotoAndStop(11);
        ticks(1);
        // The next button may sit inside end_screen or directly on the outer timeline, so both
        // places are tried.
        tap(node("end_screen/next") ? node("end_screen/next") : node("next"));
        ASSERT_EQ(outer().currentFrameLabel(), "TS");
    }
};

// Without an advertising service nothing is offered for watching an advert: the wheel's advert
// button is not there, a tap where it stood gives no ticket; tickets come from the runner.
TEST_F(AdsTest, NoServiceNoAdvertButtonAndNoTicketForNothing) {
    settingsOverride.clear();
    boot();
    clock->set(kT0);
    toMap();
    EXPECT_EQ(dynamic_cast<platform::UnavailableAds*>(&game->ads()) != nullptr, true) << "the default";
    Data::LOTTERY_TICKETS = 0;
    openWheel();
    EXPECT_FALSE(node("wheelScreen/ad_button")->visible());
    tap(node("wheelScreen/ad_button"));
    ticks(16);
    EXPECT_EQ(Data::LOTTERY_TICKETS, 0);
    // Calls the wheel directly, past the hidden button, to show that the wheel itself also refuses
    // a ticket when there is no service.
    wheel()->adTapped();
    ticks(16);
    EXPECT_EQ(Data::LOTTERY_TICKETS, 0);
    EXPECT_EQ(audio->globalVolume(), 1);
}

TEST_F(AdsTest, WithAServiceTheAdvertButtonShows) {
    toMap();
    openWheel();
    EXPECT_TRUE(node("wheelScreen/ad_button")->visible());
}

TEST_F(AdsTest, TheAdvertButtonGivesOneTicketHalfASecondLaterAndIsSaved) {
    toMap();
    Data::LOTTERY_TICKETS = 0;
    openWheel();
    tap(node("wheelScreen/ad_button"));
    ticks(5);
    tap(node("wheelScreen/ad_button"));  // again before the ticket came: nothing more
    // The first tap was 14 ticks ago now, and half a second is 15. Two more ticks bring it to 16,
    // just past the moment the ticket is due.
    ticks(9);
    EXPECT_EQ(Data::LOTTERY_TICKETS, 0);
    ticks(2);
    EXPECT_EQ(Data::LOTTERY_TICKETS, 1);
    EXPECT_EQ(text("wheelScreen/ticketsTxt"), "1");
    EXPECT_EQ(frame("wheelScreen/spin_button"), 1);
    ticks(30);
    EXPECT_EQ(Data::LOTTERY_TICKETS, 1) << "one tap, one ticket";
    Data::flushSaves();
    boot();
    EXPECT_EQ(Data::LOTTERY_TICKETS, 1) << "the advert's ticket is saved at once";
}

TEST_F(AdsTest, AnAdvertTicketDuringASpinNeverStartsASecondOne) {
    toMap();
    ASSERT_EQ(Data::LOTTERY_TICKETS, 1);
    openWheel();
    nextSpeedIs(46);
    int coins = Data::TOTAL_MONEY;
    tap(node("wheelScreen/ad_button"));
    ticks(3);
    // Closed so that the tap on the spin button reaches the wheel. The ticket is on a count of its
    // own and still comes after the advert has gone.
    game->ads().closeInterstitial();  // the advert seen, its ticket still to come
    tap(node("wheelScreen/spin_button"));
    ASSERT_EQ(wheel()->state(), LuckyWheel::State::Spinning);
    // The spin took the one ticket there was, so the 1 seen after the next 20 ticks can only be
    // the advert's.
    EXPECT_EQ(Data::LOTTERY_TICKETS, 0);
    ticks(20);
    EXPECT_EQ(Data::LOTTERY_TICKETS, 1) << "the advert's ticket came";
    EXPECT_EQ(text("wheelScreen/ticketsTxt"), "1");
    EXPECT_EQ(frame("wheelScreen/spin_button"), 2) << "but the turning wheel keeps the inactive look";
    tap(node("wheelScreen/spin_button"));
    tap(node("wheelScreen/ad_button"));
    untilReady();
    EXPECT_EQ(Data::LOTTERY_TICKETS, 1) << "no second spin, no second advert ticket";
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 10) << "one prize";
    EXPECT_EQ(frame("wheelScreen/spin_button"), 1);
    // Twice the half second an advert's ticket takes, so one still on its way from the tap during
    // the spin would have arrived.
    ticks(30);
    EXPECT_EQ(Data::LOTTERY_TICKETS, 1);
}


TEST_F(AdsTest, TheInterstitialSilencesTheGameUntilClosedAndANewOneIsRequested) {
    toMap();
    ASSERT_TRUE(game->ads().interstitialLoaded());
    EXPECT_EQ(requestsOf(platform::AdKind::Interstitial), 1);
    Data::LOTTERY_TICKETS = 0;
    openWheel();
    tap(node("wheelScreen/ad_button"));
    ASSERT_TRUE(house().interstitialShowing());
    stage::Node* panel = house().panel();
    // Children are drawn in order, the last one on top, so being last at the root puts the advert
    // above all panels.
    EXPECT_EQ(game->stage().root().childAt(game->stage().root().numChildren() - 1), panel) << "over everything";
    EXPECT_EQ(audio->globalVolume(), 0);
    ticks(16);
    EXPECT_EQ(Data::LOTTERY_TICKETS, 1) << "the ticket comes while the advert shows";
    EXPECT_EQ(audio->globalVolume(), 0);
    // A tap anywhere but the cross stays on the advert.
    game->stage().pointerDown(640, 400);
    game->stage().pointerUp(640, 400);
    game->stage().flushInput();
    EXPECT_TRUE(house().interstitialShowing());
    game->stage().key(stage::KeyCode::Other);
    game->stage().flushInput();
    EXPECT_TRUE(house().interstitialShowing());
    EXPECT_FALSE(node("exitPanel")->visible());
    tap(panel->getChildByName("close"));
    EXPECT_FALSE(house().interstitialShowing());
    EXPECT_EQ(audio->globalVolume(), 1) << "sound comes back";
    EXPECT_EQ(requestsOf(platform::AdKind::Interstitial), 2) << "the next one is asked for at once";
    EXPECT_FALSE(game->ads().interstitialLoaded());
    // Tapped again before the new one has loaded: no advert, still a ticket.
    tap(node("wheelScreen/ad_button"));
    EXPECT_FALSE(house().interstitialShowing());
    ticks(16);
    // The ticket hangs on the tap and not on an advert having been shown. The same 16 ticks are
    // also enough for the new advert to load.
    EXPECT_EQ(Data::LOTTERY_TICKETS, 2);
    EXPECT_TRUE(game->ads().interstitialLoaded());
    tap(node("wheelScreen/ad_button"));
    EXPECT_TRUE(house().interstitialShowing());
}

TEST_F(AdsTest, EveryRequestIsChildDirectedAndOneWithoutTheFlagNeverLeaves) {
    toMap();
    openWheel();
    for (int i = 0; i < 3; ++i) {
        ticks(16);  // the button is armed again and the next advert loaded
        tap(node("wheelScreen/ad_button"));
        ASSERT_TRUE(house().interstitialShowing());
        tap(house().panel()->getChildByName("close"));
    }
    // One request was made at the title and one more at each of the three closings, 1 + 3 = 4.
    ASSERT_EQ(requestsOf(platform::AdKind::Interstitial), 4);
    for (auto& [kind, r] : game->ads().requests()) EXPECT_TRUE(r.childDirected);
    ticks(2);
    std::size_t before = game->ads().requests().size();
    game->ads().loadInterstitial(platform::AdRequest{.childDirected = false});
    // A request that isn't marked as directed at children is dropped before it is recorded, so the
    // count must stay the same.
    EXPECT_EQ(game->ads().requests().size(), before);
}

TEST_F(AdsTest, TheBackKeyClosesTheAdvertAsItsCrossDoes) {
    toMap();
    openWheel();
    tap(node("wheelScreen/ad_button"));
    ASSERT_TRUE(house().interstitialShowing());
    game->stage().key(stage::KeyCode::Back);
    game->stage().flushInput();
    EXPECT_FALSE(house().interstitialShowing());
    // One press of the key is used up by the advert and must not reach the exit question behind
    // it.
    EXPECT_FALSE(node("exitPanel")->visible()) << "the exit question waits for the next back";
    EXPECT_EQ(audio->globalVolume(), 1);
    EXPECT_EQ(requestsOf(platform::AdKind::Interstitial), 2);
}

TEST_F(AdsTest, ASecondTitleEntryStartsNothingTwice) {
    toMap();
    endScreenToTitle();
    endScreenToTitle();
    EXPECT_EQ(requestsOf(platform::AdKind::Interstitial), 1);
    tap(node("title/play_button"));
    ticks(4);
    closeDaily();
    tap(node("screen_13/play_button"));
    ticks(4);
    openWheel();
    tap(node("wheelScreen/ad_button"));
    ASSERT_TRUE(house().interstitialShowing());
    tap(house().panel()->getChildByName("close"));
    // If each entry to the title added another listener, this one closing would ask for several
    // new adverts and the count would pass 2.
    EXPECT_EQ(requestsOf(platform::AdKind::Interstitial), 2) << "one listener: one new request";
}

}  // namespace
