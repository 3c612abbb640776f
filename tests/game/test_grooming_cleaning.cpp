// Stable cleaning through the real scene on outer frame 5: the toys in any pairing, four paint
// steps whose strokes keep going over the status display and out of the window, the fresh straw
// rubbed in, 60 coins and a diamond, and a spotless stable on the stable view.
#include <map>
#include <set>

#include "grooming/stable_cleaning.h"
#include "stage/render.h"
#include "test_activity_fixture.h"

using glimmer::Data;
using glimmer::Session;
using glimmer::StableCleaning;

// Every test starts on outer frame 5, at the first cleaning step. The helpers follow the order of
// the scene: tidy the toys, lift the tool, go on to the next step, paint four times, then rub in
// the straw.
class CleaningTest : public ActivityTest<StableCleaning> {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        open(5);
    }
    /// One press of the glove carrying toy i to basket pairs[i - 1].
    void tidy(const std::vector<int>& baskets) {
        pressTool("tool_1");
        for (std::size_t i = 0; i < baskets.size(); ++i) {
            move(pos("move_1_" + std::to_string(i + 1)));
            move(pos("drop_1_" + std::to_string(baskets[i])));
        }
    }
    /// Rubs over the fresh straw, `moves` pointer moves.
    void rub(int moves) {
        // Swings between x = 420 and x = 400, so each move after the first covers 20 pixels.
        for (int i = 0; i < moves; ++i) move(i % 2 ? 400 : 420, 700);
    }
    // Plays all six steps and stops on frame 7, before "done" is tapped. A failed ASSERT leaves
    // just this helper and not the test, so the caller checks the frame again.
    void cleanAll() {
        tidy({3, 1, 2});
        ASSERT_EQ(act->completedSteps(), 1);
        up(600, 600);
        nextStep();
        for (int step = 2; step <= 5; ++step) {
            ASSERT_EQ(act->currentFrame(), step);
            paintStep(800);
            EXPECT_FALSE(at("paintTarget_" + std::to_string(step))->visible()) << "step " << step << " erases";
            nextStep();
        }
        ASSERT_EQ(act->currentFrame(), 6);
        pressTool("alphaTool_6");
        // At 0.02 a move, 50 moves grow the straw from nothing to full; 95 leave plenty to spare.
        rub(95);
        ASSERT_EQ(act->completedSteps(), 6);
        up(400, 700);
        nextStep();
    }
};

TEST_F(CleaningTest, AWholeCleanPaysSixtyCoinsAndADiamondAndLeavesTheStableSpotless) {
    int coins = Data::TOTAL_MONEY;
    double diamonds = Data::DIAMONDS;
    Data::STABLE_CLEAN = 0;  // as after three starts
    // Set low, so that the rise to 100 at the end can be told from a bar that was already full.
    Data::CLEAN_HEALTH = 30;
    cleanAll();
    ASSERT_EQ(act->currentFrame(), 7);
    // Six steps at ten coins each. The coins and the diamond are there as soon as frame 7 is
    // reached, before the tap on "done".
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 60);
    EXPECT_EQ(Data::DIAMONDS, diamonds + 1);
    EXPECT_EQ(played("HorseSound"), 0) << "the cleaning's done step is quiet";
    tap(at("done"));
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    EXPECT_EQ(Data::CLEAN_HEALTH, 100);
    EXPECT_EQ(Data::STABLE_CLEAN, 3);
    seconds(0.2);  // the stable view fills the status display 0.1 s after it opens
    EXPECT_EQ(node("screen_13/deco_mc/dirt_stable")->alpha(), 0) << "the stable view shows no dirt";
    // The bar's frame is one more than its value, so 100 stands on frame 101.
    EXPECT_EQ(frame("clean_mc"), 101);
    boot();  // saved
    EXPECT_EQ(Data::CLEAN_HEALTH, 100);
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 60);
}

TEST_F(CleaningTest, TheToysGoToAnyBasketInAnyOrder) {
    const std::vector<std::vector<int>> pairings{{1, 2, 3}, {3, 2, 1}, {2, 3, 1}};
    for (const auto& baskets : pairings) {
        SCOPED_TRACE(baskets[0] * 100 + baskets[1] * 10 + baskets[2]);
        // Going out to the stable view and in again starts the scene afresh, with the toys back on
        // the floor and the baskets empty.
        outer().gotoAndStop("view");
        ticks(1);
        enter(5);
        // Read anew in each round, because the round before has already added ten coins.
        int coins = Data::TOTAL_MONEY;
        tidy(baskets);
        for (int i = 1; i <= 3; ++i) {
            // Frame 1 is the empty basket; any later frame shows a toy in it.
            EXPECT_GT(clipAt("drop_1_" + std::to_string(i))->currentFrame(), 1) << "full";
            EXPECT_FALSE(at("move_1_" + std::to_string(i))->visible());
        }
        EXPECT_EQ(act->completedSteps(), 1);
        EXPECT_EQ(Data::TOTAL_MONEY, coins + 10);
        EXPECT_FALSE(at("item_holder")->visible() && act->currentTool) << "the cart hides while a tool is held";
        up(600, 600);
        EXPECT_TRUE(at("item_holder")->visible());
    }
}

