// The paint step: coverage counted per segment agrees with a render of all strokes, the target,
// colour and tolerance come from the step's nodes, and the object ends shown or hidden.
#include "stage/render.h"
#include "test_grooming_fixture.h"

using glimmer::Coverage;
using glimmer::Data;

namespace {

// Draws a black ellipse on white with margins of 40 and 30 px, so a 420 by 300 image holds one of
// 340 by 240. Its soft edge gives greys, which are neither target nor background.
stage::Image ellipseTarget(int w, int h) {
    stage::Shape s;
    s.beginFill(0x000000);
    s.drawEllipse(40, 30, w - 80, h - 60);
    s.endFill();
    return stage::renderToImage(s, w, h, stage::Matrix{}, 0xFFFFFFFF);
}

}  // namespace

// Coverage works segment by segment; the reference draws all strokes so far into one shape and
// renders it anew at each update. Both must agree on the number of target pixels left after each
// one, not just at the end.
TEST(PaintCoverage, CountsExactlyWhatARenderOfEveryStrokeSoFarCovers) {
    const int W = 420, H = 300;
    stage::Image target = ellipseTarget(W, H);
    for (std::uint32_t color : {0x8FD3FFu, 0x7A5C3Au}) {
        Coverage c;
        c.setColor(color);
        c.setTarget(target);
        std::vector<bool> left(std::size_t(W) * H);
        // Pure black alone counts as target, so the grey edge pixels of the ellipse are left out.
        for (std::size_t i = 0; i < left.size(); ++i) left[i] = target.pixels[i] == 0xFF000000;
        int expected = c.total();
        // The ellipse has about 64,000 pixels; the check guards against comparing counts on a
        // nearly empty target.
        ASSERT_GT(expected, 50000);
        stage::Shape all;
        // Rows closer than the stroke's width, fractional positions and a back-track: soft edges
        // of neighbouring strokes overlap, which per-segment renders alone would miss.
        std::vector<stage::Point> pts;
        // Four rows 87.5 px apart under a stroke 130 px wide, run alternately left to right and
        // right to left, so the path never jumps between rows.
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k <= 12; ++k)
                pts.push_back({row % 2 ? 400 - k * 31.3 : 10 + k * 31.3, 20 + row * 87.5 + (k % 3) * 0.37});
        pts.push_back({200.5, 150.25});
        pts.push_back({200.5, 150.25});  // a zero-length update adds nothing
        for (std::size_t i = 1; i < pts.size(); ++i) {
            // The reference skips the repeated point, but addSegment() below is still called with
            // it and has to return an unchanged count.
            if (!(pts[i] == pts[i - 1])) {
                all.lineStyle(130, color, 1, stage::Shape::Caps::Round);
                all.moveTo(pts[i - 1].x, pts[i - 1].y);
                all.lineTo(pts[i].x, pts[i].y);
            }
            stage::Image full = stage::renderToImage(all, W, H, stage::Matrix{}, 0xFFFFFFFF);
            for (std::size_t p = 0; p < left.size(); ++p)
                if (left[p] && full.pixels[p] == (0xFF000000u | color)) {
                    // A pixel is struck off once and stays so, even if a later render no longer
                    // shows the exact paint colour there.
                    left[p] = false;
                    --expected;
                }
            ASSERT_EQ(c.addSegment(pts[i - 1], pts[i]), expected) << "update " << i;
        }
        // Makes sure the strokes really covered the ellipse; two counts that hardly moved would
        // agree as well.
        EXPECT_LT(expected, c.total() / 10);
    }
}

TEST(PaintCoverage, EmptyTargetsAndWhitePaintAreDoneAtTheFirstUpdate) {
    Coverage none;
    none.setColor(0x123456);
    // All white means no black pixel to cover, so the total is 0 and even a zero-length segment
    // reports nothing left.
    none.setTarget(stage::Image(50, 50, 0xFFFFFFFF));
    EXPECT_EQ(none.total(), 0);
    EXPECT_EQ(none.addSegment({0, 0}, {0, 0}), 0);
    Coverage white;
    white.setColor(0xFFFFFF);
    white.setTarget(ellipseTarget(200, 150));
    // The total still counts the black pixels, while the segment far outside the 200 by 150 image
    // brings what is left to 0.
    EXPECT_GT(white.total(), 0);
    EXPECT_EQ(white.addSegment({500, 500}, {500, 500}), 0) << "untouched pixels already match white paint";
}

