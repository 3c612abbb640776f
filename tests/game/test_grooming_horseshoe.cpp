// Horseshoe care through the real scene on outer frame 6: eleven played steps from frame 1 to 12
// with frame 8 passed over, a squeak at each pick-up, the old shoe tapped off, the eight nails
// knocked in in any order, 110 coins and a diamond, the outfit and decorations shown at the end.
#include <set>

#include "grooming/horseshoe_care.h"
#include "test_activity_fixture.h"

using glimmer::Data;
using glimmer::Session;
using glimmer::HorseshoeCare;

// Drives the real scene by gestures. carry(), hammer() and paintStep() each do one step's work,
// and playTo() chains them to bring the activity to a chosen frame, so that a test can start in
// the middle.
class HorseshoeTest : public ActivityTest<HorseshoeCare> {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        open(6);
    }
    /// One press of the step's drag tool carrying item i to target targets[i - 1].
    void carry(const std::string& tool, const std::vector<int>& targets) {
        // The press is left held, so the caller has to release it. An empty list therefore only
        // picks the tool up.
        pressTool(tool);
        // Items are taken in order from 1, so the length of the list says how many are carried:
        // {4, 3, 2, 1} brings item 1 to drop_1_4 and item 4 to drop_1_1.
        for (std::size_t i = 0; i < targets.size(); ++i) {
            move(pos("move_1_" + std::to_string(i + 1)));
            move(pos("drop_1_" + std::to_string(targets[i])));
        }
    }
    /// The hammer over nails `nails` in one press.
    void hammer(const std::vector<int>& nails) {
        // Expects the hammer to be held already and neither presses nor releases.
        for (int i : nails) move(pos("showItem_" + std::to_string(i)));
    }
    /// Plays every step up to (not including) frame `until`, recording the frames shown.
    void playTo(int until) {
        // Works forwards only: when the activity is at `until` or beyond, nothing is played and
        // just the current frame is noted.
        while (act->currentFrame() < until) {
            int f = act->currentFrame();
            int before = act->completedSteps();
            shown.insert(f);
            if (f == 1) carry("tool_1", {4, 3, 2, 1});
            else if (f == 2) tap(at("clickTool_2")), seconds(0.6);
            else if (f == 9) carry("tool_9", {1});
            else if (f == 10) pressTool("alphaTool_10"), hammer({1, 2, 3, 4, 5, 6, 7, 8});
            else paintStep(800);
            // Also keeps the loop from running on without end when a step fails. A fatal assertion
            // returns from this helper but not from the test, which is why callers check
            // currentFrame() again.
            ASSERT_EQ(act->completedSteps(), before + 1) << "frame " << f;
            // Ends the press that the drag and hammer steps leave held, before the next step needs
            // one of its own.
            up(700, 700);
            nextStep();
        }
        // The loop notes a frame before playing it, so the one it stops on has to be added here.
        shown.insert(act->currentFrame());
    }
    std::set<int> shown;
};

TEST_F(HorseshoeTest, ElevenStepsPayAHundredAndTenCoinsAndADiamondAndFrameEightIsNeverShown) {
    int coins = Data::TOTAL_MONEY;
    double diamonds = Data::DIAMONDS;
    // Starts the bar well below full, so that the 100 at the end must come from finishing the
    // activity.
    Data::HORSESHOE_HEALTH = 20;
    playTo(13);
    ASSERT_EQ(act->currentFrame(), 13);
    EXPECT_EQ(shown, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13}));
    // Frames 1 to 12 without 8 are eleven played steps at 10 coins each; frame 13 is the done step
    // and adds the diamond.
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 110);
    EXPECT_EQ(Data::DIAMONDS, diamonds + 1);
        seconds(0.6);
    EXPECT_GE(played("HorseSound"), 1);
    tap(at("done"));
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    EXPECT_EQ(Data::HORSESHOE_HEALTH, 100);
    boot();
    EXPECT_EQ(Data::HORSESHOE_HEALTH, 100);
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 110);
}

