// The jump race through the real scenes on outer frame 21: what a race start wears down and keeps,
// when things on the track begin to act, the pickups' effects, the shield's reach, the pointer's
// pull on the speed, the goal and the finish, winning and losing, pause and taps.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "core/data.h"
#include "game_fixture.h"
#include "minigames/jump_race.h"

using glimmer::Data;
using glimmer::Session;
using glimmer::race::RacePickup;
using glimmer::race::JumpRace;
using glimmer::race::JumpRaceScreen;
using glimmer::race::RaceObstacle;
using glimmer::race::JumpRaceHud;

namespace {

// Counts the plays called `name` among those takePlays() hands over. `volume`, when given, ends up
// with the volume of the last match and is left as it was when nothing matches, so a caller can
// start it at a value no play could have.
int played(platform::HeadlessAudio& a, const std::string& name, double* volume = nullptr) {
    int n = 0;
    for (auto& p : a.takePlays())
        if (p.name == name) {
            ++n;
            if (volume) *volume = p.volume;
        }
    return n;
}

class RaceTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
    }
    /// Opens the race on a map, as the running map leaves it in currentLevel.
    void open(int level = 1) {
        Session::currentLevel = level;
        if (outer().currentFrame() == 21) {  // a new race each time: leave the last one first
            outer().gotoAndStop("view");
            ticks(1);
        }
        outer().gotoAndStop(21);
        ticks(1);
        ASSERT_NE(race(), nullptr);
        audio->takePlays();
    }
    JumpRaceScreen* race() { return dynamic_cast<JumpRaceScreen*>(node("screen_21")); }
    JumpRace& engine() { return *race()->engine(); }
    JumpRaceHud& hud() { return *race()->hud(); }
    stage::Node& pony() { return *JumpRace::pony.get(); }
    /// Holds the race still: nothing arrives on its own and the world does not move.
    void hold() {
        // what the kept counters brought on the race's first tick goes
        for (auto* o : engine().obstacles()) o->removeThis();
        for (auto* e : engine().pickups()) e->removeThis();
        JumpRace::obstacleDue = JumpRace::obstacleRoom = false;
        JumpRace::obstacleTicks = 0;
        JumpRace::obstacleGap = 1e9;
        JumpRace::pickupTicks = -100000;
        JumpRace::speed = 0;
    }
    /// A point on the race's open track, on screen (away from every button of the overlay).
    void tapTrack() {
        game->stage().pointerDown(1100, 650);
        game->stage().pointerUp(1100, 650);
        game->stage().flushInput();
    }
    double ponyMiddleX() { return pony().x() + 130; }
};

TEST_F(RaceTest, TheStartWearsThreeBarsDownWithoutSavingAndKeepsTheCounters) {
    struct Row {
        int before, after;
    };
    for (Row r : {Row{0, 0}, Row{1, 0}, Row{50, 49}, Row{100, 99}}) {
        SCOPED_TRACE(r.before);
        Data::STABLE_HEALTH = Data::CLEAN_HEALTH = Data::HORSESHOE_HEALTH = r.before;
        Data::FACIAL_HEALTH = Data::DOCTOR_HEALTH = 40;
        JumpRace::obstacleTicks = 123;
        JumpRace::pickupTicks = 17;
        JumpRace::obstacleGap = 456;
        open();
        EXPECT_EQ(Data::STABLE_HEALTH, r.after);
        EXPECT_EQ(Data::CLEAN_HEALTH, r.after);
        EXPECT_EQ(Data::HORSESHOE_HEALTH, r.after);
        EXPECT_EQ(Data::FACIAL_HEALTH, 40);
        EXPECT_EQ(Data::DOCTOR_HEALTH, 40);
        // one tick of the race has run on the kept counters
        EXPECT_EQ(JumpRace::obstacleTicks, 124);
        EXPECT_EQ(JumpRace::pickupTicks, 18);
        EXPECT_EQ(JumpRace::hearts, 5);
        EXPECT_EQ(JumpRaceHud::score, 0);
        EXPECT_EQ(text("screen_21/ui/scoreTxt"), "0m/600m");
        EXPECT_FALSE(node("screen_21/ui/gpsMc")->visible());
        EXPECT_FALSE(node("screen_21/ui/pausePanel")->visible());
        EXPECT_DOUBLE_EQ(race()->scaleX(), JumpRaceScreen::kScale);
    }
    // nothing of the start is saved: a new program start finds the bars as they were saved
    Data::STABLE_HEALTH = 50;
    Data::saveData();
    open();
    EXPECT_EQ(Data::STABLE_HEALTH, 49);
    Data::flushSaves();
    boot();
    EXPECT_EQ(Data::STABLE_HEALTH, 50);
}

