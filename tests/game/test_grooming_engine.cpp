// The step engine on a small activity of our own: drag, rub and click steps, the held tool and
// its cursor, step rewards and the transition, and the activity's leave and skip panels.
#include <cmath>
#include "test_grooming_fixture.h"

using glimmer::Data;
using glimmer::Session;

// The pointer goes down once and is not released, so all three items travel on one press. Item 2
// ends in target 2, item 1 in target 3 and item 3 in target 1: the pairing is free, and the ten
// coins come with the third drop.
TEST_F(GroomingTest, OnePressCarriesThreeItemsAndTheStepPaysOnceThenFades) {
    int coins = Data::TOTAL_MONEY;
    down(200, 500);
    EXPECT_TRUE(at("cursor")->visible());
    EXPECT_TRUE(game->stage().systemPointerHidden());
    EXPECT_FALSE(fx->hint->visible());
    // Items 1 and 2 are both within reach at (420, 400): the higher index attaches.
    move(420, 400);
    ASSERT_EQ(fx->selectedMove.get(), at("move_1_2"));
    EXPECT_FALSE(at("item_holder")->visible());
    // A filled target does not take the item; a free one does, whatever its index.
    move(600, 600);
    EXPECT_EQ(clipAt("drop_1_2")->currentFrame(), 2);
    move(400, 400);
    ASSERT_EQ(fx->selectedMove.get(), at("move_1_1"));
    move(600, 600);
    EXPECT_EQ(fx->selectedMove.get(), at("move_1_1")) << "the filled target refused it";
    move(800, 600);
    EXPECT_EQ(clipAt("drop_1_3")->currentFrame(), 2);
    EXPECT_FALSE(at("move_1_1")->visible());
    // A placed item is parked at y 1500 as well as hidden, which keeps it out of reach of the
    // pointer's later moves.
    EXPECT_EQ(at("move_1_1")->y(), 1500);
    EXPECT_EQ(Data::TOTAL_MONEY, coins);
    // Item 3 attaches on this move, and the next one drops it in the last free target, which ends
    // the step.
    move(800, 400);
    move(400, 600);
    EXPECT_EQ(clipAt("drop_1_1")->currentFrame(), 2);
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 10);
    EXPECT_EQ(fx->currentMoveNr, 2);
    EXPECT_FALSE(fx->currentTool);
    EXPECT_FALSE(at("cursor")->visible());
    EXPECT_FALSE(game->stage().systemPointerHidden());
    EXPECT_TRUE(at("item_holder")->visible());
    stage::Node* cover = node("fadeCover");
    // This makes 57 ticks at 30 a second, just short of the 2 s wait; the 6 ticks further down
    // bring it to 63 and so cross the limit at 60.
    seconds(1.9);
    EXPECT_FALSE(cover->visible());
    seconds(0.2);  // 2 s after the coins: shown at opacity 0, fading in a second later
    EXPECT_TRUE(cover->visible());
    EXPECT_EQ(cover->alpha(), 0);
    seconds(1.0 + 0.5);  // the fade in ended: the next step is set up under the overlay
    EXPECT_EQ(fx->currentFrame(), 2);
    EXPECT_EQ(fx->currentTool.get(), at("alphaTool_2"));
    seconds(0.6);
    EXPECT_FALSE(cover->visible());
    EXPECT_EQ(cover->alpha(), 0);
    // Read again once the transition is over: neither the fade nor the setting up of step 2 pays a
    // second time.
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 10);
}