TEST_F(GroomingTest, PaintTargetColourAndToleranceComeFromTheStepNodes) {
    startOn(4);
    auto& paint = fx->paint();
    EXPECT_EQ(paint._color, 0x8FD3FFu);
    EXPECT_EQ(paint.totalPixels, 10000);
    // 8 percent of the 10000 target pixels, from percentVar[4] in the fixture; step 5 has 0
    // percent and so tolerates none.
    EXPECT_EQ(paint.diffVal, 800);
    EXPECT_EQ(fx->currentTool.get(), at("drawTool_4"));
    startOn(5);
    EXPECT_EQ(fx->paint().diffVal, 0);
}

TEST_F(GroomingTest, StrokesAwayFromTheTargetAndPressesOffTheToolCountNothing) {
    startOn(4);
    auto& paint = fx->paint();
    // Down off the tool: no stroke, no cursor.
    down(700, 650);
    // These moves pass over the target with the pointer down, but the press began off the tool, so
    // they are not a stroke.
    move(350, 350);
    move(360, 360);
    up(360, 360);
    EXPECT_FALSE(paint.stroking());
    EXPECT_FALSE(at("cursor")->visible());
    EXPECT_EQ(paint.remaining(), 10000);
    // A stroke below the target: the tool follows, but no target pixel is covered.
    down(150, 650);
    EXPECT_TRUE(paint.stroking());
    for (int x = 150; x <= 900; x += 25) move(x, 600);
    EXPECT_EQ(paint.remaining(), 10000);
    EXPECT_DOUBLE_EQ(at("drawTool_4")->x(), 900);
    // The stroke is drawn even though it covers no target pixel: drawing and counting are
    // separate.
    EXPECT_GT(paint.clip->commands().size(), 0u);
    up(900, 600);
    EXPECT_FALSE(paint.stroking());
    seconds(0.3);
    EXPECT_DOUBLE_EQ(at("drawTool_4")->x(), 150);
    EXPECT_DOUBLE_EQ(at("drawTool_4")->y(), 650);
}

// Rubs in small steps to catch the exact update that completes the step. While it is open, more
// than 800 pixels must be left; once it is done, 800 or fewer.
TEST_F(GroomingTest, TheStepCompletesOnTheUpdateThatLeavesTheToleranceOrLess) {
    startOn(4);
    auto& paint = fx->paint();
    int coins = Data::TOTAL_MONEY;
    down(150, 650);
    move(200, 440);
    int before = paint.remaining();
    for (int x = 200; x <= 480 && fx->completedSteps() == 0; x += 4) {
        // Read before the pair of moves, so it is above 800 whichever of the two completes the
        // step.
        before = paint.remaining();
        move(x, 440);  // the stroke's lower half crosses the target
        if (fx->completedSteps() == 0) {
            ASSERT_GT(paint.remaining(), 800);
            move(x, 350);
        }
        if (fx->completedSteps() == 0) {
            ASSERT_GT(paint.remaining(), 800);
        }
    }
    // Fails if the loop ran through to x 480 without completing the step.
    ASSERT_EQ(fx->completedSteps(), 1);
    EXPECT_GT(before, 800);
    EXPECT_LE(paint.remaining(), 800);
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 10);
    EXPECT_FALSE(fx->currentTool);
    EXPECT_FALSE(at("drawTool_4")->visible());
    EXPECT_FALSE(at("cursor")->visible());
    EXPECT_FALSE(game->stage().systemPointerHidden());
}