TEST_F(RaceTest, TheActivityMapsButton18OpensTheRace) {
    outer().gotoAndStop("LS");
    ticks(5);
    stage::Node* b = node("screen_3/map/b_18");
    ASSERT_NE(b, nullptr);
    // The button may lie off screen on the sliding map: the click goes to it directly.
    stage::Event e;
    // The event is built by hand with its target set, which bypasses the hit test that a real tap
    // has to pass.
    e.type = stage::Ev::Click;
    e.target = b;
    b->dispatch(e);
    ticks(1);
    EXPECT_EQ(outer().currentFrame(), 21);
    EXPECT_NE(race(), nullptr);
}

TEST_F(RaceTest, ThingsOnTheTrackActOnlyOnceTheScoreIsAbove70) {
    struct Row {
        int score;
        bool acts;
    };
    for (Row r : {Row{70, false}, Row{71, true}}) {
        SCOPED_TRACE(r.score);
        open();
        hold();
        Data::TOTAL_MONEY = 100;
        JumpRaceHud::score = r.score;
        JumpRace::speed = 0;
        engine().placeObstacle(1, ponyMiddleX(), 450);
        engine().placePickup(RacePickup::Flower, ponyMiddleX(), 400);
        ticks(1);
        EXPECT_EQ(JumpRace::ponyDown, r.acts);
        EXPECT_EQ(Data::TOTAL_MONEY, r.acts ? 101 : 100);
        EXPECT_EQ(engine().pickups().size(), r.acts ? 0u : 1u);
        ticks(1);
        EXPECT_EQ(JumpRace::hearts, r.acts ? 4 : 5);
        EXPECT_EQ(node("screen_21/ui/heart1")->visible(), !r.acts);
    }
}

TEST_F(RaceTest, EachExtraDoesItsOwnThing) {
    struct Row {
        int kind, level, hearts;
        int coins, flowers, heartsAfter;
        bool gps, shield;
    };
    // V is 1 on the first map, 5 on the fourth
    for (Row r : {Row{RacePickup::Flower, 1, 5, 1, 1, 5, false, false}, Row{RacePickup::BigFlower, 1, 5, 4, 1, 5, false, false},
                  Row{RacePickup::Flower, 4, 5, 5, 5, 5, false, false}, Row{RacePickup::BigFlower, 4, 5, 20, 5, 5, false, false},
                  Row{RacePickup::Heart, 1, 5, 0, 0, 5, false, false}, Row{RacePickup::Heart, 1, 3, 0, 0, 4, false, false},
                  Row{RacePickup::Gps, 1, 5, 0, 0, 5, true, false}, Row{RacePickup::Shield, 1, 5, 0, 0, 5, false, true}}) {
        SCOPED_TRACE(testing::Message() << "kind " << r.kind << " map " << r.level << " hearts " << r.hearts);
        open(r.level);
        hold();
        while (JumpRace::hearts > r.hearts) hud().loseHeart();
        std::map<int, bool> heartsShown;
        for (int n = 1; n <= 5; ++n) heartsShown[n] = hud().heart(n)->visible();
        Data::TOTAL_MONEY = 100;
        JumpRaceHud::score = 100;
        engine().placePickup(r.kind, ponyMiddleX(), 400);
        ticks(1);
        EXPECT_EQ(Data::TOTAL_MONEY, 100 + r.coins);
        EXPECT_EQ(JumpRaceHud::flowerScore, r.flowers);
        EXPECT_EQ(JumpRace::hearts, r.heartsAfter);
        EXPECT_EQ(JumpRace::gpsOn, r.gps);
        EXPECT_EQ(JumpRace::shielded, r.shield);
        EXPECT_FALSE(JumpRace::gameOver);
        EXPECT_EQ(frame("screen_21/ui/pickupHint"), r.kind);
        if (r.heartsAfter == r.hearts) {
            for (int n = 1; n <= 5; ++n) EXPECT_EQ(hud().heart(n)->visible(), heartsShown[n]) << "heart " << n;
        }
        ticks(12);
        EXPECT_NEAR(node("screen_21/ui/pickupHint")->scaleX(), 1, 0.01);
    }
}