TEST_F(GroomingTest, ReleaseSendsToolAndItemHomeAndAQuickPressKeepsTheItem) {
    down(200, 500);
    // Item 1 attaches here. At (420, 400) item 2 would be in reach as well and would win by its
    // higher index.
    move(380, 400);
    ASSERT_EQ(fx->selectedMove.get(), at("move_1_1"));
    move(500, 300);
    up(500, 300);
    EXPECT_TRUE(fx->hint->visible());
    EXPECT_FALSE(at("cursor")->visible());
    // The return is over within these 9 ticks, and tool and item then stand exactly on their home
    // positions, hence the comparisons without a tolerance.
    seconds(0.3);
    EXPECT_DOUBLE_EQ(at("tool_1")->x(), 200);
    EXPECT_DOUBLE_EQ(at("tool_1")->y(), 500);
    EXPECT_DOUBLE_EQ(at("move_1_1")->x(), 400);
    EXPECT_DOUBLE_EQ(at("move_1_1")->y(), 400);
    EXPECT_FALSE(fx->selectedMove) << "the return's end lets the item go";

    // Caught again while flying home: the item stays attached and follows.
    down(200, 500);
    move(380, 400);
    move(500, 300);
    up(500, 300);
    // With the tick inside up() this is four ticks into the flight, before the return's end can
    // let the item go.
    ticks(3);
    stage::Point caught{at("tool_1")->x(), at("tool_1")->y()};
    down(caught.x, caught.y);
    // Ten more ticks outlast the whole return, so an x that has not changed shows that the press
    // cancelled the flight and did not merely delay it.
    ticks(10);
    EXPECT_EQ(fx->selectedMove.get(), at("move_1_1"));
    EXPECT_DOUBLE_EQ(at("tool_1")->x(), caught.x) << "the press stopped the return where it was";
    move(700, 500);
    EXPECT_DOUBLE_EQ(at("move_1_1")->x(), 700);
    EXPECT_DOUBLE_EQ(at("move_1_1")->y(), 500);
}

// The two moves are one pixel apart to fix the limit: y 174 is inside the band, y 175 is already
// out of it. The press is held throughout, so hiding does not release the tool.
TEST_F(GroomingTest, TheTopBandHidesTheHeldToolAndCursorUntilTheyComeBack) {
    down(200, 500);
    move(300, 174);
    EXPECT_FALSE(at("tool_1")->visible());
    EXPECT_FALSE(at("cursor")->visible());
    move(300, 175);
    EXPECT_TRUE(at("tool_1")->visible());
    EXPECT_TRUE(at("cursor")->visible());
    // The rule wins over any other show or hide on the next tick.
    at("tool_1")->setVisible(false);
    // The rule is applied once per tick, so the tool stays hidden by the call above until this
    // tick has run.
    ticks(1);
    EXPECT_TRUE(at("tool_1")->visible());
}

TEST_F(GroomingTest, RubRevealsItemsByTheDistanceRubbedOverTheirShape) {
    startOn(2);
    // Counts the items still to be revealed: 2 here, and 1 once showItem_1 is whole.
    ASSERT_EQ(fx->totalIteration, 2);
    ASSERT_EQ(at("showItem_1")->alpha(), 0);
    int coins = Data::TOTAL_MONEY;
    // 0.05 for every 10 px the finger travels over an item (showItem_1 covers 300..500 square).
    for (double start : {0.0, 0.85}) {
        SCOPED_TRACE(start);
        // The two passes test different things. From 0 the way in and two more rubs stay under
        // 0.9, so the rate can be measured; from 0.85 the way in alone adds about 0.31, passes 0.9
        // and snaps the item to 1.
        at("showItem_1")->setAlpha(start);
        at("hideItem_1")->setAlpha(1 - start);
        down(200, 650);
        move(600, 650);  // over nothing
        EXPECT_EQ(at("showItem_1")->alpha(), start);
        move(450, 450);  // the way in: its last quarter lies over it
        EXPECT_EQ(clipAt("alphaTool_2")->currentFrame(), 2);
        if (start == 0) {
            double in = at("showItem_1")->alpha();
            // From (600, 650) to (450, 450) is 150 across and 200 up, 250 px in all. The pointer
            // passes y 500 after three quarters of it, leaving 62.5 px over the square, about
            // 0.31. The tolerance of 0.02 equals 4 px of rubbing.
            EXPECT_NEAR(in, 0.05 * 62.5 / 10, 0.02);  // a quarter of the 250 px way
            move(460, 450);
            EXPECT_NEAR(at("showItem_1")->alpha(), in + 0.05, 1e-9) << "10 px over it";
            move(420, 450);
            // A long move counts by its length and not as one step: 40 px add 0.2 to the 0.05
            // before. hideItem_1 stays the complement of showItem_1 all the while.
            EXPECT_NEAR(at("showItem_1")->alpha(), in + 0.25, 1e-9) << "40 px more in one move";
            EXPECT_NEAR(at("hideItem_1")->alpha(), 1 - (in + 0.25), 1e-9);
        } else {
            EXPECT_EQ(at("showItem_1")->alpha(), 1.0) << "past 0.9: shown whole";
        }
        up(450, 450);
        // The next pass presses at (200, 650) again, so the tool has to be back there first.
        ticks(30);  // the tool back home
    }
    EXPECT_EQ(at("showItem_1")->alpha(), 1.0) << "exactly 1";
    EXPECT_EQ(at("hideItem_1")->alpha(), 0.0) << "exactly 0";
    EXPECT_EQ(fx->totalIteration, 1);
    // A revealed item no longer takes rubbing; the second (700..900) needs 180 px rubbed over it.
    down(200, 650);
    move(800, 650);
    move(800, 400);  // 100 px of the way lie over it: 0.5
    // Seven moves of 10 px add 0.35 to the 0.5, giving 0.85, still short of the limit. The eighth,
    // below, reaches 0.9, which makes the item whole and, as it is the last one, pays the step.
    for (int i = 0; i < 7; ++i) move(i % 2 ? 800 : 810, 400);
    EXPECT_EQ(Data::TOTAL_MONEY, coins);
    EXPECT_LT(at("showItem_2")->alpha(), 0.9);
    move(800, 400);
    EXPECT_EQ(at("showItem_2")->alpha(), 1.0);
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 10);
    EXPECT_FALSE(fx->currentTool);
    EXPECT_FALSE(at("alphaTool_2")->visible());
}

