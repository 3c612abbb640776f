// The running maps and the endless runner through the real scenes: paying for a map, a drag that
// hides the prices, the pony's moves (jump, buffered jump, flight on fuel), the spawner's rhythm,
// tickets, shields and hits, the continue prices, the countdown, the tally, and the ends of a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/data.h"
#include "core/dressing.h"
#include "core/notices.h"
#include "core/services.h"
#include "game_fixture.h"
#include "minigames/running.h"
#include "minigames/running_maps.h"
#include "stage/library.h"

using glimmer::Data;
using glimmer::Session;
using glimmer::RunningMaps;
using glimmer::Running;

namespace {

// Reading empties the whole record, other sounds included. A second call counts only what was
// played since, so ask for one sound per stretch of play.
int played(platform::HeadlessAudio& a, const std::string& name) {
    int n = 0;
    for (auto& p : a.takePlays()) n += p.name == name;
    return n;
}

class RunnerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
    }
    RunningMaps* map() { return dynamic_cast<RunningMaps*>(node("screen_9")); }
    Running* run() { return dynamic_cast<Running*>(node("screen_10")); }
    /// Opening the frame already shown would not make a new screen: step out first.
    void fresh(const char* label) {
        if (outer().currentFrameLabel() != label) return;
        glimmer::openScreen("view");
        ticks(1);
    }
    void openMap() {
        fresh("LSRUN");
        glimmer::openScreen("LSRUN");
        ticks(1);
        ASSERT_NE(map(), nullptr);
        audio->takePlays();
    }
    /// The runner on map n, through its intro (the tick runs).
    void openRun(int n = 1) {
        fresh("game");
        Session::currentLevel = n;
        glimmer::openScreen("game");
        ticks(1);
        ASSERT_NE(run(), nullptr);
        for (int i = 0; i < 60 && !run()->ticking(); ++i) ticks(1);
        ASSERT_TRUE(run()->ticking());
        ticks(2);  // on into "run"
    }
    stage::Clip* horse() { return run()->horse(); }
    std::string label() { return horse()->currentLabel(); }
    void pressJump() {
        auto c = node("screen_10/jumpButton")->bounds().center();
        game->stage().pointerDown(c.x, c.y);
        game->stage().pointerUp(c.x, c.y);
        game->stage().flushInput();
    }
    /// An obstacle right on the pony, as if the world had brought it there.
    void hitNow() {
        stage::Event e;
        e.type = stage::Ev::Notice;
        run()->handleCollision(e);
    }
    /// Hit, wait for the freeze: the continue panel is up.
    void hitAndWait() {
        hitNow();
        ticks(16);
        ASSERT_TRUE(node("screen_10/continueMenu")->visible());
    }
    void stopSpawning() { run()->spawnCounter = -100000; }
    /// An obstacle of the given kind whose drawn near side stands `gap` px before the drawn front
    /// of the running pony, a jump pressed right then, and the world run on until the obstacle is
    /// behind the pony: was it touched? (Nothing else answers the touch: the run goes on.)
    bool jumpTouches(int kind, double gap, bool jump = true) {
        stopSpawning();
        for (auto* o : run()->obstacles()) run()->removeChild(o);
        for (int i = 0; i < 80 && label() != "run"; ++i) ticks(1);
        EXPECT_EQ(label(), "run");
        double nose = node("screen_10/horse/pony")->bounds().right();
        auto o = glimmer::services().library->createAs<glimmer::RunObstacle>("RunObstacle");
        o->setKind(kind);
        o->setPos(0, run()->defaultHeight + Running::kObstacleDrop);
        double near = o->getChildByName("look_" + std::to_string(kind))->bounds(o.get()).x;
        o->setX(nose + gap - near);
        o->target = node("screen_10/horse/bodybox")->ref();
        glimmer::RunObstacle* placed = o.get();
        run()->addChildAt(o, Running::kObstacleDepth);
        if (jump) pressJump();
        for (int t = 0; t < 50 && !placed->hit; ++t) ticks(1);
        return placed->hit;
    }
};

// --- the running maps ----------------------------------------------------------------------------

