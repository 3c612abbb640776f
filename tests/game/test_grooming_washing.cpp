// Horse washing through the real scene: six paint steps, 60 coins and a diamond, the done button
// filling the washing bar, leaving and skipping, and dressing the horse and the stable.
#include <algorithm>

#include "core/dressing.h"
#include "grooming/horse_washing.h"
#include "stage/render.h"
#include "test_activity_fixture.h"
#include "test_grooming_fixture.h"

using glimmer::Data;
using glimmer::Session;

TEST_F(GroomingTest, DressingSetsHoldersAndTheirCompanionsAndNothingElse) {
    auto horse = game->library().create("GroomFxHorse");
    ASSERT_NE(horse, nullptr);
    std::array<int, 14> row{};
    row.fill(1);
    // The row is indexed by slot number and holds the frame to show: row[2] = 3 sends holder_2 and
    // its companions extra_2_1 and extra_2_2 to frame 3.
    row[2] = 3;
    row[5] = 2;
    row[9] = 3;
    glimmer::dress(horse.get(), row);
    auto frameOf = [&](const char* n) { return dynamic_cast<stage::Clip*>(horse->getChildByName(n))->currentFrame(); };
    EXPECT_EQ(frameOf("holder_2"), 3);
    EXPECT_EQ(frameOf("extra_2_1"), 3);
    EXPECT_EQ(frameOf("extra_2_2"), 3);
    EXPECT_EQ(frameOf("holder_5"), 2) << "a slot without companions is dressed through its holder alone";
    EXPECT_EQ(frameOf("extra_9_1"), 1) << "a companion follows its holder only";
}

class WashingTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (!game->library().symbolOfClass("HorseWashing")) GTEST_SKIP() << "the horse-washing scene is not drawn yet";
        toTitle();
        Session::firstTime = false;
        enter();
    }
    void enter() {
        outer().gotoAndStop(4);
        ticks(1);
        // Cleared first, so that a pointer from an earlier visit cannot pass the check below when
        // the scene is not there. The scene is found by its type among the children of the outer
        // clip.
        washing = nullptr;
        for (auto& c : outer().children())
            if (auto* e = dynamic_cast<glimmer::HorseWashing*>(c.get())) washing = e;
        ASSERT_NE(washing, nullptr) << "outer frame 4 shows the horse washing";
    }
    // A tick after each pointer call lets the scene handle it before the test goes on.
    void down(double x, double y) { game->stage().pointerDown(x, y); ticks(1); }
    void move(double x, double y) { game->stage().pointerMove(x, y); ticks(1); }
    void up(double x, double y) { game->stage().pointerUp(x, y); ticks(1); }
    // Thirty ticks a second; the added half rounds to the nearest tick, where the cast alone would
    // cut off: 0.25 s is 7.5 ticks and becomes 8.
    void seconds(double s) { ticks(int(s * 30 + 0.5)); }

    /// Sweeps the current step's target in rows 100 px apart until the step completes.
    void washStep() {
        // The frame number names the tool, so the scene has to be settled on the step when this is
        // called; tests that wash several steps wait 3.6 s after each one for that.
        int step = washing->currentFrame();
        int done = washing->completedSteps();
        stage::Node* tool = washing->getChildByName("drawTool_" + std::to_string(step));
        ASSERT_NE(tool, nullptr) << "step " << step;
        stage::Rect box = targetBoxOf(*washing, step, 1200);
        ASSERT_FALSE(box.empty()) << "step " << step << " has a target";
        stage::Point p = tool->bounds().center();
        down(p.x, p.y);
        ASSERT_TRUE(washing->paint().stroking()) << "step " << step << ": the tool takes the press";
        bool right = true;
        for (double y = box.y; washing->completedSteps() == done; y += 100, right = !right) {
            // Rows start no higher than y = 180 and end on the lower edge of the box: for a box
            // from 130 to 400 they run at 180, 230, 330 and 400. The row at 400 comes from y =
            // 430, and only after it does the check below leave the loop, so the edge is swept
            // too.
            double ry = std::min(std::max(y, 180.0), box.bottom());
            for (double k = 0; k <= box.w && washing->completedSteps() == done; k += 20)
                move(right ? box.x + k : box.right() - k, ry);
            if (y > box.bottom()) break;
        }
        ASSERT_EQ(washing->completedSteps(), done + 1) << "step " << step << " left "
                                                       << washing->paint().remaining() << " of "
                                                       << washing->paint().totalPixels;
        up(box.x, box.bottom());
    }

    glimmer::HorseWashing* washing = nullptr;
};