TEST_F(RaceTest, TheShieldCoversTheTrackAndTheFirstObstacleAfterItAndGoesAtTheSecond) {
    open();
    hold();
    JumpRaceHud::score = 100;
    engine().placeObstacle(2, 1000, 450);  // already on the track when the shield comes
    engine().placePickup(RacePickup::Shield, ponyMiddleX(), 400);
    ticks(1);
    ASSERT_TRUE(JumpRace::shielded);
    ASSERT_EQ(JumpRace::shieldObstaclesLeft, 2);
    ticks(1);
    EXPECT_TRUE(engine().shieldShown());
    engine().obstacles().front()->setX(ponyMiddleX());
    ticks(2);
    EXPECT_FALSE(JumpRace::ponyDown) << "an obstacle on the track when the shield came";
    engine().addObstacle();  // the first placed after the pickup
    EXPECT_TRUE(JumpRace::shielded);
    engine().obstacles().back()->setX(ponyMiddleX());
    ticks(2);
    EXPECT_FALSE(JumpRace::ponyDown) << "the first obstacle placed after the shield";
    EXPECT_EQ(JumpRace::hearts, 5);
    engine().addObstacle();  // the second
    EXPECT_FALSE(JumpRace::shielded);
    ticks(1);
    EXPECT_FALSE(engine().shieldShown());
    engine().obstacles().back()->setX(ponyMiddleX());
    ticks(2);
    EXPECT_TRUE(JumpRace::ponyDown) << "the second obstacle placed after the shield";
    EXPECT_EQ(JumpRace::hearts, 4);
}

TEST_F(RaceTest, ThePointerAtRaceX500HoldsTheSpeedNear15OnceItReaches10) {
    open();
    JumpRace::obstacleGap = 1e9;  // no obstacle comes to stop the pony
    game->stage().pointerMove(625, 400);
    ticks(1);
    EXPECT_NEAR(engine().pointerX(), 500, 1e-9);
    int ticksTo10 = 0;
    while (JumpRace::speed < 10 && ticksTo10 < 200) {
        ticks(1);
        ++ticksTo10;
    }
    ASSERT_LT(ticksTo10, 200);
    ticks(1);  // the pull is reckoned before the speed moves
    EXPECT_NEAR(JumpRace::maxSpeed, 15, 1e-9);
    ticks(60);
    for (int i = 0; i < 40; ++i) {
        ticks(1);
        ASSERT_NEAR(JumpRace::speed, 15, 0.1 + 1e-9) << "tick " << i;
    }
    // the pony follows the pointer but stays left of 400
    EXPECT_LE(pony().x(), JumpRace::kRightmost);
    EXPECT_GE(pony().x(), JumpRace::kRightmost - JumpRace::kStep);
}