TEST_F(RunnerTest, PayingForAMapTable) {
    struct Case {
        int map;
        double diamonds;
        bool starts;
        double left;
    } cases[] = {{1, 1, true, 0}, {4, 4, true, 0}, {6, 6, true, 0}, {3, 2, false, 2}, {6, 0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        openMap();
        Data::DIAMONDS = c.diamonds;
        stage::Node* strip = node("screen_9/buttons_mc");
        // bring the card on screen the way a child would not need to: the strip's place is ours
        strip->setX(-1280 - 447 * (c.map <= 3 ? 0 : 3));
        tap(node("screen_9/buttons_mc/play_" + std::to_string(c.map)));
        ticks(8);
        EXPECT_TRUE(node("screen_9/buttons_mc/diamonds_" + std::to_string(c.map))->visible());
        tap(node("screen_9/buttons_mc/diamonds_" + std::to_string(c.map)));
        ticks(1);
        EXPECT_EQ(played(*audio, "ButtonSound"), 1);
        EXPECT_EQ(Data::DIAMONDS, c.left);
        if (c.starts) {
            EXPECT_EQ(outer().currentFrameLabel(), "game");
            EXPECT_EQ(Session::currentLevel, c.map);
            EXPECT_TRUE(Session::fromRunning);
        } else {
            EXPECT_EQ(outer().currentFrameLabel(), "LSRUN");
            EXPECT_TRUE(node("screen_9/hint_mc")->visible());
        }
    }
}

TEST_F(RunnerTest, AQuickSecondTapOnACardSpendsNothingWhileThePriceGrowsUnderTheFinger) {
    for (int gap : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(gap);
        openMap();
        Data::DIAMONDS = 20;
        node("screen_9/buttons_mc")->setX(-1280);
        stage::Node* price = node("screen_9/buttons_mc/diamonds_1");
        auto c = node("screen_9/buttons_mc/play_1")->bounds().center();
        auto tapAt = [&] {
            game->stage().pointerDown(c.x, c.y);
            game->stage().pointerUp(c.x, c.y);
            game->stage().flushInput();
        };
        settle();  // the map just opened after the last round's tap: the child looks first
        tapAt();
        ticks(gap);
        ASSERT_LT(price->scaleX(), 1) << "still growing";
        tapAt();  // the second tap of a double tap
        ticks(1);
        EXPECT_EQ(Data::DIAMONDS, 20) << "nothing spent";
        EXPECT_EQ(outer().currentFrameLabel(), "LSRUN");
        ticks(8);
        ASSERT_DOUBLE_EQ(price->scaleX(), 1);
        tap(price);
        ticks(1);
        EXPECT_EQ(Data::DIAMONDS, 20 - Data::playLevelsPrice[1]) << "grown, it takes the tap";
        EXPECT_EQ(outer().currentFrameLabel(), "game");
    }
}

// A price that is showing must not be bought by a finger that was sliding the strip. The test
// first hides the prices by a drag, then checks that ordinary taps work again afterwards.
TEST_F(RunnerTest, DragPastThresholdHidesEveryPriceAndStartsNothing) {
    openMap();
    Data::DIAMONDS = 50;
    // Shows all six prices by calling the handler directly, including those of cards out of view.
    // The event is static so that the pointer returned by the lambda is still good when it is
    // used.
    for (int n = 1; n <= 6; ++n) map()->showDiamondButton(*[&] {
        static stage::Event e;
        e.current = node("screen_9/buttons_mc/play_" + std::to_string(n));
        return &e;
    }());
    ticks(8);
    auto c = node("screen_9/buttons_mc/diamonds_1")->bounds().center();
    game->stage().pointerDown(c.x, c.y);
    ticks(1);
    // The finger wavers between the start and one pixel beside it. Lifted there it is still on the
    // price, so only the drag rule keeps this from being a purchase.
    for (int i = 0; i < 9; ++i) {
        game->stage().pointerMove(c.x + (i % 2), c.y);
        ticks(1);
    }
    game->stage().pointerUp(c.x, c.y);
    ticks(1);
    for (int n = 1; n <= 6; ++n) EXPECT_FALSE(node("screen_9/buttons_mc/diamonds_" + std::to_string(n))->visible()) << n;
    EXPECT_EQ(outer().currentFrameLabel(), "LSRUN");
    EXPECT_EQ(Data::DIAMONDS, 50);
    EXPECT_EQ(played(*audio, "ButtonSound"), 0);
    // a long slide to the last cards, let go: the next taps are taps again
    auto& s = game->stage();
    s.pointerDown(1100, 300);
    ticks(1);
    for (int i = 1; i <= 10; ++i) {
        s.pointerMove(1100 - 100 * i, 300);
        ticks(1);
    }
    s.pointerUp(100, 300);
    s.flushInput();
    // Lets the strip come to rest within its range of -2680 to -1280 before cards are tapped
    // again.
    ticks(40);
    EXPECT_FALSE(map()->scroller()->dragging());
    EXPECT_GE(node("screen_9/buttons_mc")->x(), -2680);
    EXPECT_LT(node("screen_9/buttons_mc")->x(), -1280);
    tap(node("screen_9/buttons_mc/play_4"));
    ticks(8);
    tap(node("screen_9/buttons_mc/diamonds_4"));
    ticks(1);
    EXPECT_EQ(outer().currentFrameLabel(), "game");
    // Map 4 costs 4, so 46 of the 50 are left; the drags before it cost nothing.
    EXPECT_EQ(Data::DIAMONDS, 46);
}

TEST_F(RunnerTest, TheVideoOfferTable) {
    struct Case {
        bool firstTime;
        const char* to;
        double diamonds;
    } cases[] = {{true, "view", 0}, {false, "LSRUN", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstTime);
        openMap();
        Data::DIAMONDS = 0;
        Session::firstTime = c.firstTime;
        Session::skipStep = false;
        tap(node("screen_9/buttons_mc/play_2"));
        ticks(8);
        tap(node("screen_9/buttons_mc/diamonds_2"));
        ASSERT_TRUE(node("screen_9/hint_mc")->visible());
        tap(node("screen_9/hint_mc/watchVideo"));
        ticks(2);
        EXPECT_EQ(outer().currentFrameLabel(), c.to);
        EXPECT_EQ(Data::DIAMONDS, c.diamonds);
        EXPECT_TRUE(Session::skipStep);
        EXPECT_EQ(Session::stepToSkip, 6);
        EXPECT_FALSE(Session::firstTime);
    }
}

// The strip is left at -2000 at the end of a round. The next entry makes a new screen and must not
// take that place over.
TEST_F(RunnerTest, EveryEntryStartsOnTheFirstMap) {
    for (int i = 0; i < 2; ++i) {
        openMap();
        EXPECT_EQ(node("screen_9/buttons_mc")->x(), -1280);
        node("screen_9/buttons_mc")->setX(-2000);
    }
}

TEST_F(RunnerTest, BackAfterARunWithASkipPendingPaysOneDiamondOnce) {
    Session::firstTime = false;
    Session::skipStep = true;
    Session::stepToSkip = 6;
    Data::DIAMONDS = 3;
    openMap();
    tap(node("screen_9/back"));
    ticks(1);
    EXPECT_EQ(outer().currentFrameLabel(), "view");  // no run since the last clear
    EXPECT_EQ(Data::DIAMONDS, 3);
    Session::fromRunning = true;
    openMap();
    tap(node("screen_9/back"));
    ticks(1);
    EXPECT_EQ(outer().currentFrameLabel(), "LSRUN");
    EXPECT_EQ(Data::DIAMONDS, 4);
    tap(node("screen_9/back"));
    ticks(1);
    EXPECT_EQ(outer().currentFrameLabel(), "view");
}

// --- the run -------------------------------------------------------------------------------------

TEST_F(RunnerTest, WingsDecideFlight) {
    // Value 1 is the bare back, and values from 2 upward are wings. The value is also the frame of
    // the pony's holder.
    struct Case {
        int wings;
        bool flies;
    } cases[] = {{1, false}, {2, true}, {12, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wings);
        Data::DECO_ARRAY[glimmer::kHorseRow][10] = c.wings;
        openRun();
        EXPECT_EQ(run()->wearsWings(), c.flies);
        EXPECT_EQ(node("screen_10/flyButton")->visible(), c.flies);
        EXPECT_EQ(node("screen_10/fuel")->visible(), c.flies);
        EXPECT_EQ(frame("screen_10/horse/pony/holder_10"), c.wings);
    }
}

// Three minutes of play as a child plays: jumping now and then, flying a little, taking the free
// continue after every hit, pausing once in a while; then the end and the way back to the maps.
TEST_F(RunnerTest, ThreeMinuteScriptedRun) {
    Data::DECO_ARRAY[glimmer::kHorseRow][10] = 3;
    openRun(3);
    // Passes over buttons that are missing or hidden, so the script can press by the calendar
    // without knowing what is on screen.
    auto press = [&](const char* path) {
        stage::Node* n = node(path);
        if (!n || !n->visible()) return;
        auto c = n->bounds().center();
        game->stage().pointerDown(c.x, c.y);
        game->stage().pointerUp(c.x, c.y);
        game->stage().flushInput();
    };
    int hits = 0;
    // Three minutes at 30 ticks a second, 5400 rounds. The ticks spent on continuing and pausing
    // come on top.
    for (int t = 0; t < 180 * 30; ++t) {
        // After the free continue the pause panel comes up, and it needs its own press before the
        // run goes on.
        if (node("screen_10/continueMenu")->visible() && node("screen_10/continueMenu/unpause")->visible()) {
            ++hits;
            press("screen_10/continueMenu/unpause");
            ticks(20);
            press("screen_10/pauseMenu/unpause");
        }
        // 37 and 53 have no common factor, so the two rhythms drift against each other and presses
        // fall in many phases of a jump. At multiples of 1961 both come in the same tick.
        if (t % 37 == 0) press("screen_10/jumpButton");
        if (t % 53 == 0) press("screen_10/jumpButton");  // sometimes a double jump
        // Holds the fly button for 60 rounds out of 400, about two seconds, starting at 100 and
        // letting go at 160.
        if (t % 400 == 100) {
            auto c = node("screen_10/flyButton")->bounds().center();
            game->stage().pointerDown(c.x, c.y);
            game->stage().flushInput();
        }
        if (t % 400 == 160) {
            game->stage().pointerUp(0, 0);
            game->stage().flushInput();
        }
        if (t % 900 == 450) {
            press("screen_10/pauseButton");
            ticks(5);
            press("screen_10/pauseMenu/unpause");
        }
        ticks(1);
        ASSERT_FALSE(run()->ended());
        // Things that have left the track must be taken away; if they were kept, the lists would
        // grow past this over three minutes.
        ASSERT_LE(run()->items().size() + run()->obstacles().size(), 60u);
    }
    EXPECT_GT(hits, 0);
    // A run covers 0.2 per tick, so 5400 ticks without a stop would give 1080. The limit leaves
    // almost half of that for freezes and panels.
    EXPECT_GT(run()->distance, 500);
    EXPECT_GT(run()->objectCountArray[1], 0);
    run()->setPause();
    ticks(1);
    press("screen_10/pauseMenu/back");
    ticks(70);
    EXPECT_TRUE(node("screen_10/endMenu")->visible());
    press("screen_10/endMenu/panel/restart");
    ticks(1);
    EXPECT_EQ(outer().currentFrameLabel(), "LSRUN");
}

// Starting a run takes one from each bar but never goes below zero: 40 becomes 39 and 0 stays 0.
TEST_F(RunnerTest, SetUpDecaysTheBarsAndHidesFlightWithoutWings) {
    Data::STABLE_HEALTH = 0;
    Data::CLEAN_HEALTH = 40;
    openRun();
    EXPECT_EQ(Data::STABLE_HEALTH, 0);
    EXPECT_EQ(Data::CLEAN_HEALTH, 39);
    EXPECT_FALSE(run()->wearsWings());
    EXPECT_FALSE(node("screen_10/flyButton")->visible());
    EXPECT_FALSE(node("screen_10/fuel")->visible());
    // The frame is the number of lives plus one, so five lives show frame 6.
    EXPECT_EQ(frame("screen_10/lives"), 6);
    EXPECT_EQ(frame("screen_10/bg1_1"), 1);
}

TEST_F(RunnerTest, FirstSpawnCycleOnTheThirtiethTickTriesAnObstacleTheSecondDoesNot) {
    Session::currentLevel = 1;
    glimmer::openScreen("game");
    ticks(1);
    while (!run()->ticking()) ticks(1);
    // the tick that started the run has run once already or not at all: count from the counter
    int before = run()->spawnCounter;
    ticks(Running::kSpawnFreq - before - 1);
    EXPECT_FALSE(run()->obstacleSpawned);
    ticks(1);
    EXPECT_TRUE(run()->obstacleSpawned);
    ticks(Running::kSpawnFreq);
    EXPECT_FALSE(run()->obstacleSpawned);
}

TEST_F(RunnerTest, JumpsDoubleJumpAndABufferedJumpFiresAtTouchdown) {
    openRun();
    stopSpawning();
    double ground = run()->defaultHeight;
    pressJump();
    ticks(1);
    EXPECT_EQ(label(), "jump");
    EXPECT_EQ(played(*audio, "JumpSound"), 1);
    // y grows downwards, so the highest point of the jump is the smallest value.
    double top = ground;
    for (int i = 0; i < 22; ++i) {
        ticks(1);
        top = std::min(top, horse()->y());
    }
    // A jump rises 130 above the ground, and 22 ticks are enough to pass its top.
    EXPECT_NEAR(top, ground - 130, 1);
    // into the landing; wait for "landend" and press: nothing now, a jump at touchdown
    for (int i = 0; i < 20 && label() != "landend"; ++i) ticks(1);
    ASSERT_EQ(label(), "landend");
    pressJump();
    ticks(1);
    // A press during the landing is kept in this flag and used up by the jump at touchdown, which
    // clears it.
    EXPECT_TRUE(run()->triggerJump);
    // The label alone could change before the pony has left the ground, so the height is asked for
    // too.
    for (int i = 0; i < 20 && !(label() == "jump" && horse()->y() < ground); ++i) ticks(1);
    EXPECT_EQ(label(), "jump");
    EXPECT_FALSE(run()->triggerJump);
    // a double jump is armed in the air
    ticks(3);
    pressJump();
    ticks(1);
    EXPECT_FALSE(run()->doubleJumpReady);
    // and the pony comes back to the ground and runs
    ticks(120);
    EXPECT_EQ(horse()->y(), ground);
    EXPECT_EQ(label(), "run");
}

// A child taps the pony or the track as often as the arrow: a press anywhere on the running area
// jumps, one press one jump; the pause button pauses and jumps nothing.
TEST_F(RunnerTest, APressAnywhereOnTheRunningAreaJumpsAsTheArrowDoes) {
    struct Case {
        const char* name;
        std::function<stage::Point()> where;
        bool jumps;
    };
    const Case cases[] = {
        {"the pony", [&] { return node("screen_10/horse/pony")->bounds().center(); }, true},
        {"the track ahead", [] { return stage::Point{900, 640}; }, true},
        {"the sky", [] { return stage::Point{640, 330}; }, true},
        {"the ground behind the pony", [] { return stage::Point{60, 760}; }, true},
        {"the apple counter", [&] { return node("screen_10/simpleItemMC")->bounds().center(); }, true},
        {"the arrow", [&] { return node("screen_10/jumpButton")->bounds().center(); }, true},
        {"the pause button", [&] { return node("screen_10/pauseButton")->bounds().center(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openRun();
        stopSpawning();
        audio->takePlays();
        const double ground = run()->defaultHeight;
        const stage::Point p = c.where();
        game->stage().pointerDown(p.x, p.y);
        game->stage().pointerUp(p.x, p.y);
        game->stage().flushInput();
        ticks(1);
        EXPECT_EQ(label() == "jump", c.jumps) << label();
        EXPECT_EQ(played(*audio, "JumpSound"), c.jumps ? 1 : 0);
        EXPECT_TRUE(run()->doubleJumpReady) << "one press, one jump";
        if (c.jumps) {
            ticks(8);
            EXPECT_LT(horse()->y(), ground - 60) << "the pony rises";
        } else {
            EXPECT_TRUE(node("screen_10/pauseMenu")->visible());
            EXPECT_EQ(horse()->y(), ground);
        }
    }
    // A second press on the track in the air is the double jump, as with the arrow.
    openRun();
    stopSpawning();
    game->stage().pointerDown(900, 640);
    game->stage().pointerUp(900, 640);
    game->stage().flushInput();
    ticks(4);
    game->stage().pointerDown(700, 400);
    game->stage().pointerUp(700, 400);
    game->stage().flushInput();
    ticks(1);
    EXPECT_FALSE(run()->doubleJumpReady);
}

// goUp is called directly, so the pony flies although it wears no wings and the button is hidden.
// It is held for 540 ticks in all, which is more than the fuel lasts.
TEST_F(RunnerTest, FiveHundredTicksOfFlightEmptyTheFuelThenThePonyLands) {
    openRun();
    stopSpawning();
    double ground = run()->defaultHeight;
    run()->goUp();
    ticks(20);
    EXPECT_LE(horse()->y(), ground - 130);
    ticks(520);
    EXPECT_EQ(run()->fuelLeft, 0);
    EXPECT_EQ(frame("screen_10/fuel"), 1);
    // The pony's highest place: flight must level off near the top and not carry it out of the
    // picture.
    EXPECT_GE(horse()->y(), 100 - 15);
    run()->goDown();
    ticks(80);
    EXPECT_EQ(horse()->y(), ground);
    EXPECT_EQ(label(), "run");
}

// Three ticks are too few to finish the rise. Letting go there must still lead through the landing
// back to running, and not leave the pony hanging.
TEST_F(RunnerTest, LettingGoOfFlyDuringTheRiseStillLands) {
    openRun();
    stopSpawning();
    run()->goUp();
    ticks(3);
    run()->goDown();
    ticks(90);
    EXPECT_EQ(horse()->y(), run()->defaultHeight);
    EXPECT_EQ(label(), "run");
}

TEST_F(RunnerTest, AShieldAbsorbsOneHitTheNextCostsALife) {
    openRun();
    stopSpawning();
    Running::shieldUp = true;
    node("screen_10/shield")->setVisible(true);
    hitNow();
    ticks(20);
    EXPECT_FALSE(Running::shieldUp);
    EXPECT_FALSE(node("screen_10/shield")->visible());
    EXPECT_EQ(Session::currentLives, 5);
    EXPECT_TRUE(run()->ticking());
    EXPECT_FALSE(node("screen_10/continueMenu")->visible());
    hitAndWait();
    EXPECT_EQ(Session::currentLives, 4);
    EXPECT_EQ(frame("screen_10/lives"), 5);
    EXPECT_TRUE(Running::collided);
    EXPECT_FALSE(run()->ticking());
}

TEST_F(RunnerTest, APauseRightAfterAHitHoldsTheFreezeBack) {
    openRun();
    stopSpawning();
    hitNow();
    ticks(6);
    tap(node("screen_10/pauseButton"));
    ticks(60);
    EXPECT_FALSE(node("screen_10/continueMenu")->visible());
    tap(node("screen_10/pauseMenu/unpause"));
    ticks(6);
    EXPECT_FALSE(node("screen_10/continueMenu")->visible());
    ticks(10);
    EXPECT_TRUE(node("screen_10/continueMenu")->visible());
    EXPECT_EQ(Session::currentLives, 4);
}

TEST_F(RunnerTest, AtMostThreeTicketsPerRun) {
    openRun(6);
    Data::LOTTERY_TICKETS = 0;
    int tickets = 0;
    run()->currentKm = 0;
    // Calls the spawner directly, 3000 times without a tick, so chance has ample room to exceed
    // the limit. Look 5 is the ticket, and the track is emptied each time so that no item is
    // counted twice.
    for (int cycle = 0; cycle < 3000; ++cycle) {
        run()->spawnManager();
        for (auto* i : run()->items()) {
            tickets += i->look() == 5;
            run()->removeChild(i);
        }
        for (auto* o : run()->obstacles()) run()->removeChild(o);
    }
    EXPECT_EQ(tickets, 3);
    EXPECT_EQ(run()->ticketsLeft, 0);
}

TEST_F(RunnerTest, ContinuePricesFollowTheTableAndEndPastIt) {
    openRun();
    stopSpawning();
    // The price rises by one up to 14 and then by two. The 16 prices add up to 139, well within
    // the 1000 diamonds given.
    const int expect[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 18};
    Data::DIAMONDS = 1000;
    double spent = 0;
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k + 1);
        hitAndWait();
        EXPECT_EQ(text("screen_10/continueMenu/unpauseWDiamonds/text"), std::to_string(expect[k]));
        double before = Data::DIAMONDS;
        tap(node("screen_10/continueMenu/unpauseWDiamonds"));
        EXPECT_EQ(before - Data::DIAMONDS, expect[k]);
        spent += expect[k];
        ticks(60);  // the get-up
        ASSERT_TRUE(run()->ticking());
    }
    EXPECT_EQ(run()->restartNumber, 16);
    // the last entry bought, nothing is left to buy
    run()->restartNumber = 28;
    // The number of continues was moved past the end of the price table, so there is no next price
    // and the button must be gone.
    hitAndWait();
    EXPECT_FALSE(node("screen_10/continueMenu/unpauseWDiamonds")->visible());
}

TEST_F(RunnerTest, TheContinuePanelsCrossTakesTapsOverAHandsBreadthAndEndsTheRun) {
    openRun();
    stopSpawning();
    hitAndWait();
    ticks(10);  // the panel has come in
    stage::Node* cross = node("screen_10/continueMenu/back");
    EXPECT_TRUE(takesTapsOver(cross, 96));
    // A tap near its edge, where the small art does not reach, still ends the run.
    stage::Point c = cross->bounds().center();
    game->stage().pointerDown(c.x + 46, c.y - 46);
    game->stage().pointerUp(c.x + 46, c.y - 46);
    game->stage().flushInput();
    ticks(5);
    EXPECT_TRUE(run()->ended());
}

// The tap without diamonds must neither pay nor stop the clock. After 120 ticks the text reads 1;
// 31 more make 151, just past the five seconds.
TEST_F(RunnerTest, NoDiamondsTheCountdownEndsTheRunAfterFiveSeconds) {
    openRun();
    stopSpawning();
    Data::DIAMONDS = 0;
    hitAndWait();
    tap(node("screen_10/continueMenu/unpauseWDiamonds"));
    EXPECT_EQ(Data::DIAMONDS, 0);
    ticks(4 * 30);
    EXPECT_EQ(text("screen_10/continueMenu/timeleft"), "1");
    EXPECT_FALSE(run()->ended());
    ticks(31);
    EXPECT_TRUE(run()->ended());
    ticks(70);
    EXPECT_TRUE(node("screen_10/endMenu")->visible());
    // The title is shown because the run ended by itself; a run ended from the pause panel leaves
    // it out.
    EXPECT_TRUE(node("screen_10/endMenu/panel/title")->visible());
    EXPECT_EQ(run()->tallies, 1);
}

// 617 steps of 0.2 are a distance of 123.4, shown as 123m. The same run pays 183 on map 1 and 917
// on map 4, so the map itself counts in the tally.
TEST_F(RunnerTest, TallyPaysExactly) {
    struct Case {
        int map;
        int steps, apples, gold;
        int coins;
    } cases[] = {{1, 617, 10, 2, 183}, {4, 617, 10, 2, 917}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        openRun(c.map);
        stopSpawning();
        // the run is frozen at once so that the distance is exactly that of c.steps ticks
        run()->setPause();
        // Works out how many steps the intro has already made and adds only the rest, by calling
        // update() directly while the panel holds the normal ticks.
        int already = int(std::lround(run()->distance / 0.2));
        for (int i = already; i < c.steps; ++i) run()->update();
        for (auto* i : run()->items()) run()->removeChild(i);
        // Adding 0.2 hundreds of times does not give exactly 123.4, so the distance is compared in
        // rounded tenths.
        EXPECT_EQ(std::floor(run()->distance * 10 + 0.5), 1234);
        // Entry 1 counts the apples and entry 3 the gold. They are set after the last step, so
        // nothing collected on the way can change them.
        run()->objectCountArray[1] = c.apples;
        run()->objectCountArray[3] = c.gold;
        Data::TOTAL_MONEY = 100;
        Data::HIGHSCORE = 0;
        tap(node("screen_10/pauseMenu/back"));
        ticks(70);
        EXPECT_EQ(Data::TOTAL_MONEY, 100 + c.coins);
        EXPECT_EQ(text("screen_10/endMenu/panel/total"), std::to_string(c.coins));
        EXPECT_EQ(text("screen_10/endMenu/panel/distancePanelTxt"), "123m");
        // ended from the pause panel: no title
        EXPECT_FALSE(node("screen_10/endMenu/panel/title")->visible());
        EXPECT_TRUE(run()->items().empty());
        EXPECT_TRUE(run()->obstacles().empty());
    }
}

// Taking the continue must disarm the panel's back button at once. If it still worked during the
// half second before the pause panel, the run would be tallied there and again from the pause
// panel.
TEST_F(RunnerTest, ContinueThenBackWithinHalfASecondPaysOnce) {
    openRun();
    stopSpawning();
    hitAndWait();
    Data::TOTAL_MONEY = 0;
    tap(node("screen_10/continueMenu/unpause"));
    ticks(3);
    tap(node("screen_10/continueMenu/back"));  // disarmed: nothing
    ticks(15);
    EXPECT_TRUE(node("screen_10/pauseMenu")->visible());
    tap(node("screen_10/pauseMenu/back"));
    ticks(70);
    EXPECT_EQ(run()->tallies, 1);
    int paid = Data::TOTAL_MONEY;
    // Time for a second tally to show itself, if one were still pending.
    ticks(60);
    EXPECT_EQ(Data::TOTAL_MONEY, paid);
    tap(node("screen_10/endMenu/panel/restart"));
    ticks(1);
    EXPECT_EQ(outer().currentFrameLabel(), "LSRUN");
}

TEST_F(RunnerTest, PauseFreezesTheWorldAndResumes) {
    openRun();
    // Puts an obstacle on the track by hand so that there is something to compare. The spawner is
    // then stopped, which keeps the list the same for the check by position.
    run()->spawnObstacle();
    run()->spawnManager();
    stopSpawning();
    ticks(10);
    tap(node("screen_10/pauseButton"));
    ticks(1);
    ASSERT_TRUE(node("screen_10/pauseMenu")->visible());
    double d = run()->distance;
    std::vector<double> xs;
    for (auto* o : run()->obstacles()) xs.push_back(o->x());
    ticks(30);
    EXPECT_EQ(run()->distance, d);
    std::size_t k = 0;
    for (auto* o : run()->obstacles()) EXPECT_EQ(o->x(), xs[k++]);
    tap(node("screen_10/pauseMenu/unpause"));
    ticks(2);
    // Only two ticks after the pause is lifted, the distance must already be growing again.
    EXPECT_GT(run()->distance, d);
}



// --- fairness ------------------------------------------------------------------------------------

// A child's jump is early or late by a few tenths of a second: every obstacle is cleared by one
// jump pressed anywhere from 100 to 220 px before it (measured from the drawn pony to the drawn
// obstacle), at the run's own speed.
TEST_F(RunnerTest, EveryObstacleIsClearedByAJumpFrom100To220PxBeforeIt) {
    openRun();
    for (int kind = 1; kind <= 18; ++kind)
        for (double gap : {100.0, 160.0, 220.0}) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " gap " + std::to_string(int(gap)));
            EXPECT_FALSE(jumpTouches(kind, gap));
        }
}