TEST_F(CleaningTest, EachFilledBasketShowsTheToyThatWentInOnEveryLaterStep) {
    // Pictures of the toys as they are carried, to tell which one a basket shows.
    auto picture = [](stage::Node& n) {
        // Measured in the node's own coordinates and shifted so that its corner lands at (1, 1).
        // The picture then does not depend on where the basket stands, and baskets from different
        // places can be compared pixel by pixel.
        stage::Rect b = n.bounds(&n);
        return stage::renderToImage(n, int(b.w) + 2, int(b.h) + 2, stage::Matrix::translate(-b.x + 1, -b.y + 1), 0xFFFFFFFF);
    };
    // Over the three rounds each toy visits each basket once: toy 1 goes to 1, 3 and 2, toy 2 to
    // 2, 1 and 3, toy 3 to 3, 2 and 1.
    const std::vector<std::vector<int>> pairings{{1, 2, 3}, {3, 1, 2}, {2, 3, 1}};
    std::map<int, std::set<std::vector<std::uint32_t>>> looks;  // toy -> how its basket looked
    for (const auto& baskets : pairings) {
        SCOPED_TRACE(baskets[0] * 100 + baskets[1] * 10 + baskets[2]);
        outer().gotoAndStop("view");
        ticks(1);
        enter(5);
        tidy(baskets);
        ASSERT_EQ(act->completedSteps(), 1);
        std::map<int, std::vector<std::uint32_t>> onStep1;
        for (int toy = 1; toy <= 3; ++toy) {
            stage::Node* basket = at("drop_1_" + std::to_string(baskets[std::size_t(toy - 1)]));
            onStep1[toy] = picture(*basket).pixels;
            // A set keeps equal pictures once, so a size of 1 at the end means that the toy looked
            // the same in all three baskets.
            looks[toy].insert(onStep1[toy]);
        }
        up(600, 600);
        nextStep();
        ASSERT_EQ(act->currentFrame(), 2);
        stage::Node* full = at("baskets_full");
        ASSERT_NE(full, nullptr);
        for (int toy = 1; toy <= 3; ++toy) {
            // The clips on the later steps are named by basket, not by toy, so the toy's number is
            // first turned into its basket.
            int b = baskets[std::size_t(toy - 1)];
            stage::Node* basket = full->getChildByName("full_" + std::to_string(b));
            ASSERT_NE(basket, nullptr) << b;
            EXPECT_EQ(picture(*basket).pixels, onStep1[toy]) << "basket " << b << " still shows toy " << toy;
        }
    }
    // Whichever basket it went to, a toy looks the same in it, and no two toys look alike.
    for (int toy = 1; toy <= 3; ++toy) EXPECT_EQ(looks[toy].size(), 1u) << "toy " << toy;
    EXPECT_NE(*looks[1].begin(), *looks[2].begin());
    EXPECT_NE(*looks[2].begin(), *looks[3].begin());
    EXPECT_NE(*looks[1].begin(), *looks[3].begin());
}

TEST_F(CleaningTest, AStrokeKeepsDrawingOverTheStatusDisplayAndOutOfTheWindowAndEndsWhereverItIsLifted) {
    tidy({1, 2, 3});
    up(600, 600);
    nextStep();
    ASSERT_EQ(act->currentFrame(), 2);
    auto& paint = act->paint();
    pressTool("drawTool_2");
    ASSERT_TRUE(paint.stroking());
    move(140, 700);
    // Taken after the first move over the hay, so that the drop checked below comes from the way
    // out alone.
    int left = paint.remaining();
    move(300, 60);     // over the status display
    move(-60, 700);    // out of the window
    EXPECT_TRUE(paint.stroking());
    EXPECT_LT(paint.remaining(), left) << "the strokes on the way out were counted";
    // A new starting value, so that the way back in has to count by itself.
    left = paint.remaining();
    move(600, 716);    // back over the hay
    EXPECT_LT(paint.remaining(), left);
    EXPECT_TRUE(game->stage().systemPointerHidden());
    up(1400, 900);     // lifted outside the window
    EXPECT_FALSE(paint.stroking());
    EXPECT_FALSE(game->stage().systemPointerHidden());
    // Time for the tool to travel back to its place on the shelf, checked next.
    seconds(0.4);
    EXPECT_EQ(pos("drawTool_2").x, 890);
    EXPECT_EQ(pos("drawTool_2").y, 636);
    EXPECT_TRUE(at("hint_mc")->visible());
}

