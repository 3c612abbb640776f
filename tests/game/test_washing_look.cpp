// Horse washing as a child sees it, checked on the real scenes: nothing to tap outside the stage,
// each step's picture free of the mess the steps before it cleaned away, the coin number readable
// under the reward sparkles, the pony standing where the stable view shows it.
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "game_fixture.h"
#include "grooming/care_tool_engine.h"
#include "grooming/paint_tool.h"
#include "stage/content.h"
#include "stage/render.h"

using glimmer::Data;
using glimmer::Session;

namespace {

class WashingLookTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
        Session::firstTime = false;
        outer().gotoAndStop(4);
        ticks(1);
        washing = dynamic_cast<stage::Clip*>(outer().childAt(0));
        ASSERT_NE(washing, nullptr);
    }
    stage::Clip* washing = nullptr;
};

/// The ids of the pieces of art on show under `n`.
void artOnShow(const stage::Node& n, std::set<std::string>& ids) {
    if (!n.visible() || n.alpha() <= 0) return;
    if (auto* a = dynamic_cast<const stage::Art*>(&n); a && a->art()) ids.insert(a->art()->id());
    for (auto& c : n.children()) artOnShow(*c, ids);
}

bool insideStage(const stage::Rect& b) { return b.x >= 0 && b.y >= 0 && b.x + b.w <= 1280 && b.y + b.h <= 800; }

}  // namespace

TEST_F(WashingLookTest, EverythingToTapOnEveryStepIsInsideTheStage) {
    for (int step = 1; step <= 7; ++step) {
        washing->gotoAndStop(step);
        for (const std::string& name :
             {std::string("back"), std::string("skip"), std::string("done"), "drawTool_" + std::to_string(step)}) {
            stage::Node* n = washing->getChildByName(name);
            if (!n || !n->visible()) continue;
            stage::Rect b = n->bounds();
            EXPECT_TRUE(insideStage(b)) << "step " << step << ": " << name << " reaches " << b.x << "," << b.y
                                        << " to " << b.x + b.w << "," << b.y + b.h;
        }
    }
}

// Mud off, straw off, foam on, foam rinsed away, water towelled dry, the dull film polished off.
TEST_F(WashingLookTest, EachStepShowsNoneOfTheMessTheStepsBeforeItCleanedAway) {
    const std::vector<std::set<std::string>> gone = {
        {}, {"mud"}, {"mud", "straw"}, {"mud", "straw"}, {"mud", "straw", "foam"},
        {"mud", "straw", "foam", "water"}, {"mud", "straw", "foam", "water", "film"}};
    for (int step = 1; step <= 7; ++step) {
        washing->gotoAndStop(step);
        std::set<std::string> ids;
        artOnShow(*washing, ids);
        for (const std::string& mess : gone[step - 1])
            EXPECT_EQ(ids.count(mess), 0u) << "step " << step << " still shows the " << mess;
    }
}

TEST_F(WashingLookTest, TheCoinNumberStaysReadableUnderTheRewardSparkles) {
    ticks(5);
    auto* burst = dynamic_cast<stage::Clip*>(node("reward_anim"));
    stage::Node* number = node("coins_mc/money_text");
    ASSERT_NE(burst, nullptr);
    ASSERT_NE(number, nullptr);
    stage::Rect b = number->bounds();
    stage::Renderer r(1280, 800);
    r.setPartial(false);
    auto numberPixels = [&] {
        const stage::Image& img = r.render(game->stage());
        std::vector<std::uint32_t> px;
        for (int y = int(b.y); y < int(b.y + b.h); ++y)
            for (int x = int(b.x); x < int(b.x + b.w); ++x) px.push_back(img.at(x, y));
        return px;
    };
    for (int f = 2; f <= burst->totalFrames(); f += 2) {
        burst->gotoAndStop(f);
        burst->setVisible(true);
        auto with = numberPixels();
        burst->setVisible(false);
        auto without = numberPixels();
        EXPECT_TRUE(with == without) << "the sparkles cross the coin number on their frame " << f;
    }
}

TEST_F(WashingLookTest, ThePonyStandsWhereTheStableViewShowsIt) {
    stage::Node* here = washing->getChildByName("horse");
    ASSERT_NE(here, nullptr);
    stage::Rect inWashing = here->bounds();
    outer().gotoAndStop("view");
    ticks(1);
    stage::Node* there = outer().childAt(0)->getChildByName("decoHorse_mc");
    ASSERT_NE(there, nullptr);
    stage::Rect inStable = there->bounds();
    EXPECT_NEAR(inWashing.x, inStable.x, 4);
    EXPECT_NEAR(inWashing.y, inStable.y, 4);
    EXPECT_NEAR(inWashing.w, inStable.w, 4);
    EXPECT_NEAR(inWashing.h, inStable.h, 4);
}

// A quick finger is sampled far apart; the stroke still runs along its path, not along the
// straight chords between the samples.
TEST_F(WashingLookTest, AStrokeFollowsTheFingerAlongACurve) {
    auto* engine = dynamic_cast<glimmer::CareToolEngine*>(washing);
    ASSERT_NE(engine, nullptr);
    stage::Node* tool = washing->getChildByName("drawTool_1");
    ASSERT_NE(tool, nullptr);
    auto& st = game->stage();
    stage::Point c = tool->bounds().center();
    st.pointerDown(c.x, c.y);
    ticks(1);
    const double cx = 600, cy = 520, r = 200, pi = 3.14159265358979;
    // Half a circle in five samples, one a tick, after one sample on the way in (a finger comes to
    // a curve from somewhere; where it turned sharply there is a corner).
    for (int k = -1; k <= 4; ++k) {
        double a = pi + k * pi / 4;
        st.pointerMove(cx + r * std::cos(a), cy + r * std::sin(a));
        ticks(1);
    }
    ASSERT_TRUE(engine->paint().stroking());
    const auto& strokes = engine->paint().coverage().strokes();
    stage::Image img = stage::renderToImage(*strokes, 1200, 750, stage::Matrix{}, 0xFFFFFFFF);
    const std::uint32_t paint = 0xFF000000u | engine->paint().coverage().color();
    for (int k = 0; k < 4; ++k) {  // between two samples, just inside the outer edge of the path
        double a = pi + (k + 0.5) * pi / 4, out = r + 56;
        int x = int(cx + out * std::cos(a)), y = int(cy + out * std::sin(a));
        EXPECT_EQ(img.at(x, y), paint) << "the stroke cuts the corner between samples " << k << " and " << k + 1;
    }
    st.pointerUp(cx + r, cy);
    ticks(1);
}