TEST_F(RunnerTest, NoGapInTheJumpBandAndTheObstaclesStillCount) {
    openRun();
    for (int kind = 1; kind <= 18; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        for (double gap = 100; gap <= 220; gap += 15) EXPECT_FALSE(jumpTouches(kind, gap)) << gap;
        // not jumping at all, or jumping far too early, still runs into it
        EXPECT_TRUE(jumpTouches(kind, 160, false));
        EXPECT_TRUE(jumpTouches(kind, 420));
    }
}

TEST_F(RunnerTest, APauseAtAnyMomentOfAJumpLandsThePonyOnResume) {
    // A jump, a double jump and a flight, paused at every tick of the way up and down.
    for (int kind = 0; kind < 3; ++kind) {
        for (int after = 1; after <= 40; ++after) {
            SCOPED_TRACE("kind " + std::to_string(kind) + ", pause " + std::to_string(after) + " ticks in");
            if (kind == 2) {
                Data::DECO_ARRAY[glimmer::kHorseRow][10] = 2;  // wings
            } else {
                Data::DECO_ARRAY[glimmer::kHorseRow][10] = 1;
            }
            openRun();
            stopSpawning();
            ticks(50);
            double ground = run()->defaultHeight;
            if (kind == 2) {
                ASSERT_TRUE(run()->wearsWings());
                run()->goUp();
            } else {
                pressJump();
            }
            if (kind == 1) {
                ticks(4);
                pressJump();
            }
            ticks(after);
            if (kind == 2) run()->goDown();
            tap(node("screen_10/pauseButton"));
            ASSERT_TRUE(node("screen_10/pauseMenu")->visible());
            double held = horse()->y();
            ticks(40);
            EXPECT_EQ(horse()->y(), held) << "held still under the pause";
            tap(node("screen_10/pauseMenu/unpause"));
            int t = 0;
            while (t < 150 && !(horse()->y() == ground && label() == "run")) {
                ticks(1);
                ++t;
            }
            EXPECT_EQ(horse()->y(), ground) << "on the ground again";
            EXPECT_EQ(label(), "run");
            // and it answers the jump button again
            pressJump();
            ticks(5);
            EXPECT_LT(horse()->y(), ground);
        }
    }
}

