// The window's coordinate mapping, and the loop on SDL's dummy display.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/window.h"
#include "stage/content.h"
#include "stage/render.h"
#include "stage/stage.h"

using platform::computeLetterbox;
using platform::Letterbox;
using platform::windowToStage;

TEST(Letterbox, FitsTheStageCentredWithItsAspect) {
    struct Case {
        int winW, winH, drawW, drawH;
        Letterbox want;
    };
    const Case cases[] = {
        {1280, 800, 1280, 800, {1.0, 0, 0, 1280, 800, 1, 1}},           // exact fit
        {1920, 1080, 1920, 1080, {1.35, 96, 0, 1728, 1080, 1, 1}},      // wider: bars left and right
        {800, 800, 800, 800, {0.625, 0, 150, 800, 500, 1, 1}},          // taller: bars above and below
        {1280, 800, 2560, 1600, {2.0, 0, 0, 2560, 1600, 2, 2}},         // HiDPI: points vs pixels
        {1000, 700, 2000, 1400, {1.5625, 0, 75, 2000, 1250, 2, 2}},
        {0, 0, 0, 0, {}},                                               // minimised
    };
    for (auto& c : cases) {
        Letterbox lb = computeLetterbox(c.winW, c.winH, c.drawW, c.drawH, 1280, 800);
        EXPECT_EQ(lb, c.want) << c.winW << "x" << c.winH << " drawn " << c.drawW << "x" << c.drawH;
    }
}

TEST(Letterbox, WindowPointsMapBackOntoTheStage) {
    struct Case {
        int winW, winH, drawW, drawH;
        double wx, wy;
        stage::Point want;
    };
    const Case cases[] = {
        {1280, 800, 1280, 800, 640, 400, {640, 400}},
        {1920, 1080, 1920, 1080, 96, 0, {0, 0}},            // top-left corner of the picture
        {1920, 1080, 1920, 1080, 1824, 1080, {1280, 800}},  // bottom-right corner
        {1920, 1080, 1920, 1080, 48, 540, {-35.5555555555556, 400}},  // on the left bar: off stage
        {800, 800, 800, 800, 400, 150, {640, 0}},
        {1280, 800, 2560, 1600, 640, 400, {640, 400}},      // mouse in points, picture in pixels
        {1000, 700, 2000, 1400, 500, 37.5, {640, 0}},
    };
    for (auto& c : cases) {
        Letterbox lb = computeLetterbox(c.winW, c.winH, c.drawW, c.drawH, 1280, 800);
        stage::Point p = windowToStage(lb, c.wx, c.wy);
        EXPECT_NEAR(p.x, c.want.x, 1e-6) << c.winW << "x" << c.winH << " at " << c.wx << "," << c.wy;
        EXPECT_NEAR(p.y, c.want.y, 1e-6) << c.winW << "x" << c.winH << " at " << c.wx << "," << c.wy;
    }
}

class DummyDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        auto dot = stage::make<stage::Shape>();
        dot->beginFill(0x336699);
        dot->drawCircle(0, 0, 40);
        dot->endFill();
        stage.root().addChild(dot);
        dot_ = dot.get();
    }
    stage::Stage stage;
    stage::Renderer renderer{1280, 800};
    stage::Node* dot_ = nullptr;
};

TEST_F(DummyDisplay, AStillScreenIsDrawnOnceAndChangesRedraw) {
    platform::Window win({.width = 640, .height = 400});
    ASSERT_TRUE(win.ok());
    int ticks = 0;
    int rc = win.run(stage, renderer, [&] {
        ++ticks;
        if (ticks == 5) dot_->setX(300);  // one change: one more frame
        if (ticks == 12) win.requestQuit(7);
    });
    EXPECT_EQ(rc, 7);
    EXPECT_EQ(ticks, 12);
    EXPECT_EQ(win.stats().ticks, 12u);
    EXPECT_EQ(win.stats().frames, 2u);
    EXPECT_EQ(stage.tickCount(), 12u);
}

TEST_F(DummyDisplay, RunsAgainAfterAQuitAndReturnsEachCode) {
    platform::Window win({.width = 1280, .height = 800});
    ASSERT_TRUE(win.ok());
    for (int code : {0, 3}) {
        int ticks = 0;
        EXPECT_EQ(win.run(stage, renderer, [&] { if (++ticks == 2) win.requestQuit(code); }), code);
    }
    EXPECT_FALSE(win.fullscreen());
    win.setFullscreen(true);
    EXPECT_TRUE(win.fullscreen());
}