TEST_F(RaceTest, TheScoreStopsAtTheGoalThenNoObstacleComesButExtrasDo) {
    for (int level : {1, 6}) {
        SCOPED_TRACE(level);
        open(level);
        hold();
        JumpRaceHud::score = 590;
        JumpRace::speed = 15;
        ticks(6);
        EXPECT_EQ(JumpRaceHud::score, 600);
        EXPECT_EQ(text("screen_21/ui/scoreTxt"), "600m/600m");
        EXPECT_TRUE(Session::showEndMc);
        ticks(1);
        // the finish came, once, from the end and not from the draw
        auto ex = engine().pickups();
        ASSERT_EQ(ex.size(), 1u);
        EXPECT_EQ(ex[0]->currentFrame(), RacePickup::Finish);
        EXPECT_DOUBLE_EQ(ex[0]->y(), 340);
        JumpRace::obstacleTicks = JumpRace::obstacleEveryTicks;
        JumpRace::obstacleGap = 0;
        JumpRace::pickupTicks = JumpRace::pickupEveryTicks;
        ticks(1);
        EXPECT_TRUE(JumpRace::obstacleDue && JumpRace::obstacleRoom);
        EXPECT_TRUE(engine().obstacles().empty());
        EXPECT_EQ(engine().pickups().size(), 2u);
        EXPECT_EQ(JumpRaceHud::score, 600);
    }
}

TEST_F(RaceTest, ExtrasAreFlowersFourteenTimesInEighteenAndNeverTheFinish) {
    open();
    hold();
    std::map<int, int> kinds;
    for (int i = 0; i < 1800; ++i) engine().addPickup();
    for (auto* e : engine().pickups()) {
        ++kinds[e->currentFrame()];
        EXPECT_GE(e->x(), 1101);
        EXPECT_LE(e->x(), 1200);
    }
    EXPECT_EQ(kinds.count(RacePickup::Finish), 0u);
    for (int k = 1; k <= 5; ++k) EXPECT_GT(kinds[k], 0) << k;
    EXPECT_GT(kinds[RacePickup::Flower], 1800 * 12 / 18);
    EXPECT_LT(kinds[RacePickup::Flower], 1800 * 16 / 18);
}

TEST_F(RaceTest, WinningWithThreeHeartsAddsSixtyCoinsAndTheNextButtonSaves) {
    open();
    hold();
    hud().loseHeart();
    hud().loseHeart();
    Data::TOTAL_MONEY = 500;
    JumpRaceHud::score = 600;
    engine().placePickup(RacePickup::Finish, ponyMiddleX(), 340);
    ticks(1);
    ASSERT_TRUE(JumpRace::gameOver);
    EXPECT_EQ(Data::TOTAL_MONEY, 560);
    EXPECT_EQ(JumpRaceHud::bonusScore, 60);
    EXPECT_EQ(text("screen_21/ui/winPanel/bonusScoreTxt"), "Bonus: 3 x 20");
    EXPECT_EQ(text("screen_21/ui/coinsDisplay/money_text"), "560");
    EXPECT_TRUE(engine().pickups().empty());
    ticks(20);
    EXPECT_NEAR(node("screen_21/ui/winPanel")->y(), JumpRaceHud::kWinY, 1e-6);
    // the race is over: taps on the track do nothing
    tapTrack();
    EXPECT_FALSE(JumpRace::jumpUp);
    tap(node("screen_21/ui/winPanel/next"));
    ticks(1);
    EXPECT_EQ(outer().currentFrameLabel(), "LSRUN");
    Data::flushSaves();
    Data::TOTAL_MONEY = 0;
    boot();
    EXPECT_EQ(Data::TOTAL_MONEY, 560);
}