// A hit asks whether to go on; a child who cannot read the seconds sees them as a ring round the
// play button that fills, and the pony out of breath. The run ends when the ring is full.
TEST_F(RunnerTest, TheContinueRingFillsAsTheSecondsGoAndTheRunEndsWhenItIsFull) {
    openRun();
    stopSpawning();
    Data::DIAMONDS = 0;
    hitAndWait();
    ASSERT_TRUE(node("screen_10/continueMenu/pony")->visible());
    ASSERT_TRUE(node("screen_10/continueMenu/ring")->visible());
    // big enough to notice: wider than the play button it rings, a fifth of the screen
    auto ring = node("screen_10/continueMenu/ring")->bounds();
    EXPECT_GT(ring.w, node("screen_10/continueMenu/unpause")->bounds().w + 60);
    EXPECT_GE(ring.w, 1280 / 5);
    int last = frame("screen_10/continueMenu/ring");
    EXPECT_LE(last, 3);
    const int total = dynamic_cast<stage::Clip*>(node("screen_10/continueMenu/ring"))->totalFrames();
    // the ring never goes back, and is half full half way
    for (int t = 0; t < 75; ++t) {
        ticks(1);
        int f = frame("screen_10/continueMenu/ring");
        EXPECT_GE(f, last);
        last = f;
    }
    EXPECT_NEAR(last, total / 2, 3);
    ticks(70);
    EXPECT_GE(frame("screen_10/continueMenu/ring"), total - 3);
    EXPECT_FALSE(run()->ended());
    ticks(10);
    EXPECT_TRUE(run()->ended());
    // a new hit of the next run starts on an empty ring: seen through a fresh run here
    openRun();
    stopSpawning();
    hitAndWait();
    EXPECT_LE(frame("screen_10/continueMenu/ring"), 3);
}

