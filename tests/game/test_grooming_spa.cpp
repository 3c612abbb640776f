// The facial spa through the real scene on outer frame 7: seven paint steps updated every tick,
// the dropper at both eyes in either order, the squish game behind the magnifier, 90 coins and a
// diamond; the drop and magnifier tools keep their grab offset, show no cursor and fly home.
#include <set>

#include "grooming/facial_spa.h"
#include "grooming/spa_squish.h"
#include "test_activity_fixture.h"

using glimmer::Data;
using glimmer::Session;
using glimmer::FacialSpa;
using glimmer::SpaSquish;
using glimmer::SquishBug;

// The helpers follow the order of the scene: paintAll takes it from frame 1 to frame 8, dropAt
// works with the dropper there, and squishAll needs the magnifier on frame 9 to have opened the
// panel, so a test has to call them in that order.
class SpaTest : public ActivityTest<FacialSpa> {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        open(7);
    }
    // A failed ASSERT in here returns from this helper alone and not from the test, so a caller
    // that needs frame 8 has to check for it again itself.
    void paintAll() {
        for (int step = 1; step <= 7; ++step) {
            ASSERT_EQ(act->currentFrame(), step);
            paintStep(1200);
            // The target is looked at between the end of the painting and nextStep, while the
            // scene is still on this step: after steps 2, 4 and 6 it stays in view, after the odd
            // ones it is gone.
            EXPECT_EQ(at("paintTarget_" + std::to_string(step))->visible(), step == 2 || step == 4 || step == 6)
                << "step " << step;
            nextStep();
        }
    }
    /// Takes the dropper by a point 20 px right of and 30 px above its tip and brings the tip to
    /// the middle of spot i.
    void dropAt(int i) {
        // The press and the move use the same offset, so it cancels out: with the tip at (100,
        // 200) and the spot at (400, 300), the press is at (120, 170), the move goes to (420, 270)
        // and the tip ends on (400, 300). The pointer is still down on return, so the caller has
        // to let go.
        stage::Point tip = pos("animTool_8");
        down(tip.x + 20, tip.y - 30);
        stage::Point spot = pos("zone_" + std::to_string(i));
        move(spot.x + 20, spot.y - 30);
        ticks(1);
    }
    SpaSquish* panel() { return dynamic_cast<SpaSquish*>(at("minigame_panel")); }
    /// Squishes every bug that has landed until the game says it is over.
    void squishAll() {
        // The cap of 1200 ticks ends the loop if the game never finishes; the caller then notices
        // by checking for nine completed steps.
        for (int t = 0; t < 1200 && act->completedSteps() < 9; ++t) {
            ticks(1);
            if (!panel()) continue;
            for (SquishBug* b : panel()->creatures()) {
                if (!b->moving()) continue;
                stage::Point c = b->localToGlobal({0, 0});
                game->stage().pointerDown(c.x, c.y);
                game->stage().pointerUp(c.x, c.y);
                game->stage().flushInput();
            }
        }
    }
};

TEST_F(SpaTest, AWholeSpaPaysNinetyCoinsAndADiamondAndFillsTheFacialBar) {
    int coins = Data::TOTAL_MONEY;
    double diamonds = Data::DIAMONDS;
    Data::FACIAL_HEALTH = 20;
    paintAll();
    ASSERT_EQ(act->currentFrame(), 8);
    dropAt(1);
    up(pos("anim_1"));
    seconds(1.5);
    dropAt(2);
    EXPECT_EQ(act->completedSteps(), 8);
    up(700, 700);
    nextStep();
    ASSERT_EQ(act->currentFrame(), 9);
    pressTool("minigameTool_9");
    move(640, 440);
    // One tick with the magnifier over the pony is enough to lock it there; released unlocked it
    // would fly home and the panel would not open.
    ticks(1);
    up(640, 440);
    seconds(2.1);  // 1 s wait, 1 s growing open
    squishAll();
    ASSERT_EQ(act->completedSteps(), 9);
    // Ten coins for each of the seven paint steps, ten for the drops and ten for the squish game:
    // 70 + 10 + 10 = 90.
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 90);
    nextStep();
    ASSERT_EQ(act->currentFrame(), 10);
    EXPECT_EQ(Data::DIAMONDS, diamonds + 1);
    tap(at("done"));
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    EXPECT_EQ(Data::FACIAL_HEALTH, 100);
    boot();
    EXPECT_EQ(Data::FACIAL_HEALTH, 100);
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 90);
}