TEST_F(WashingTest, EntryDressesTheHorseAndHidesThePanelsAndTheOverlay) {
    EXPECT_EQ(washing->currentFrame(), 1);
    EXPECT_FALSE(node("fadeCover")->visible());
    EXPECT_FALSE(washing->getChildByName("leave_panel")->visible());
    EXPECT_FALSE(washing->getChildByName("skip_panel")->visible());
    EXPECT_FALSE(washing->getChildByName("cursor")->visible());
    EXPECT_EQ(washing->currentTool.get(), washing->getChildByName("drawTool_1"));
    stage::Node* horse = washing->getChildByName("horse");
    for (auto& c : horse->children())
        if (c->name().rfind("holder_", 0) == 0 || c->name().rfind("extra_", 0) == 0) {
            EXPECT_EQ(dynamic_cast<stage::Clip*>(c.get())->currentFrame(), 1) << c->name();
        }
    EXPECT_EQ(text("coins_mc/money_text"), std::to_string(Data::TOTAL_MONEY));
}

TEST_F(WashingTest, AFullWashPaysSixtyCoinsAndADiamondAndFillsTheBar) {
    int coins = Data::TOTAL_MONEY;
    double diamonds = Data::DIAMONDS;
    Data::STABLE_HEALTH = 40;
    for (int step = 1; step <= 6; ++step) {
        ASSERT_EQ(washing->currentFrame(), step);
        washStep();
        // Paid as soon as the step is complete, before the scene moves on: after step 3 the total
        // is up by 30.
        EXPECT_EQ(Data::TOTAL_MONEY, coins + 10 * step);
        // The targets of steps 3 and 4 stay in view once finished; this is checked before the
        // wait, while the frame is still this step's.
        EXPECT_EQ(washing->getChildByName("paintTarget_" + std::to_string(step))->visible(), step == 3 || step == 4);
        // The scene moves on by itself after a step; 3.6 s is enough to reach the next frame,
        // though the overlay may still be fading then.
        seconds(3.6);
    }
    ASSERT_EQ(washing->currentFrame(), 7);
    EXPECT_EQ(Data::DIAMONDS, diamonds + 1);
    seconds(1);
    EXPECT_FALSE(node("fadeCover")->visible());
    tap(washing->getChildByName("done"));
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    EXPECT_EQ(Data::STABLE_HEALTH, 100);
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 60);
    boot();  // saved
    EXPECT_EQ(Data::STABLE_HEALTH, 100);
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 60);
}

TEST_F(WashingTest, LeavingAfterFourStepsKeepsFortyCoinsAndTheBar) {
    int coins = Data::TOTAL_MONEY;
    int bar = Data::STABLE_HEALTH;
    for (int step = 1; step <= 4; ++step) {
        washStep();
        seconds(3.6);
    }
    tap(washing->getChildByName("back"));
    seconds(0.4);
    tap(washing->getChildByName("leave_panel")->getChildByName("yes"));
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 40);
    // Leaving keeps the coins, 4 x 10 for four steps, but adds nothing to the bar, which a full
    // wash fills through the done button.
    EXPECT_EQ(Data::STABLE_HEALTH, bar);
    boot();
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 40);
}

TEST_F(WashingTest, TheSkipOfferIsPaidOnTheNextMapEntry) {
    double diamonds = Data::DIAMONDS;
    int bar = Data::STABLE_HEALTH;
    tap(washing->getChildByName("skip"));
    tap(washing->getChildByName("skip_panel")->getChildByName("yes"));
    EXPECT_TRUE(Session::skipStep);
    EXPECT_EQ(Session::stepToSkip, 3);
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    // Accepting the offer only records it in Session; the bar and the diamond change when the
    // outer clip goes to the frame below, which also clears the flag.
    EXPECT_EQ(Data::STABLE_HEALTH, bar);
    outer().gotoAndStop("LS");
    EXPECT_FALSE(Session::skipStep);
    EXPECT_EQ(Data::STABLE_HEALTH, 100);
    EXPECT_EQ(Data::DIAMONDS, diamonds + 1);
}