TEST_F(RunnerTest, TheRingStandsStillWhileTheCountdownDoes) {
    openRun();
    stopSpawning();
    hitAndWait();
    ticks(30);
    int f = frame("screen_10/continueMenu/ring");
    tap(node("screen_10/continueMenu/unpause"));  // the free continue: the countdown stops
    ticks(10);
    EXPECT_EQ(frame("screen_10/continueMenu/ring"), f);
}


// --- the results ---------------------------------------------------------------------------------

class RunnerResultsTest : public RunnerTest {
protected:
    /// A run of map 1 frozen at `steps` ticks of distance with this haul, ended from the pause
    /// panel; the results are up once the fade is through (70 ticks).
    void endWith(int steps, int apples, int gold, int diamonds, double bestBefore) {
        openRun(1);
        stopSpawning();
        run()->setPause();
        for (int i = int(std::lround(run()->distance / 0.2)); i < steps; ++i) run()->update();
        for (auto* i : run()->items()) run()->removeChild(i);
        run()->objectCountArray[1] = apples;
        run()->objectCountArray[3] = gold;
        run()->objectCountArray[4] = diamonds;
        Data::BEST_DISTANCE = bestBefore;
        Data::TOTAL_MONEY = 1000;
        tap(node("screen_10/pauseMenu/back"));
        ticks(70);
        ASSERT_TRUE(node("screen_10/endMenu")->visible());
    }
    int pictures() {
        int n = 0;
        for (const auto& c : node("screen_10/endMenu/panel/haul")->children())
            n += c->name().rfind("haul_", 0) == 0 && c->name().find("_flying") == std::string::npos &&
                 c->name() != "haul_distance";
        return n;
    }
    stage::Node* panel(const std::string& n) { return node("screen_10/endMenu/panel/" + n); }
};