TEST_F(SpaTest, APaintToolIsBusyFromThePressAndHoldingStillStillUpdatesEveryTick) {
    stage::Clip* towel = clipAt("drawTool_1");
    pressTool("drawTool_1");
    EXPECT_EQ(towel->currentFrame(), 2) << "busy from the moment it is taken";
    // Fails only if the system pointer is hidden and the game's own cursor is not shown either,
    // which would leave the player with no pointer; one of the two is enough.
    EXPECT_FALSE(game->stage().systemPointerHidden() && !at("cursor")->visible());
    move(520, 370);  // onto a smudge
    int left = act->paint().remaining();
    int updates = act->paint().updateMaskCount;
    ticks(3);        // held still: updates go on, a zero-length line adds nothing
    EXPECT_EQ(act->paint().remaining(), left);
    EXPECT_EQ(act->paint().updateMaskCount, updates) << "the composition is refreshed on every update";
    up(520, 370);
    EXPECT_EQ(towel->currentFrame(), 1);
}

TEST_F(SpaTest, TheDropperKeepsItsGripShowsNoCursorAndFliesHomeInHalfASecondFromAnywhere) {
    paintAll();
    ASSERT_EQ(act->currentFrame(), 8);
    stage::Node* dropper = at("animTool_8");
    stage::Point home = pos("animTool_8");
    down(home.x + 20, home.y - 30);
    move(900, 600);
    // The press was 20 px right of and 30 px above the tip, so with the pointer at (900, 600) the
    // tip is at 900 - 20 = 880 and 600 + 30 = 630.
    EXPECT_DOUBLE_EQ(dropper->x(), 880) << "carried by the point where it was taken";
    EXPECT_DOUBLE_EQ(dropper->y(), 630);
    EXPECT_FALSE(game->stage().systemPointerHidden());
    EXPECT_FALSE(at("cursor")->visible());
    EXPECT_FALSE(at("hint_mc")->visible());
    up(900, 600);  // away from both spots
    EXPECT_TRUE(at("hint_mc")->visible());
    seconds(0.25);
    EXPECT_NE(dropper->x(), home.x);
    seconds(0.3);
    EXPECT_DOUBLE_EQ(dropper->x(), home.x);
    EXPECT_DOUBLE_EQ(dropper->y(), home.y);

    // Let go in the top band, where it hides: it comes home all the same and can be taken again.
    down(home.x + 20, home.y - 30);
    move(500, 100);
    ticks(1);
    EXPECT_FALSE(dropper->visible());
    up(500, 100);
    seconds(0.6);
    EXPECT_TRUE(dropper->visible());
    EXPECT_DOUBLE_EQ(dropper->y(), home.y);
    dropAt(2);
    EXPECT_EQ(act->drops().animsPlayed, 1);
}

TEST_F(SpaTest, BothEyesInEitherOrderAUsedSpotStaysStillAndTheDropperComesBackAtFrameTwentySix) {
    paintAll();
    ASSERT_EQ(act->currentFrame(), 8);
    stage::Point home = pos("animTool_8");
    int coins = Data::TOTAL_MONEY;
    dropAt(2);
    EXPECT_EQ(played("EyeDropSound"), 1);
    EXPECT_GT(clipAt("anim_2")->currentFrame(), 1) << "the drop plays";
    EXPECT_EQ(clipAt("anim_1")->currentFrame(), 1);
    stage::Node* dropper = at("animTool_8");
    EXPECT_DOUBLE_EQ(dropper->x(), pos("anim_2").x) << "it stops where the drop falls";
    ticks(1);
    EXPECT_TRUE(dropper->visible()) << "still the step's tool: in view again";
    up(pos("anim_2"));
    seconds(1);
    EXPECT_DOUBLE_EQ(dropper->x(), home.x);
    dropAt(2);  // the used spot is gone: nothing happens
    EXPECT_EQ(played("EyeDropSound"), 0);
    up(700, 700);
    seconds(0.6);
    dropAt(1);
    EXPECT_EQ(played("EyeDropSound"), 1);
    // The step pays ten coins once, for both eyes together, not ten a drop.
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 10);
    up(700, 700);
    EXPECT_FALSE(dropper->visible()) << "the step is over: the dropper waits for the drop";
    int f = clipAt("anim_1")->currentFrame();
    ASSERT_GT(f, 1);
    // The clip moves one frame a tick, so the rest of the way to frame 26 is counted from where it
    // is now: from frame 4 it would take 22 ticks. The check above makes sure that the drop has
    // started.
    ticks(26 - f);
    EXPECT_EQ(clipAt("anim_1")->currentFrame(), 26);
    EXPECT_TRUE(dropper->visible());
    seconds(0.6);
    EXPECT_DOUBLE_EQ(dropper->x(), home.x);
    EXPECT_DOUBLE_EQ(dropper->y(), home.y);
}

