// The window's coordinate mapping, and the loop on SDL's dummy display.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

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
        stage.tick();  // the frame step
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

// At rest the loop wakes for a few ticks at once; the ticks themselves are as many as ever, and
// a drawn frame or an event brings back a wake-up a tick for a while.
TEST_F(DummyDisplay, AScreenAtRestWakesForSeveralTicksAtOnceUntilAFrameOrAnEvent) {
    using platform::Window;
    platform::Window win({.width = 640, .height = 400});
    ASSERT_TRUE(win.ok());
    constexpr int kRest = Window::kRestTicks, kLong = 2 * Window::kRestTicks;
    int ticks = 0;
    std::vector<unsigned long long> waits;  // resting waits so far, after each tick
    const int moved = kLong, evented = 2 * kLong, end = 3 * kLong;
    int rc = win.run(stage, renderer, [&] {
        stage.tick();
        ++ticks;
        waits.push_back(win.stats().restingWaits);
        if (ticks == moved) dot_->setX(dot_->x() + 50);  // a frame to draw
        if (ticks == evented) {
            SDL_Event e{};
            e.type = SDL_USEREVENT;
            SDL_PushEvent(&e);
        }
        if (ticks == end) win.requestQuit(4);
    });
    EXPECT_EQ(rc, 4);
    EXPECT_EQ(win.stats().ticks, unsigned(end));
    EXPECT_EQ(stage.tickCount(), unsigned(end)) << "every tick still runs";
    auto at = [&](int tick) { return waits[tick - 1]; };
    EXPECT_EQ(at(kRest), 0u) << "not at rest before a second without change";
    EXPECT_GT(at(moved), 0u) << "at rest after it";
    // A resting wait lets at least kRestBatch - 1 ticks fall due: far fewer wake-ups than ticks.
    EXPECT_LE(at(moved) - at(kRest), unsigned(moved - kRest) / (Window::kRestBatch - 1) + 1);
    for (int t : {moved, evented}) {
        SCOPED_TRACE(t == moved ? "after a drawn frame" : "after an event");
        EXPECT_EQ(at(t + kRest - 1), at(t + 1)) << "a wake-up a tick again";
        EXPECT_GT(at(t + kLong - 1), at(t + 1)) << "then at rest again";
    }
}

TEST_F(DummyDisplay, RunsAgainAfterAQuitAndReturnsEachCode) {
    platform::Window win({.width = 1280, .height = 800});
    ASSERT_TRUE(win.ok());
    for (int code : {0, 3}) {
        int ticks = 0;
        EXPECT_EQ(win.run(stage, renderer, [&] {
            stage.tick();
            if (++ticks == 2) win.requestQuit(code);
        }), code);
    }
    EXPECT_FALSE(win.fullscreen());
    win.setFullscreen(true);
    EXPECT_TRUE(win.fullscreen());
}

namespace {
Uint32 gWindowId = 0;
int rememberWindow(void*, SDL_Event* e) {
    if (e->type == SDL_WINDOWEVENT) gWindowId = e->window.windowID;
    return 0;
}
}  // namespace

// The window's framebuffer is drawn into as is: no copy of the frame kept beside it, and what
// moved is right on screen after a partial redraw.
TEST_F(DummyDisplay, TheRendererDrawsStraightIntoTheWindowsPixels) {
    SDL_AddEventWatch(rememberWindow, nullptr);  // before the window: its first events tell its id
    platform::Window win({.width = 1280, .height = 800, .stageColor = 0xFF202020});
    ASSERT_TRUE(win.ok());
    std::vector<std::string> problems;
    int ticks = 0;
    win.run(stage, renderer, [&] {
        stage.tick();  // the frame step
        ++ticks;
        if (ticks == 3) dot_->setPos(300, 0);
        if (ticks == 6) dot_->setPos(700, 0);
        if (ticks < 9) return;
        win.requestQuit();
        if (!renderer.framebuffer().empty()) problems.push_back("the renderer keeps a framebuffer of its own");
        SDL_Window* w = gWindowId ? SDL_GetWindowFromID(gWindowId) : nullptr;
        SDL_Surface* s = w ? SDL_GetWindowSurface(w) : nullptr;
        if (!s) return problems.push_back("no window surface");
        auto at = [&](int x, int y) { return static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF; };
        if (at(300, 0) != 0x202020) problems.push_back("the dot's old place is not cleared");
        if (at(700, 0) != 0x336699) problems.push_back("the dot is not drawn at its new place");
    });
    SDL_DelEventWatch(rememberWindow, nullptr);
    gWindowId = 0;
    EXPECT_EQ(ticks, 9);
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << (problems.empty() ? "" : problems[0]);
    EXPECT_FALSE(renderer.framebuffer().empty()) << "after the run it draws into its own again";
}