TEST_F(RunnerResultsTest, NothingOfTheRunPeeksOutBehindTheResults) {
    endWith(300, 2, 1, 0, 0);
    for (const char* n : {"distanceText", "lives", "fuel", "jumpButton", "flyButton", "pauseButton", "simpleItemMC",
                          "specialItemMC"}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(node(std::string("screen_10/") + n)->visible());
    }
}

// The haul as pictures, flying one after another into the big total, each with a tink; the
// total ends exact; the purse counts up once the haul is in.
TEST_F(RunnerResultsTest, TheHaulFliesIntoTheTotalOneAfterAnother) {
    endWith(500, 3, 2, 1, 1000);  // 100 m: 100 coins of distance, 3 apples, 2 gold (50), 1 diamond
    const int total = 100 + 3 + 50;
    EXPECT_EQ(Data::TOTAL_MONEY, 1000 + total);  // paid at once
    EXPECT_EQ(text("screen_10/endMenu/panel/total"), std::to_string(total));
    EXPECT_EQ(pictures(), 6);
    audio->takePlays();
    std::vector<int> tinks;  // the ticks each tink came on
    int shown = 0;
    std::string purse = text("coins_mc/money_text");
    bool purseMovedEarly = false, cheered = false;
    for (int t = 0; t < 200; ++t) {
        ticks(1);
        for (auto& p : audio->takePlays())
            if (p.name == "CountSound") tinks.push_back(t);
        int now = std::stoi(text("screen_10/endMenu/panel/total1"));
        EXPECT_GE(now, shown);
        shown = now;
        if (int(tinks.size()) < 7 && text("coins_mc/money_text") != purse) purseMovedEarly = true;
        if (frame("screen_10/endMenu/panel/wellDone") > 1) {
            EXPECT_EQ(tinks.size(), 7u) << "the cheer comes after the last picture";
            cheered = true;
        }
    }
    // the distance's coin, then six pictures: one tink each, each on its own tick
    ASSERT_EQ(tinks.size(), 7u);
    for (std::size_t i = 1; i < tinks.size(); ++i) EXPECT_GE(tinks[i] - tinks[i - 1], 4);
    EXPECT_EQ(shown, total);
    EXPECT_FALSE(purseMovedEarly);
    EXPECT_EQ(text("coins_mc/money_text"), std::to_string(1000 + total));
    EXPECT_TRUE(cheered) << "and the pony cheers once the haul is in";
    // the pictures stay in their row: what was gathered is still there to see
    EXPECT_EQ(pictures(), 6);
    for (const auto& c : panel("haul")->children())
        if (c->name().find("_flying") == std::string::npos && c->name() != "haul_distance") {
            EXPECT_TRUE(c->visible());
        }
}