TEST_F(WashingTest, LeavePanelTweensAndAReopenWhileClosing) {
    stage::Node* panel = washing->getChildByName("leave_panel");
    tap(washing->getChildByName("back"));
    ticks(3);
    EXPECT_TRUE(panel->visible());
    seconds(0.3);
    EXPECT_DOUBLE_EQ(panel->scaleX(), 1);
    tap(panel->getChildByName("no"));
    // Four ticks into the closing, so the panel is asked for again while its tween is still
    // running. The half second that follows is longer than a closing takes: a closing tween that
    // had not been stopped would have hidden the panel by then.
    ticks(4);
    // The panel's dim lies over the back button here, so its handler is called as a tap would.
    washing->leaveQuestion().ask();
    seconds(0.5);
    EXPECT_TRUE(panel->visible());
    EXPECT_DOUBLE_EQ(panel->scaleX(), 1);
    tap(panel->getChildByName("no"));
    seconds(0.4);
    EXPECT_FALSE(panel->visible());
}

TEST_F(WashingTest, LeavingDuringATransitionLeavesTheOverlayHidden) {
    washStep();
    seconds(3.2);  // the overlay is fading in
    stage::Node* cover = node("fadeCover");
    ASSERT_TRUE(cover->visible());
    ASSERT_GT(cover->alpha(), 0);
    tap(washing->getChildByName("back"));
    seconds(0.4);
    tap(washing->getChildByName("leave_panel")->getChildByName("yes"));
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    // Long enough for anything still pending from the interrupted transition to run, which would
    // bring the overlay back.
    seconds(5);
    EXPECT_FALSE(cover->visible());
    EXPECT_EQ(cover->alpha(), 0);
    EXPECT_FALSE(game->stage().systemPointerHidden());
}

TEST_F(WashingTest, AToolHeldOverTheHorseTurnsBusyAndScrubsAudibly) {
    // The zone over the pony is drawn fully transparent; it still has to notice the tool.
    stage::Node* zone = washing->getChildByName("hitZone");
    ASSERT_NE(zone, nullptr);
    ASSERT_EQ(zone->alpha(), 0);
    const stage::Point overHorse = zone->bounds().center();
    const stage::Point offHorse{1000, 330};
    // Guards the fixed point: if the zone were redrawn to cover it, the resting checks below would
    // mean nothing.
    ASSERT_FALSE(zone->bounds().contains(offHorse));
    for (int step = 1; step <= 6; ++step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(washing->currentFrame(), step);
        auto* tool = dynamic_cast<stage::Clip*>(washing->getChildByName("drawTool_" + std::to_string(step)));
        ASSERT_NE(tool, nullptr);
        audio->takePlays();
        stage::Point p = tool->bounds().center();
        down(p.x, p.y);
        move(offHorse.x, offHorse.y);
        EXPECT_EQ(tool->currentFrame(), 1) << "held away from the pony the tool rests";
        move(overHorse.x, overHorse.y);
        move(overHorse.x + 10, overHorse.y + 10);
        EXPECT_EQ(tool->currentFrame(), 2) << "over the pony the tool is at work";
        bool broom = false;
        for (auto& play : audio->takePlays()) broom = broom || play.name == "Broom";
        EXPECT_TRUE(broom) << "working on the pony sounds";
        move(offHorse.x, offHorse.y);
        EXPECT_EQ(tool->currentFrame(), 1) << "taken off the pony it rests again";
        up(offHorse.x, offHorse.y);
        // The step is not finished yet, and washStep takes the tool by the centre of its bounds,
        // so the tool has to be back and at rest first.
        seconds(0.5);  // back in its place
        washStep();
        seconds(3.6);
    }
    EXPECT_EQ(washing->currentFrame(), 7);
}