TEST_F(HorseshoeTest, EachPickUpSqueaksAndTheSecondDragStepCountsAfresh) {
    carry("tool_1", {1, 2});
    EXPECT_EQ(played("Cui"), 2);
    EXPECT_EQ(act->currentIteration, 2);
    up(700, 700);
    seconds(0.4);
    // Only presses the tool. The moves are written out because carry() would begin again with item
    // 1, which is already placed.
    carry("tool_1", {});
    move(pos("move_1_3"));
    move(pos("drop_1_3"));
    move(pos("move_1_4"));
    move(pos("drop_1_4"));
    // Counts the squeaks since the previous look: items 3 and 4, one each, with no extra squeak
    // for pressing the tool again.
    EXPECT_EQ(played("Cui"), 2);
    EXPECT_EQ(act->completedSteps(), 1);
    up(700, 700);
    nextStep();
    playTo(9);
    ASSERT_EQ(act->currentFrame(), 9);
    // The counters must not carry over from step 1, where four items were placed; otherwise one
    // item could not complete this step.
    EXPECT_EQ(act->moveIteration, 1) << "frame 9 has its own item";
    EXPECT_EQ(act->currentIteration, 0);
    EXPECT_EQ(act->currentMoveNr, 1);
    int done = act->completedSteps();
    carry("tool_9", {1});
    EXPECT_EQ(played("Cui"), 1);
    EXPECT_EQ(act->completedSteps(), done + 1);
    EXPECT_EQ(clipAt("drop_1_1")->currentFrame(), 2) << "the new shoe is on the hoof";
}

TEST_F(HorseshoeTest, TheOldShoeFallsAThousandPixelsAtOneTapAndPaysOnce) {
    playTo(2);
    int coins = Data::TOTAL_MONEY;
    stage::Node* shoe = at("clickTool_2");
    double y0 = shoe->y();
    tap(shoe);
    EXPECT_FALSE(at("hint_mc")->visible());
    seconds(0.25);
    tap(shoe);  // a second tap while it falls
    seconds(0.3);
    // 0.55 s after the first tap the shoe is exactly 1000 px down, so the tap in mid-fall neither
    // restarted nor lengthened the drop.
    EXPECT_DOUBLE_EQ(shoe->y(), y0 + 1000);
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 10);
    // The first step and this one: the second tap did not complete the step again.
    EXPECT_EQ(act->completedSteps(), 2);
}

TEST_F(HorseshoeTest, TheNailsGoInInAnyOrderSeveralAPressOneHammerBlowEach) {
    playTo(10);
    ASSERT_EQ(act->currentFrame(), 10);
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(at("showItem_" + std::to_string(i))->alpha(), 0);
    pressTool("alphaTool_10");
    hammer({5, 2, 8});
    EXPECT_EQ(played("HammerSound"), 3);
    for (int i : {5, 2, 8}) {
        // One pass of the hammer reveals a nail whole and hides its counterpart, with no gradual
        // rubbing.
        EXPECT_EQ(at("showItem_" + std::to_string(i))->alpha(), 1) << i;
        EXPECT_EQ(at("hideItem_" + std::to_string(i))->alpha(), 0) << i;
    }
    hammer({5, 5});  // knocked in already
    EXPECT_EQ(played("HammerSound"), 0);
    up(700, 700);
    // Gives the hammer time to fly home before it is pressed again.
    seconds(0.4);
    pressTool("alphaTool_10");
    // With the three nails of the first press this makes seven. Nail 4 is left on purpose, so that
    // the last blow can be seen to complete the step.
    hammer({1, 7, 3, 6});
    EXPECT_EQ(played("HammerSound"), 4);
    int done = act->completedSteps();
    hammer({4});
    EXPECT_EQ(played("HammerSound"), 1);
    EXPECT_EQ(act->completedSteps(), done + 1);
}

TEST_F(HorseshoeTest, AToolLetGoInTheTopBandBringsTheHintBackOnlyWhenItIsSeen) {
    stage::Node* hint = at("hint_mc");
    pressTool("tool_1");
    EXPECT_FALSE(hint->visible());
    move(400, 120);  // into the top band: the pliers hide
    ticks(1);
    EXPECT_FALSE(at("tool_1")->visible());
    up(400, 120);
    EXPECT_FALSE(hint->visible()) << "let go unseen: no hint";
    seconds(0.4);
    pressTool("tool_1");
    // Brings the tool out of the band before the release; that is the whole difference from the
    // first half.
    move(500, 500);
    up(500, 500);
    EXPECT_TRUE(hint->visible()) << "let go in view: the hint is back";
}