TEST_F(RunnerResultsTest, ABigHaulShowsAFewPicturesAndStillCountsEveryCoin) {
    endWith(250, 40, 9, 7, 1000);
    EXPECT_EQ(pictures(), 8 + 5 + 3);
    const int total = 50 + 40 + 9 * 25;
    ticks(300);
    EXPECT_EQ(text("screen_10/endMenu/panel/total1"), std::to_string(total));
    // every picture inside the panel
    auto box = node("screen_10/endMenu/panel")->bounds();
    for (const auto& c : panel("haul")->children())
        if (c->visible()) {
            auto b = c->bounds();
            EXPECT_GE(b.x, box.x);
            EXPECT_LE(b.right(), box.right());
        }
}

// The trail: the pony as far along as it ran of the best run, the flag at the best; a new best
// brings the pony to the flag with a burst of stars.
TEST_F(RunnerResultsTest, ThePonyRunsAlongTheTrailToItsShareOfTheBestRun) {
    struct Case {
        int steps;
        double bestBefore;
        double share;
        bool cheer;
    } cases[] = {{500, 400, 0.25, false}, {500, 200, 0.5, false}, {500, 50, 1.0, true}, {500, 0, 1.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bestBefore);
        endWith(c.steps, 0, 0, 0, c.bestBefore);
        audio->takePlays();
        bool cheered = false;
        for (int t = 0; t < 150; ++t) {
            ticks(1);
            cheered |= frame("screen_10/endMenu/panel/bestCheer") > 1;
        }
        double start = Running::kTrailStart, length = Running::kTrailLength;
        EXPECT_NEAR(panel("trailPony")->x(), start + Running::kPonyReach * c.share, 1);
        EXPECT_NEAR(panel("bestFlag")->x(), start + length, 1);
        EXPECT_EQ(cheered, c.cheer);
        EXPECT_EQ(played(*audio, "Sparkle") > 0, c.cheer);
        // the walked part of the trail reaches the pony
        auto* walked = dynamic_cast<stage::Clip*>(panel("walked"));
        EXPECT_NEAR(double(walked->currentFrame() - 1) / (walked->totalFrames() - 1), c.share, 0.02);
        tap(panel("restart"));
        ticks(1);
    }
}

}  // namespace

// A diamond or a ticket picked up at the top of its count leaves the count there: the status
// display never reads more than the game can keep.
TEST_F(RunnerTest, PickUpsAtTheTopOfACountLeaveItThere) {
    openRun();
    stopSpawning();
    Data::DIAMONDS = Data::kMaxCount;
    Data::LOTTERY_TICKETS = Data::kMaxCount;
    for (int kind : {4, 5}) {
        auto item = glimmer::services().library->createAs<glimmer::RunPickup>("RunPickup");
        ASSERT_NE(item, nullptr);
        item->setKind(kind);
        run()->addChild(item);
        stage::Event e;
        e.type = stage::Ev::Notice;
        e.target = item.get();
        run()->handlePickedUpItem(e);
    }
    EXPECT_EQ(Data::DIAMONDS, Data::kMaxCount);
    EXPECT_EQ(Data::LOTTERY_TICKETS, Data::kMaxCount);
    EXPECT_EQ(text("diamonds_mc/diamonds_text"), std::to_string(Data::kMaxCount));
}