TEST_F(GroomingTest, AClickToolFallsAwayAndCompletesOnce) {
    startOn(3);
    int coins = Data::TOTAL_MONEY;
    double y0 = at("clickTool_3")->y();
    tap(at("clickTool_3"));
    ticks(3);
    // The second tap lands three ticks after the first, while the tool is still falling; it must
    // neither restart the fall nor pay again.
    tap(at("clickTool_3"));
    EXPECT_FALSE(fx->hint->visible());
    seconds(0.5);
    EXPECT_DOUBLE_EQ(at("clickTool_3")->y(), y0 + 1000);
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 10);
    // Long enough for a late second payment or a second transition to show up: the activity must
    // be on frame 4 with one step completed.
    seconds(4);
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 10);
    EXPECT_EQ(fx->completedSteps(), 1);
    EXPECT_EQ(fx->currentFrame(), 4);
}

TEST_F(GroomingTest, TheDoneStepPaysADiamondAtOnceAndTheHorseNeighsHalfASecondLater) {
    double diamonds = Data::DIAMONDS;
    // Empties the log of sounds played so far, so that the checks below see just this step's
    // sounds.
    audio->takePlays();
    startOn(6);
    EXPECT_EQ(Data::DIAMONDS, diamonds + 1);
    EXPECT_EQ(text("diamonds_mc/diamonds_text"), std::to_string(int(diamonds + 1)));
    // Each call takes the plays logged since the previous one, so the second check cannot be met
    // by an older neigh.
    auto has = [&](const char* name) {
        for (auto& p : audio->takePlays())
            if (p.name == name) return true;
        return false;
    };
    seconds(0.4);
    EXPECT_FALSE(has("HorseSound"));
    seconds(0.2);
    EXPECT_TRUE(has("HorseSound"));
    // With the bar already full, finishing the activity must leave it at 100 and not add beyond
    // that.
    Data::STABLE_HEALTH = 100;
    tap(at("done"));
    EXPECT_EQ(Data::STABLE_HEALTH, 100);
    EXPECT_EQ(outer().currentFrameLabel(), "view");
}