// What the window really shows, read back from its framebuffer after every present: the whole
// stage inside the bars, whatever full-screen switches and resizes (as a window manager makes
// them, between the game's ticks) came before.
TEST_F(DummyDisplay, AnyNumberOfFullScreenTogglesAndResizesShowTheWholePictureWithBars) {
    constexpr std::uint32_t kStage = 0x336699, kBar = 0x2B1D16;
    auto fill = stage::make<stage::Shape>();
    fill->beginFill(kStage);
    fill->drawRect(0, 0, 1280, 800);
    fill->endFill();
    stage.root().addChildAt(fill, 0);
    platform::Window win({.width = 640, .height = 400, .barColor = 0xFF000000 | kBar, .stageColor = 0xFF000000 | kStage});
    ASSERT_TRUE(win.ok());
    std::vector<bool> told;
    win.onFullscreenToggled([&](bool on) { told.push_back(on); });
    SDL_AddEventWatch(rememberWindow, nullptr);

    // One step every few ticks: F11, or the window manager giving the window a new size.
    struct Step {
        bool f11;
        int w, h;
    };
    const Step steps[] = {{true, 0, 0},  {true, 0, 0},  {false, 900, 700}, {true, 0, 0},  {true, 0, 0},
                          {false, 500, 600}, {true, 0, 0}, {false, 1000, 300}, {true, 0, 0}, {true, 0, 0},
                          {false, 640, 400}, {true, 0, 0}, {true, 0, 0}};
    std::vector<std::string> problems;
    std::size_t next = 0;
    int ticks = 0, checked = 0;
    auto pixel = [](SDL_Surface* s, int x, int y) {
        return static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF;
    };
    win.run(stage, renderer, [&] {
        stage.tick();  // the frame step
        ++ticks;
        dot_->setX(ticks % 2 ? 300 : 310);  // something changes every tick, so every tick presents
        SDL_Window* w = gWindowId ? SDL_GetWindowFromID(gWindowId) : nullptr;
        [&] {
            SDL_Surface* s = w ? SDL_GetWindowSurface(w) : nullptr;
            if (!s) return;
            int ww = 0, wh = 0;
            SDL_GetWindowSize(w, &ww, &wh);
            auto lb = computeLetterbox(ww, wh, s->w, s->h, 1280, 800);
            std::string at = "after step " + std::to_string(next) + " at " + std::to_string(s->w) + "x" +
                             std::to_string(s->h);
            // Corners of the picture: the stage; the middle of each bar: the bar colour. A framebuffer
            // made since the last picture is still blank (0): nothing to look at yet.
            std::pair<int, int> corners[] = {{lb.x + 2, lb.y + 2}, {lb.x + lb.w - 3, lb.y + 2},
                                             {lb.x + 2, lb.y + lb.h - 3}, {lb.x + lb.w - 3, lb.y + lb.h - 3}};
            bool blank = true;
            for (auto [x, y] : corners) blank = blank && pixel(s, x, y) == 0;
            if (blank) return;
            ++checked;
            for (auto [x, y] : corners)
                if (pixel(s, x, y) != kStage) problems.push_back(at + ": picture corner " + std::to_string(x) + "," + std::to_string(y));
            if (lb.x > 2 && pixel(s, lb.x / 2, s->h / 2) != kBar) problems.push_back(at + ": left bar");
            if (lb.y > 2 && pixel(s, s->w / 2, lb.y / 2) != kBar) problems.push_back(at + ": top bar");
            int right = s->w - lb.x - lb.w, bottom = s->h - lb.y - lb.h;
            if (right > 2 && pixel(s, s->w - right / 2 - 1, s->h / 2) != kBar) problems.push_back(at + ": right bar");
            if (bottom > 2 && pixel(s, s->w / 2, s->h - bottom / 2 - 1) != kBar) problems.push_back(at + ": bottom bar");
        }();
        if (ticks % 3 != 0) return;
        if (next == std::size(steps)) {
            win.requestQuit();
            return;
        }
        const Step& st = steps[next++];
        if (st.f11) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_F11;
            SDL_PushEvent(&e);
        } else if (w) {
            if (win.fullscreen()) win.setFullscreen(false);
            SDL_SetWindowSize(w, st.w, st.h);  // lands before this tick's picture is shown
        }
    });
    SDL_DelEventWatch(rememberWindow, nullptr);
    gWindowId = 0;
    EXPECT_EQ(next, std::size(steps));
    EXPECT_GT(checked, int(std::size(steps)));
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << (problems.empty() ? "" : problems[0]);
    EXPECT_EQ(told.size(), 9u) << "each F11 is told";
}