TEST_F(RaceTest, LosingTheLastHeartEndsTheRaceWithoutSavingAndNextOpensTheRunningMap) {
    for (bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "next tapped" : "program restarted");
        Data::TOTAL_MONEY = 300;
        Data::saveData();
        open();
        hold();
        JumpRaceHud::score = 200;
        while (JumpRace::hearts > 1) hud().loseHeart();
        engine().placePickup(RacePickup::Flower, ponyMiddleX(), 400);  // a coin before the crash
        engine().placeObstacle(3, ponyMiddleX(), 450);
        ticks(2);
        EXPECT_TRUE(JumpRace::gameOver);
        EXPECT_EQ(JumpRace::hearts, 0);
        EXPECT_FALSE(engine().restartPending());
        ticks(20);
        EXPECT_NEAR(node("screen_21/ui/losePanel")->y(), JumpRaceHud::kLoseY, 1e-6);
        EXPECT_EQ(text("screen_21/ui/losePanel/distanceTxt"), "200m");
        EXPECT_EQ(Data::TOTAL_MONEY, 301);
        if (leave) {
            tap(node("screen_21/ui/losePanel/next"));
            ticks(1);
            EXPECT_EQ(outer().currentFrameLabel(), "LSRUN");
        } else {
            Data::flushSaves();
            boot();
            toTitle();
            EXPECT_EQ(Data::TOTAL_MONEY, 300) << "the race saved on losing";
        }
    }
}

TEST_F(RaceTest, AJumpRisesHangsAndFallsAndOneTapIsOneJump) {
    open();
    hold();
    tapTrack();
    ASSERT_TRUE(JumpRace::jumpUp);
    EXPECT_EQ(frame("screen_21/engine/pony"), 2);
    EXPECT_FALSE(engine().listening());
    ticks(20);
    EXPECT_NEAR(pony().y(), JumpRace::kGround - 180, 1e-9);
    EXPECT_TRUE(engine().stayingUp());
    tapTrack();  // in the air: not heard
    ticks(10);
    EXPECT_TRUE(JumpRace::jumpDown && JumpRace::fall);
    ticks(20);
    EXPECT_NEAR(pony().y(), JumpRace::kGround, 1e-9);
    EXPECT_FALSE(JumpRace::jumpUp || JumpRace::jumpDown || JumpRace::fall);
    EXPECT_EQ(frame("screen_21/engine/pony"), 1);
    EXPECT_TRUE(engine().listening());
    ticks(5);
    EXPECT_NEAR(pony().y(), JumpRace::kGround, 1e-9) << "the tap in the air left no jump behind";
}

TEST_F(RaceTest, PauseAndTheOverlayButtonsNeverJump) {
    open();
    hold();
    tap(node("screen_21/ui/pauseButton"));
    EXPECT_TRUE(JumpRace::gamePaused);
    EXPECT_TRUE(node("screen_21/ui/pausePanel")->visible());
    EXPECT_FALSE(JumpRace::jumpUp);
    tapTrack();
    ticks(3);
    EXPECT_FALSE(JumpRace::jumpUp) << "a tap while paused";
    double x = pony().x();
    ticks(10);
    EXPECT_DOUBLE_EQ(pony().x(), x) << "nothing moves while paused";
    tap(node("screen_21/ui/pausePanel/resume"));
    EXPECT_FALSE(JumpRace::gamePaused);
    ticks(5);
    EXPECT_FALSE(JumpRace::jumpUp) << "resuming does not jump by itself";
    EXPECT_NEAR(pony().y(), JumpRace::kGround, 1e-9);
    tapTrack();
    EXPECT_TRUE(JumpRace::jumpUp) << "able to jump at once after resuming";
}

TEST_F(RaceTest, TheGallopComesToRestOnItsFirstFrameWhilePausedAndGoesOnAfter) {
    open();
    hold();
    ticks(5);
    auto* gallop = dynamic_cast<stage::Clip*>(node("screen_21/engine/pony/run_mc_1"));
    ASSERT_NE(gallop, nullptr);
    ASSERT_TRUE(gallop->isPlaying());
    tap(node("screen_21/ui/pauseButton"));
    ticks(gallop->totalFrames() + 2);
    EXPECT_FALSE(gallop->isPlaying());
    EXPECT_EQ(gallop->currentFrame(), 1);
    ticks(5);
    EXPECT_EQ(gallop->currentFrame(), 1);
    tap(node("screen_21/ui/pausePanel/resume"));
    ticks(3);
    EXPECT_TRUE(gallop->isPlaying());
    EXPECT_NE(gallop->currentFrame(), 1);
}