TEST_F(HorseshoeTest, LeavingHalfwayKeepsTheCoinsAndTheSkipRewardComesOnTheNextMapEntry) {
    int coins = Data::TOTAL_MONEY;
    int bar = Data::HORSESHOE_HEALTH;
    double diamonds = Data::DIAMONDS;
    playTo(4);
    tap(at("back"));
    seconds(0.4);
    tap(at("leave_panel")->getChildByName("yes"));
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    // Steps 1 to 3 were played, at 10 coins each.
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 30);
    EXPECT_EQ(Data::HORSESHOE_HEALTH, bar);
    enter(6);
    tap(at("skip"));
    tap(at("skip_panel")->getChildByName("yes"));
    // Code 5 is the one that fills HORSESHOE_HEALTH, see the completion test of the engine.
    EXPECT_EQ(Session::stepToSkip, 5);
    EXPECT_EQ(Data::HORSESHOE_HEALTH, bar);
    // The stored skip is paid out on this frame: the bar and the diamond change here and not when
    // the offer was accepted.
    outer().gotoAndStop("LS");
    EXPECT_EQ(Data::HORSESHOE_HEALTH, 100);
    EXPECT_EQ(Data::DIAMONDS, diamonds + 1);
}

TEST_F(HorseshoeTest, ADragOrARubLetGoOutsideTheWindowEndsThereAndTheToolGoesHome) {
    stage::Point home = pos("tool_1");
    stage::Point nail = pos("move_1_1");
    pressTool("tool_1");
    move(pos("move_1_1"));  // a nail comes along
    move(-80, 500);
    up(-80, 500);           // let go outside the window
    EXPECT_FALSE(game->stage().systemPointerHidden());
    // The press has really ended: the next one may take a tool again.
    EXPECT_TRUE(act->canSelectTool);
    seconds(0.4);
    EXPECT_DOUBLE_EQ(pos("tool_1").x, home.x);
    EXPECT_DOUBLE_EQ(pos("move_1_1").y, nail.y) << "the nail went back to the shoe";
    // Plays on from step 1, which works only because the pliers and the nail are both back in
    // place.
    playTo(10);
    home = pos("alphaTool_10");
    pressTool("alphaTool_10");
    hammer({1});
    // Past the right and bottom edges this time, where the drag above left by the left edge.
    move(1400, 900);
    up(1400, 900);
    EXPECT_TRUE(act->canSelectTool);
    seconds(0.4);
    EXPECT_DOUBLE_EQ(pos("alphaTool_10").x, home.x);
    pressTool("alphaTool_10");
    hammer({2});
    // One blow from each of the two presses, as the count was not read in between.
    EXPECT_EQ(played("HammerSound"), 2);
}

TEST_F(HorseshoeTest, ThePickScratchesAndTheBrushSweepsOverTheHoof) {
    playTo(3);
    audio->takePlays();
    pressTool("drawTool_3");
    move(440, 460);
    EXPECT_EQ(played("Scratch"), 1);
    EXPECT_EQ(clipAt("drawTool_3")->currentFrame(), 2) << "busy over the hoof";
    move(1000, 500);
    EXPECT_EQ(clipAt("drawTool_3")->currentFrame(), 1);
    up(1000, 500);
    playTo(4);
    // Playing step 3 to its end made sounds too, so the log is emptied again before the brush is
    // tried.
    audio->takePlays();
    pressTool("drawTool_4");
    move(440, 460);
    EXPECT_EQ(played("Broom"), 1);
}