TEST_F(GroomingTest, LeavePanelGrowsShrinksAndAReopenReplacesTheClosing) {
    stage::Node* panel = at("leave_panel");
    EXPECT_FALSE(panel->visible());
    EXPECT_EQ(panel->scaleX(), 0);
    audio->takePlays();
    tap(at("back"));
    EXPECT_TRUE(panel->visible());
    ticks(5);
    EXPECT_GT(panel->scaleX(), 0);
    seconds(0.3);
    EXPECT_DOUBLE_EQ(panel->scaleX(), 1);
    EXPECT_DOUBLE_EQ(panel->scaleY(), 1);
    tap(panel->getChildByName("no"));
    ticks(2);
    EXPECT_GT(panel->scaleX(), 1) << "back-in winds up before it shrinks";
    seconds(0.3);
    EXPECT_FALSE(panel->visible());
    EXPECT_DOUBLE_EQ(panel->scaleX(), 0);
    int sounds = 0;
    for (auto& p : audio->takePlays()) sounds += p.name == "PanelSound";
    // One sound for opening and one for closing.
    EXPECT_EQ(sounds, 2);
    // Back pressed while the panel closes: it ends open and the closing end never hides it.
    tap(at("back"));
    seconds(0.4);
    tap(panel->getChildByName("no"));
    // The closing is still running here, so the next press on back meets a panel that is half
    // shut.
    ticks(4);
    tap(at("back"));
    // Waits longer than a closing takes (0.3 s above). If its end were still pending, it would
    // hide the reopened panel within this time.
    seconds(0.5);
    EXPECT_TRUE(panel->visible());
    EXPECT_DOUBLE_EQ(panel->scaleX(), 1);
}

// Two ways out before the end are compared. Leaving by the panel keeps the coins of the step
// already done, and skipping only records a code in Session; in both cases the bar stays as it
// was.
TEST_F(GroomingTest, LeavingKeepsStepCoinsAndTheBarAndSkippingStoresTheOffer) {
    Session::firstTime = false;
    int bar = Data::STABLE_HEALTH;
    int coins = Data::TOTAL_MONEY;
    startOn(3);
    tap(at("clickTool_3"));
    seconds(0.6);
    tap(at("back"));
    seconds(0.4);
    tap(at("leave_panel")->getChildByName("yes"));
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 10);
    EXPECT_EQ(Data::STABLE_HEALTH, bar);
    // The skip offer stores the reward for later and neither saves nor changes the bar.
    outer().gotoAndStop(8);
    // The outer timeline went to "view" on leaving, so it is put back on frame 8 and a fresh
    // activity is laid over it.
    startOn(1);
    tap(at("skip"));
    EXPECT_TRUE(at("skip_panel")->visible());
    tap(at("skip_panel")->getChildByName("no"));
    EXPECT_FALSE(at("skip_panel")->visible());
    tap(at("skip"));
    tap(at("skip_panel")->getChildByName("yes"));
    EXPECT_TRUE(Session::skipStep);
    // The stored number is the activity's skipCode from the fixture's settings, not the step it
    // was skipped on, which is 1 here.
    EXPECT_EQ(Session::stepToSkip, 3);
    EXPECT_EQ(Data::STABLE_HEALTH, bar);
    EXPECT_EQ(outer().currentFrameLabel(), "view");
}

TEST(ActivityCompletion, EachSkipCodeFillsItsOwnFields) {
    struct Case {
        int code;
        // A pointer to the bar that the code should fill, so one loop can both preset and check
        // it.
        int* field;
    } cases[] = {{1, &Data::FACIAL_HEALTH}, {2, &Data::DOCTOR_HEALTH}, {3, &Data::STABLE_HEALTH},
                 {4, &Data::CLEAN_HEALTH}, {5, &Data::HORSESHOE_HEALTH}};
    for (auto c : cases) {
        Data::reset();
        // Starting values that differ from the expected results: doctorInstance has to drop from 4
        // to 1 for code 2 alone, and STABLE_CLEAN has to take over selectedColor, 3, for code 4
        // alone.
        Session::doctorInstance = 4;
        Session::selectedColor = 3;
        Data::STABLE_CLEAN = 0;
        *c.field = 100;  // already full: still exactly 100
        glimmer::applyCompletion(c.code);
        EXPECT_EQ(*c.field, 100) << c.code;
        EXPECT_EQ(Data::STABLE_CLEAN, c.code == 4 ? 3 : 0) << c.code;
        EXPECT_EQ(Session::doctorInstance, c.code == 2 ? 1 : 4) << c.code;
    }
    Data::reset();
    int before = Data::STABLE_HEALTH;
    // A code outside 1 to 5 leaves the stable bar alone.
    glimmer::applyCompletion(6);
    EXPECT_EQ(Data::STABLE_HEALTH, before);
}