TEST_F(RaceTest, ACrashRestartDueDuringAPauseLetsNoTapJump) {
    open();
    hold();
    JumpRaceHud::score = 100;
    engine().placeObstacle(4, ponyMiddleX(), 450);
    ticks(2);
    ASSERT_TRUE(JumpRace::ponyDown);
    ASSERT_TRUE(engine().restartPending());
    tap(node("screen_21/ui/pauseButton"));
    ticks(60);  // the restart falls due while paused
    tapTrack();
    ticks(1);
    EXPECT_FALSE(JumpRace::jumpUp);
    tap(node("screen_21/ui/pausePanel/resume"));
    ticks(1);
    EXPECT_FALSE(JumpRace::ponyDown);
    EXPECT_FALSE(JumpRace::jumpUp);
    tapTrack();
    EXPECT_TRUE(JumpRace::jumpUp);
}

TEST_F(RaceTest, ThePauseLeaveSavesAndOpensTheRunningMap) {
    open();
    Data::TOTAL_MONEY = 777;
    tap(node("screen_21/ui/pauseButton"));
    tap(node("screen_21/ui/pausePanel/leaveButton"));
    ticks(1);
    EXPECT_EQ(outer().currentFrameLabel(), "LSRUN");
    Data::flushSaves();
    Data::TOTAL_MONEY = 0;
    boot();
    EXPECT_EQ(Data::TOTAL_MONEY, 777);
}

TEST_F(RaceTest, FlowersRingTheBellAtTheEffectsVolumeAndTheSoundSwitchSilencesIt) {
    struct Row {
        double effects;
        bool quiet;
        int plays;
        double volume;
    };
    for (Row r : {Row{1, false, 1, 1}, Row{0, false, 1, 0}, Row{1, true, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "effects " << r.effects << " quiet " << r.quiet);
        open();
        hold();
        Data::effectsVolume = r.effects;
        Session::effectsVolMultiplier = 1;
        Data::quietMode = r.quiet;
        JumpRaceHud::score = 100;
        engine().placePickup(RacePickup::Flower, ponyMiddleX(), 400);
        ticks(1);
        double volume = -1;
        EXPECT_EQ(played(*audio, "Bell", &volume), r.plays);
        if (r.plays) {
            EXPECT_DOUBLE_EQ(volume, r.volume);
        }
        Data::quietMode = false;
        Data::effectsVolume = 1;
    }
}

TEST_F(RaceTest, TheGpsCountsDownToTheNextObstacleAndGoesOffOnceItPasses) {
    open();
    hold();
    JumpRaceHud::score = 100;
    engine().placePickup(RacePickup::Gps, ponyMiddleX(), 400);
    ticks(1);
    ASSERT_TRUE(JumpRace::gpsOn);
    ticks(1);
    EXPECT_TRUE(node("screen_21/ui/gpsMc")->visible());
    EXPECT_EQ(text("screen_21/ui/gpsMc/distanceTxt"), "") << "no obstacle ahead yet";
    engine().placeObstacle(1, 1000.5, 450);
    ticks(1);
    EXPECT_EQ(text("screen_21/ui/gpsMc/distanceTxt"), "200");
    engine().obstacles().back()->setX(790);
    ticks(1);
    EXPECT_FALSE(JumpRace::gpsOn);
    EXPECT_FALSE(node("screen_21/ui/gpsMc")->visible());
    EXPECT_EQ(text("screen_21/ui/gpsMc/distanceTxt"), "");
}

TEST_F(RaceTest, TheFramesStatusDisplayHidesDuringTheRaceAndComesBackAfter) {
    outer().gotoAndStop("view");
    ticks(2);
    // Checked first, since finding the display hidden during the race would prove nothing if it
    // had been hidden before.
    ASSERT_TRUE(node("coins_mc")->visible());
    open();
    EXPECT_FALSE(node("coins_mc")->visible()) << "the race shows its own coins";
    EXPECT_FALSE(node("stable_mc")->visible());
    outer().gotoAndStop("view");
    ticks(2);
    EXPECT_TRUE(node("coins_mc")->visible());
    EXPECT_TRUE(node("stable_mc")->visible());
}

TEST_F(RaceTest, EveryObstacleAndExtraIsTheSizeItLooks) {
    // A thing whose box reached far beyond its picture would be met, or pass, where no child sees it.
    open();
    hold();
    struct Row {
        bool obstacle;
        int kind;
        double maxW, maxH;
    };
    for (Row r : {Row{true, 1, 180, 130}, Row{true, 2, 180, 130}, Row{true, 3, 180, 130}, Row{true, 4, 180, 130},
                  Row{false, 1, 120, 120}, Row{false, 2, 120, 120}, Row{false, 3, 120, 120}, Row{false, 4, 120, 120},
                  Row{false, 5, 120, 120}, Row{false, 6, 300, 380}}) {
        SCOPED_TRACE(testing::Message() << (r.obstacle ? "obstacle " : "extra ") << r.kind);
        stage::Node* n = r.obstacle ? static_cast<stage::Node*>(engine().placeObstacle(r.kind, 600, 450))
                                    : engine().placePickup(r.kind, 600, 400);
        ASSERT_NE(n, nullptr);
        stage::Rect b = n->bounds();
        EXPECT_GT(b.w, 20);
        EXPECT_LT(b.w / JumpRaceScreen::kScale, r.maxW);
        EXPECT_LT(b.h / JumpRaceScreen::kScale, r.maxH);
        if (r.obstacle) {
            // standing on the ground line (race y 560)
            EXPECT_NEAR((b.y + b.h) / JumpRaceScreen::kScale, 560, 12);
        }
    }
}

TEST_F(RaceTest, TheSpeedBarFollowsTheSpeed) {
    open();
    hold();
    stage::Node* mask = node("screen_21/ui/speedMc/bar/speedMask");
    ASSERT_NE(mask, nullptr);
    struct Row {
        double speed, x;
    };
    for (Row r : {Row{0, -68}, Row{12.5, -34}, Row{25, 0}}) {
        JumpRace::gamePaused = true;  // the bar follows also while paused
        JumpRace::speed = r.speed;
        ticks(1);
        EXPECT_NEAR(mask->x(), r.x, 1e-9) << r.speed;
    }
}

}  // namespace