TEST_F(SpaTest, TheMagnifierGoesHomeIfLetGoAwayAndLocksOverThePonyTheGameOpeningASecondLater) {
    paintAll();
    dropAt(1);
    up(700, 700);
    seconds(0.6);
    dropAt(2);
    up(700, 700);
    nextStep();
    ASSERT_EQ(act->currentFrame(), 9);
    stage::Clip* lens = clipAt("minigameTool_9");
    stage::Point home = pos("minigameTool_9");
    pressTool("minigameTool_9");
    EXPECT_EQ(lens->currentFrame(), 2);
    move(1000, 700);
    up(1000, 700);
    EXPECT_EQ(lens->currentFrame(), 1);
    seconds(0.6);
    EXPECT_DOUBLE_EQ(lens->x(), home.x);
    pressTool("minigameTool_9");
    move(640, 440);
    ticks(1);
    EXPECT_TRUE(act->minigame().locked());
    // Read once the lock holds; the pointer then moves 260 px to the right, and an unlocked tool
    // would have gone with it.
    stage::Point locked = pos("minigameTool_9");
    move(900, 700);  // held on: it stays over the pony
    EXPECT_EQ(pos("minigameTool_9").x, locked.x);
    seconds(0.9);
    EXPECT_FALSE(at("minigame_panel")->visible());
    seconds(0.2);
    EXPECT_TRUE(at("minigame_panel")->visible());
    EXPECT_EQ(played("PanelSound"), 1);
    EXPECT_FALSE(at("overlay")->mouseEnabled()) << "back and skip stay usable";
    up(900, 700);
    seconds(1);
    EXPECT_DOUBLE_EQ(at("minigame_panel")->scaleX(), 1);
    EXPECT_TRUE(panel()->spawning() || !panel()->creatures().empty()) << "the game started";
    squishAll();
    EXPECT_EQ(act->completedSteps(), 9);
    // squishAll stops as soon as the ninth step counts and no tick follows, so the panel must have
    // shrunk and the overlay faded before the step is completed.
    EXPECT_DOUBLE_EQ(at("minigame_panel")->scaleX(), 0);
    EXPECT_DOUBLE_EQ(at("overlay")->alpha(), 0);
}

TEST_F(SpaTest, LeavingHalfwayKeepsTheCoinsAndTheSkipRewardComesOnTheNextMapEntry) {
    int coins = Data::TOTAL_MONEY;
    int bar = Data::FACIAL_HEALTH;
    double diamonds = Data::DIAMONDS;
    paintStep(1200);
    nextStep();
    paintStep(1200);
    tap(at("back"));
    seconds(0.4);
    tap(at("leave_panel")->getChildByName("yes"));
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    // Two finished steps pay 2 x 10 coins, the second one too although the scene had not moved on
    // from it; the bar is unchanged because the visit was not finished.
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 20);
    EXPECT_EQ(Data::FACIAL_HEALTH, bar);
    enter(7);
    tap(at("skip"));
    tap(at("skip_panel")->getChildByName("yes"));
    EXPECT_EQ(Session::stepToSkip, 1);
    outer().gotoAndStop("LS");
    EXPECT_EQ(Data::FACIAL_HEALTH, 100);
    EXPECT_EQ(Data::DIAMONDS, diamonds + 1);
}