namespace {
// A step kind of the test's own, on the clickTool_<n> nodes, that reports what the test says:
// what a new kind (a drop or a minigame tool) gets from the engine and owes it.
constexpr auto kReporting = glimmer::StepKind(16);

// Does nothing by itself: it notes which step and node it was given and counts its detaches. The
// test then plays the tool's part by calling the host.
struct ReportingTool : glimmer::StepTool {
    explicit ReportingTool(glimmer::StepHost& h) : StepTool(h, kReporting, "clickTool_") {}
    void begin(int step, stage::Clip& tool) override {
        began = step;
        node = &tool;
    }
    void detach() override { ++detached; }
    // Opens the inherited host_ to the test body, which reports pick-up, release and completion
    // through it.
    glimmer::StepHost& host() { return host_; }
    int began = 0, detached = 0;
    stage::Clip* node = nullptr;
};

class ReportingEngine : public glimmer::CareToolEngine {
public:
    static glimmer::CareSettings withReporting() {
        glimmer::CareSettings s = GroomFixture::settings();
        // Replaces the fixture's set of kinds. Click is left out, so the clickTool_ nodes go to
        // ReportingTool and not to the engine's own click steps.
        s.kinds = unsigned(glimmer::StepKind::Paint) | unsigned(kReporting);
        return s;
    }
    ReportingEngine() : CareToolEngine(withReporting()) {
        // The plain pointer is taken before ownership moves to the engine; it is valid for as long
        // as the engine lives. The tool is added before enterActivity().
        auto t = std::make_unique<ReportingTool>(*this);
        tool = t.get();
        addTool(std::move(t));
        enterActivity();
    }
    ReportingTool* tool = nullptr;
};
}  // namespace

TEST_F(GroomingTest, ANewToolKindOnlyReportsAndTheEngineRunsTheStep) {
    fx->removeFromParent();
    // With fx null, at(), clipAt() and startOn()'s activity are out of use, so this test looks its
    // nodes up through engine.
    fx = nullptr;
    keep.reset();
    // Binds the same scene symbol to another class: the drawn nodes stay the same and only the
    // engine behind them changes.
    game->library().bind<ReportingEngine>("GroomFixture");
    auto engine = game->library().createAs<ReportingEngine>("GroomFixture");
    ASSERT_NE(engine, nullptr);
    outer().addChild(engine);
    engine->gotoAndStop(3);
    engine->initMove();
    ReportingTool& tool = *engine->tool;
    stage::Clip* clip = dynamic_cast<stage::Clip*>(engine->getChildByName("clickTool_3"));
    ASSERT_EQ(tool.began, 3);
    ASSERT_EQ(tool.node, clip);
    EXPECT_EQ(engine->currentTool.get(), clip) << "the engine owns the step's tool";
    EXPECT_TRUE(tool.host().isCurrentTool(clip));

    tool.host().toolPickedUp();
    EXPECT_FALSE(engine->hint->visible());
    EXPECT_TRUE(engine->getChildByName("cursor")->visible());
    move(700, 500);
    EXPECT_FALSE(engine->getChildByName("item_holder")->visible()) << "held props hide while it follows";
    EXPECT_DOUBLE_EQ(clip->x(), 700) << "the held tool follows the pointer";
    tool.host().toolReleased();
    EXPECT_TRUE(engine->hint->visible());
    EXPECT_FALSE(engine->getChildByName("cursor")->visible());
    EXPECT_FALSE(game->stage().systemPointerHidden());
    seconds(0.3);
    EXPECT_DOUBLE_EQ(clip->x(), 640) << "released, it flies home";
    EXPECT_DOUBLE_EQ(clip->y(), 400);

    int coins = Data::TOTAL_MONEY;
    tool.host().toolPickedUp();
    // Reported while the tool is held, so the engine also has to put the cursor away and drop
    // currentTool itself.
    tool.host().toolDone();
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 10);
    EXPECT_FALSE(clip->visible());
    EXPECT_FALSE(engine->currentTool);
    EXPECT_FALSE(engine->getChildByName("cursor")->visible());
    EXPECT_EQ(engine->completedSteps(), 1);
    // 2 s of waiting after the coins, 1 s of fading in, and half a second to spare.
    seconds(2 + 1 + 0.5);
    EXPECT_EQ(engine->currentFrame(), 4) << "paid, faded and on to the next step";
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 10);
    engine->removeFromParent();
    // The tool can still be read after the removal because the local engine pointer keeps its
    // owner alive.
    EXPECT_EQ(tool.detached, 1) << "leaving the activity detaches every tool";
}