namespace {

// What the pointer asks for shows: the further right it stands, the more wind streams behind the
// pony and the more the speed bar glows; to the left, none.
TEST_F(RaceTest, ThePullOfThePointerShowsAsWindBehindThePonyAndAGlowOnTheSpeedBar) {
    open();
    hold();
    stage::Node* wind = node("screen_21/race/windLines");
    if (!wind) wind = engine().getChildByName("windLines");
    stage::Node* glow = node("screen_21/ui/speedMc/glow");
    ASSERT_NE(wind, nullptr);
    ASSERT_NE(glow, nullptr);
    struct Row {
        double stageX;   // where the pointer stands
        double atLeast, atMost;
    } rows[] = {{1250, 0.9, 1.0}, {625, 0.4, 0.7}, {20, 0.0, 0.05}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stageX);
        game->stage().pointerMove(r.stageX, 400);
        ticks(40);
        EXPECT_GE(wind->alpha(), r.atLeast);
        EXPECT_LE(wind->alpha(), r.atMost);
        EXPECT_DOUBLE_EQ(glow->alpha(), wind->alpha()) << "the bar glows as the wind blows";
        EXPECT_LT(wind->x(), ponyMiddleX()) << "the wind streams behind the pony";
    }
    // A bigger bar than before, whole on the stage.
    stage::Rect bar = node("screen_21/ui/speedMc")->bounds();
    EXPECT_GE(bar.w, 280);
    EXPECT_LE(bar.right(), 1280) << bar.x << " " << bar.w;
    EXPECT_LE(bar.bottom(), 800) << bar.y << " " << bar.h;
}

}  // namespace