TEST_F(CleaningTest, TheStrawGrowsAHundredthPerTenPixelsRubbedAndKeepsWhatItReachedWhenLetGo) {
    tidy({2, 3, 1});
    up(600, 600);
    nextStep();
    for (int step = 2; step <= 5; ++step) {
        paintStep(800);
        nextStep();
    }
    ASSERT_EQ(act->currentFrame(), 6);
    stage::Node* straw = at("showItem_1");
    EXPECT_EQ(straw->alpha(), 0);
    pressTool("alphaTool_6");
    EXPECT_EQ(straw->alpha(), 0);
    move(420, 700);  // the way from the shelf counts where it lies over the floor
    // How much the way from the shelf adds is not fixed here, so the growth below is measured from
    // this value.
    double in = straw->alpha();
    // Twenty moves of 20 pixels make 400 pixels, which at a hundredth per ten pixels is 0.40.
    for (int i = 0; i < 20; ++i) move(i % 2 ? 420 : 400, 700);  // 20 px a move
    EXPECT_NEAR(straw->alpha(), in + 0.40, 1e-9);
    double reached = straw->alpha();
    up(400, 700);
    EXPECT_TRUE(act->canSelectTool);
    EXPECT_NEAR(straw->alpha(), reached, 1e-9);
    seconds(0.4);
    EXPECT_NEAR(straw->alpha(), reached, 1e-9);
    move(420, 700);  // not held: nothing grows
    EXPECT_NEAR(straw->alpha(), reached, 1e-9);
    pressTool("alphaTool_6");
    move(420, 700);
    // The way back from the shelf may already finish the straw, so either further growth or a
    // completed step will do.
    EXPECT_TRUE(straw->alpha() > reached || act->completedSteps() == 6) << "partly grown straw goes on from where it was";
    int moves = 0;
    // The cap of 100 moves ends the loop even if the step never completes.
    for (; act->completedSteps() == 5 && moves < 100; ++moves) move(moves % 2 ? 420 : 400, 700);
    // 0.3 divided by 0.02 is 15 moves, with one more allowed for rounding.
    EXPECT_LE(moves, 16) << "what was left of it: at most 0.3 at 0.02 a move";
    EXPECT_EQ(straw->alpha(), 1);
    EXPECT_EQ(act->completedSteps(), 6);
}

// Coins are paid step by step, so two finished steps leave 20. The bar and the state of the stable
// change only with a whole cleaning and must stay as they were.
TEST_F(CleaningTest, LeavingHalfwayKeepsTheCoinsAndTheBar) {
    int coins = Data::TOTAL_MONEY;
    int bar = Data::CLEAN_HEALTH;
    int clean = Data::STABLE_CLEAN;
    tidy({1, 2, 3});
    up(600, 600);
    nextStep();
    paintStep(800);
    nextStep();
    tap(at("back"));
    seconds(0.4);
    tap(at("leave_panel")->getChildByName("yes"));
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 20);
    EXPECT_EQ(Data::CLEAN_HEALTH, bar);
    EXPECT_EQ(Data::STABLE_CLEAN, clean);
    boot();
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 20);
}

// Saying yes only notes the request in Session; the stable keeps its 1. Entering the map at "LS"
// carries it out, raises the stable to 3 and clears the note, so that it is not carried out twice.
TEST_F(CleaningTest, TheSkipOfferCleansTheStableOnTheNextMapEntryButLeavesTheBar) {
    double diamonds = Data::DIAMONDS;
    Data::STABLE_CLEAN = 1;
    int bar = Data::CLEAN_HEALTH;
    tap(at("skip"));
    tap(at("skip_panel")->getChildByName("yes"));
    EXPECT_TRUE(Session::skipStep);
    EXPECT_EQ(Session::stepToSkip, 4);
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    EXPECT_EQ(Data::STABLE_CLEAN, 1);
    outer().gotoAndStop("LS");
    EXPECT_FALSE(Session::skipStep);
    EXPECT_EQ(Data::STABLE_CLEAN, 3);
    EXPECT_EQ(Data::CLEAN_HEALTH, bar);
    EXPECT_EQ(Data::DIAMONDS, diamonds + 1);
}