TEST_F(GroomingTest, OneStrokeOverTheWholeTargetCompletesAtOnceAndTheObjectEndsShownOrHidden) {
    struct Case {
        int frame;
        bool reveal;
    } cases[] = {{4, false}, {5, true}};
    for (auto c : cases) {
        startOn(c.frame);
        const std::string n = std::to_string(c.frame);
        stage::Node* tool = at("drawTool_" + n);
        // Presses the middle of the tool as it is drawn, so that one line serves both steps'
        // tools.
        stage::Point p = tool->bounds().center();
        down(p.x, p.y);
        if (c.frame == 4) move(250, 350);
        // Read after the way in on step 4, so the ten coins must come from the single move that
        // follows.
        int coins = Data::TOTAL_MONEY;
        move(450, 350);
        EXPECT_EQ(fx->completedSteps(), 1) << c.frame;
        EXPECT_EQ(Data::TOTAL_MONEY, coins + 10) << c.frame;
        if (c.frame == 5) {
            // Checked for step 5 alone, whose tolerance is 0; step 4 may complete with up to 800
            // pixels left.
            EXPECT_EQ(fx->paint().remaining(), 0);
        }
        stage::Node* obj = at("paintTarget_" + n);
        stage::Node* layer = fx->paint().strokeLayer();
        EXPECT_EQ(obj->visible(), c.reveal) << c.frame;
        if (c.reveal) {
            // Revealing uses the strokes as the object's mask, so painted parts are the ones that
            // show. Hiding, below, rubs them out of it instead.
            EXPECT_EQ(obj->mask(), layer);
        } else {
            EXPECT_EQ(layer->parent(), obj) << "the stroke layer erases from inside the object";
            EXPECT_EQ(layer->blend(), stage::Blend::Erase);
            EXPECT_EQ(obj->blend(), stage::Blend::Layer);
        }
        // The layer ends with a full-canvas fill of the paint colour.
        auto* fill = dynamic_cast<stage::Bitmap*>(layer->childAt(layer->numChildren() - 1));
        // The fill must be the last child, on top of the strokes, so that it also covers pixels
        // the tolerance left unpainted.
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->image()->width, 1200);
        EXPECT_EQ(fill->image()->height, 750);
        EXPECT_EQ(fill->image()->count(stage::argb(0x8F, 0xD3, 0xFF)), 1200u * 750u);
        up(450, 350);
    }
}

TEST_F(GroomingTest, TheToolSoundPlaysOverTheZoneAndRepeatsOnlyWhileActive) {
    startOn(4);
    audio->takePlays();
    // Takes the log on each call, so a result counts the plays since the call before it.
    auto broomPlays = [&] {
        int n = 0;
        for (auto& p : audio->takePlays()) n += p.name == "Broom";
        return n;
    };
    double len = audio->lengthOf("Broom");
    // Without a sound length the waits below could not be timed, so the test is skipped rather
    // than failed.
    if (len <= 0) GTEST_SKIP() << "the game sounds are not generated in this build";
    down(150, 650);
    move(200, 650);
    EXPECT_EQ(broomPlays(), 0);
    move(270, 430);  // into hitZone (but off the target's reach)
    EXPECT_EQ(clipAt("drawTool_4")->currentFrame(), 2);
    EXPECT_EQ(broomPlays(), 1);
    move(280, 430);
    EXPECT_EQ(broomPlays(), 0) << "not restarted while playing";
    // Waits just past the sound's end; the tool has not left the zone, so it starts once more.
    seconds(len + 0.1);
    EXPECT_EQ(broomPlays(), 1) << "repeats while the tool is active";
    move(600, 650);  // out of the zone: the sound plays out and stops there
    EXPECT_EQ(clipAt("drawTool_4")->currentFrame(), 1);
    // The tool goes back to frame 1 at once, but the sound already started is not cut off; the
    // flag falls when it has run out.
    EXPECT_TRUE(fx->paint().soundIsPlaying);
    seconds(len + 0.1);
    EXPECT_FALSE(fx->paint().soundIsPlaying);
    EXPECT_EQ(broomPlays(), 0);
}