TEST_F(SpaTest, TheTowelSoundsOverTheFaceAndTheSprayHasItsOwnSound) {
    pressTool("drawTool_1");
    move(900, 700);  // not over the face yet
    EXPECT_EQ(played("TowelSound"), 0);
    move(600, 440);
    EXPECT_EQ(played("TowelSound"), 1);
    up(600, 440);
    for (int step = 1; step <= 5; ++step) {
        paintStep(1200);
        nextStep();
    }
    ASSERT_EQ(act->currentFrame(), 6);
    // Throws away the sounds of the first five steps, so the count below is for this press and
    // move alone.
    audio->takePlays();
    pressTool("drawTool_6");
    move(600, 440);
    EXPECT_EQ(played("SpraySound"), 1);
}

TEST_F(SpaTest, TheDropperTakenAgainWhileItsDropPlaysStaysInTheHandUntilLetGo) {
    paintAll();
    ASSERT_EQ(act->currentFrame(), 8);
    stage::Node* dropper = at("animTool_8");
    stage::Point home = pos("animTool_8");
    dropAt(2);
    ASSERT_EQ(act->drops().animsPlayed, 1);
    stage::Point spot = pos("anim_2");
    up(spot);
    ticks(4);
    // Taken again on its way home and held, the finger moving a little every tick, past the
    // drop's end (frame 26), where the dropper would otherwise set off home by itself.
    stage::Point p = dropper->localToGlobal({0, 0});
    down(p);
    ASSERT_TRUE(act->drops().held());
    // Offset from the pointer to the dropper's own origin at the moment of the press; while the
    // dropper is held it must not change, wherever the pointer goes.
    stage::Point grip{dropper->x() - p.x, dropper->y() - p.y};
    // Forty ticks outlast the 26 frames of the drop, and x switches between 900 and 904 so that
    // the pointer really moves each time.
    for (int t = 0; t < 40; ++t) {
        double x = 900 + (t % 2) * 4, y = 600;
        move(x, y);
        ASSERT_NEAR(dropper->x(), x + grip.x, 0.01) << "tick " << t << ": in the hand";
        ASSERT_NEAR(dropper->y(), y + grip.y, 0.01) << "tick " << t << ": in the hand";
    }
    EXPECT_GE(clipAt("anim_2")->currentFrame(), 26) << "the drop has played out";
    up(900, 600);
    seconds(0.6);
    EXPECT_DOUBLE_EQ(dropper->x(), home.x) << "let go, it goes home";
    EXPECT_DOUBLE_EQ(dropper->y(), home.y);
    EXPECT_TRUE(dropper->visible());
}

TEST_F(SpaTest, EveryBugTakesTapsOverAHandsBreadthWhateverItsSize) {
    paintAll();
    dropAt(1);
    up(700, 700);
    seconds(0.6);
    dropAt(2);
    up(700, 700);
    nextStep();
    ASSERT_EQ(act->currentFrame(), 9);
    pressTool("minigameTool_9");
    move(640, 440);
    ticks(1);
    up(640, 440);
    seconds(2.1);
    std::set<double> scales;
    // Bugs come in up to five scales, so the search ends when all five have been met or after 600
    // ticks; three are enough to pass.
    for (int t = 0; t < 600 && scales.size() < 5; ++t) {
        ticks(1);
        for (SquishBug* b : panel()->creatures()) {
            if (!b->moving() || scales.count(b->scaleX())) continue;
            // Alone on the board, so no other bug takes the tap first.
            for (SquishBug* o : panel()->creatures()) o->setVisible(o == b);
            stage::Node* hit = b->getChildByName("hit");
            ASSERT_NE(hit, nullptr);
            // With the hit square hidden, bounds() covers the drawing alone, which gives the
            // centre to compare the square with; it has to be shown again before the square itself
            // is measured and tapped.
            hit->setVisible(false);
            stage::Point art = b->bounds().center();
            hit->setVisible(true);
            EXPECT_NEAR(hit->bounds().center().x, art.x, 3) << "the hit square is round the bug";
            EXPECT_NEAR(hit->bounds().center().y, art.y, 8);
            EXPECT_TRUE(takesTapsOver(b, 96)) << "a bug at scale " << b->scaleX() << ", "
                                              << b->bounds().w << " x " << b->bounds().h << " px";
            for (SquishBug* o : panel()->creatures()) o->setVisible(true);
            scales.insert(b->scaleX());
        }
    }
    EXPECT_GE(scales.size(), 3u) << "bugs of several sizes were seen";
}