TEST_F(HorseshoeTest, TheOutfitAndTheDecorationsShowOnlyOnceTheDoneStepIsShown) {
    // The shop's items are not drawn yet: slots of three frames stand in for a hat and a lamp.
    std::vector<std::string> errors;
    ASSERT_TRUE(game->library().loadFile(std::string(GLIMMER_SOURCE) + "/tests/game/fixtures/grooming_engine.xml",
                                         std::string(GLIMMER_ASSETS) + "/art", &errors));
    // Puts a three-frame clip under the given name, taking out a child that already has it, so
    // that a lookup by name finds the new one. The returned pointer stays valid because the parent
    // holds the clip.
    auto slot = [&](const char* scene, const char* name) {
        stage::Node* parent = at(scene);
        if (auto* old = parent->getChildByName(name)) parent->removeChild(old);
        auto c = game->library().createAs<stage::Clip>("GroomFxOutfit");
        c->setName(name);
        parent->addChild(c);
        return c.get();
    };
    stage::Clip* hat = slot("deco_mc", "holder_6");
    stage::Clip* hatToo = slot("deco_mc", "extra_6_1");
    stage::Clip* lamp = slot("deco_mc2", "holder_4");
    stage::Clip* rack = slot("deco_mc2", "holder_6");
    // Row 1 dresses deco_mc: entry 6 set to 3 puts both holder_6 and extra_6_1 on frame 3. Row 0
    // is for deco_mc2: entry 4 set to 2 puts the lamp on frame 2, while entry 6 lies past the five
    // slots and changes nothing.
    Data::DECO_ARRAY[1][6] = 3;
    Data::DECO_ARRAY[0][4] = 2;
    Data::DECO_ARRAY[0][6] = 2;
    playTo(12);
    EXPECT_EQ(hat->currentFrame(), 1) << "as drawn until the end";
    EXPECT_EQ(lamp->currentFrame(), 1);
    playTo(13);
    EXPECT_EQ(hat->currentFrame(), 3);
    EXPECT_EQ(hatToo->currentFrame(), 3);
    EXPECT_EQ(lamp->currentFrame(), 2);
    EXPECT_EQ(rack->currentFrame(), 1) << "the stable shows its first five slots only";
}

// Covers both drag and paint tools. The frames stand in rising order because playTo() cannot go
// back, and all cases run in the same activity.
TEST_F(HorseshoeTest, AToolLetGoInTheTopBandBringsTheHintBackOnceItIsHomeInView) {
    struct Case {
        int frame;
        const char* tool;
    } cases[] = {{1, "tool_1"}, {3, "drawTool_3"}, {4, "drawTool_4"}, {9, "tool_9"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        playTo(c.frame);
        ASSERT_EQ(act->currentFrame(), c.frame);
        stage::Node* hint = at("hint_mc");
        stage::Node* tool = at(c.tool);
        EXPECT_TRUE(hint->visible()) << "a new step shows its hint";
        pressTool(c.tool);
        move(400, 120);  // into the top band: the tool hides
        ticks(1);
        ASSERT_FALSE(tool->visible());
        up(400, 120);
        EXPECT_FALSE(hint->visible()) << "let go unseen: no hint yet";
        // Time for the flight home, which ends below the band: the hint waits for that moment, not
        // for the release.
        seconds(0.6);
        EXPECT_TRUE(tool->visible()) << "home again";
        EXPECT_TRUE(hint->visible()) << "the tool home in view, the hint is back";

        // Taken again on its way home, before it is seen: no hint while it is held.
        pressTool(c.tool);
        move(400, 120);
        ticks(1);
        up(400, 120);
        ticks(2);
        // Reads where the tool is at this moment, as it is still moving and the press has to land
        // on it.
        stage::Point p = tool->localToGlobal({0, 0});
        down(p);
        // Still inside the band, and held for as long as the flight home took above: the end of
        // the earlier flight must not bring the hint back during the new press.
        move(600, 150);
        seconds(0.6);
        EXPECT_FALSE(hint->visible()) << "held: the hint stays away";
        move(700, 650);
        up(700, 650);
        EXPECT_TRUE(hint->visible()) << "let go in view: the hint is back";
    }
}

TEST_F(HorseshoeTest, TheTongsTakeTapsOverAHandsBreadth) {
    playTo(9);
    ASSERT_EQ(act->currentFrame(), 9);
    EXPECT_TRUE(takesTapsOver(at("tool_9"), 96));
}
