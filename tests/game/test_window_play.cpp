// The whole game in a real window on SDL's dummy display, through the same loop a family's
// window runs: input arrives as SDL events (several within one tick, as a real display hands them
// over), downloads come back through the game's frame step, and what the window's pixels show is
// what a full drawing of the stage shows.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/data.h"
#include "core/screen.h"
#include "core/services.h"
#include "core/shell.h"
#include "game_fixture.h"
#include "platform/loopback_server.h"
#include "platform/window.h"
#include "root/window_play.h"
#include "stage/content.h"
#include "stage/image.h"
#include "stage/render.h"
#include "support/pictures.h"

using glimmer::Data;
using glimmer::Session;
using testing_http::LoopbackServer;
using testing_http::Response;

namespace {

Uint32 gWindowId = 0;
int rememberWindow(void*, SDL_Event* e) {
    if (e->type == SDL_WINDOWEVENT) gWindowId = e->window.windowID;
    return 0;
}

std::string png(int w, int h) { return test_pictures::pngBytes(w, h, stage::argb(255, 90, 160)); }

// The more-games feed with its eleven tile pictures, and the house ad's portal and picture.
class Downloads {
public:
    Downloads() : server_([this](const std::string& path) { return answer(path); }) {}
    std::string base() const { return server_.base(); }
    std::vector<std::string> paths() const { return server_.paths(); }

private:
    Response answer(const std::string& path) {
        if (path == "/feed.xml") {
            std::string x = "<?xml version=\"1.0\"?><games>";
            for (int i = 0; i < 11; ++i)
                x += "<game><title>g</title><image>" + base() + "/tile/" + std::to_string(i) +
                     ".png</image><link>https://games.example/" + std::to_string(i) + "</link></game>";
            return {200, x + "</games>", "text/xml"};
        }
        if (path.rfind("/tile/", 0) == 0) return {200, tile_, "image/png"};
        if (path.rfind("/data/", 0) == 0) return {200, "x=1&x=yes&y=img/a.png"};
        if (path == "/img/a.png") return {200, ad_, "image/png"};
        return {404, ""};
    }
    std::string tile_ = png(60, 40), ad_ = png(200, 120);
    LoopbackServer server_;  // last: its threads stop before the rest goes
};

class WindowPlayTest : public GameTest {
protected:
    void SetUp() override {
        // SDL's dummy display unless another is asked for (GLIMMER_TEST_VIDEO=x11 under Xvfb).
        const char* video = std::getenv("GLIMMER_TEST_VIDEO");
        ::setenv("SDL_VIDEODRIVER", video ? video : "dummy", 1);
        char tpl[] = "/tmp/glimmer-game-XXXXXX";
        dir = mkdtemp(tpl);
        settingsOverride = {{"more_games_feed_url", downloads.base() + "/feed.xml"},
                            {"house_ad_portal", downloads.base()},
                            {"house_ad_promotion", "https://promo.glimmerpet.example"}};
        boot();
        SDL_AddEventWatch(rememberWindow, nullptr);  // before the window: its first events tell its id
    }
    void TearDown() override {
        SDL_DelEventWatch(rememberWindow, nullptr);
        gWindowId = 0;
        GameTest::TearDown();
    }

    /// Plays in a 1280 × 800 window (stage points are window points), calling `each` after every
    /// frame step with the number of steps so far; it returns false to end the play. At most
    /// `most` steps (real ticks at 30 a second).
    int play(const std::function<bool(int)>& each, int most = 900, int width = 1280, int height = 800) {
        shown = platform::computeLetterbox(width, height, width, height, 1280, 800);
        platform::Window window({.width = width, .height = height});
        EXPECT_TRUE(window.ok());
        int steps = 0;
        return glimmer::playInWindow(*game, window, [&] {
            ++steps;
            if (!each(steps) || steps >= most) {
                if (steps >= most) ADD_FAILURE() << "gave up after " << most << " steps";
                quitWindow();
            }
        });
    }
    static void quitWindow() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }
    /// An SDL pointer event at a stage point, in the window's own points.
    void push(Uint32 type, double sx, double sy) {
        const double x = shown.x + sx * shown.scale, y = shown.y + sy * shown.scale;
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = gWindowId;
            e.motion.x = int(x);
            e.motion.y = int(y);
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = gWindowId;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = int(x);
            e.button.y = int(y);
        }
        SDL_PushEvent(&e);
    }
    /// A tap as the window receives it: press and release within one tick.
    void tapAt(stage::Point p) {
        push(SDL_MOUSEBUTTONDOWN, p.x, p.y);
        push(SDL_MOUSEBUTTONUP, p.x, p.y);
    }
    void tapNode(const std::string& path) {
        stage::Node* n = node(path);
        ASSERT_NE(n, nullptr) << path;
        tapAt(n->bounds().center());
    }
    int tilesShown() {
        int k = 0;
        for (int n = 0; n < 11; ++n) {
            stage::Node* t = node("ad_mc2/buttons_mc/inside_" + std::to_string(n));
            k += t && t->getChildByName("picture");
        }
        return k;
    }
    /// A full drawing of the stage as it stands, at `scale`, by a renderer of its own (nothing
    /// kept from before).
    stage::Image fullDrawing(int w, int h, double scale) {
        stage::Renderer full(1280, 800);
        if (w != 1280 || h != 800) full.setOutput(w, h, scale);
        return full.render(game->stage(), 0xFF000000);
    }
    /// The window's picture (its framebuffer as presented, inside the bars) against a drawing:
    /// "" when alike.
    std::string differenceFrom(const stage::Image& want, const platform::Letterbox& lb) {
        SDL_Window* w = gWindowId ? SDL_GetWindowFromID(gWindowId) : nullptr;
        SDL_Surface* s = w ? SDL_GetWindowSurface(w) : nullptr;
        if (!s || want.width != lb.w || want.height != lb.h) return "no window framebuffer of the picture's size";
        // Alike within a tiny tolerance: 2 levels a channel, and differences no wider than an
        // outline. Art turning as it moves (a tail swishing) is drawn in the window from the
        // pictures it moved through and fresh in the drawing, and their edges differ by a pixel
        // or two; a part of the picture not drawn or drawn wrong differs over an area. So a
        // difference counts only where a pixel and all eight round it differ, and at most 64 may.
        std::vector<char> differs(std::size_t(lb.w) * lb.h, 0);
        int worst = 0, off = 0;
        for (int y = 0; y < lb.h; ++y)
            for (int x = 0; x < lb.w; ++x) {
                std::uint32_t a = static_cast<const std::uint32_t*>(s->pixels)[(y + lb.y) * (s->pitch / 4) + x + lb.x];
                std::uint32_t b = want.pixels[std::size_t(y) * lb.w + x];
                int d = 0;
                for (int sh : {0, 8, 16}) d = std::max(d, std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF)));
                if (d > 2) differs[std::size_t(y) * lb.w + x] = 1, ++off;
                worst = std::max(worst, d);
            }
        int solid = 0, firstX = -1, firstY = -1, lastY = -1;
        for (int y = 1; y + 1 < lb.h; ++y)
            for (int x = 1; x + 1 < lb.w; ++x) {
                bool all = true;
                for (int dy = -1; dy <= 1 && all; ++dy)
                    for (int dx = -1; dx <= 1 && all; ++dx) all = differs[std::size_t(y + dy) * lb.w + x + dx];
                if (!all) continue;
                if (firstX < 0) firstX = x, firstY = y;
                lastY = y;
                ++solid;
            }
        if (solid <= 64) return "";
        if (const char* keep = std::getenv("GLIMMER_WINDOW_DIFFS")) {
            // Both pictures, to look at: the window's and the drawing's.
            stage::Image got(lb.w, lb.h);
            for (int y = 0; y < lb.h; ++y)
                for (int x = 0; x < lb.w; ++x)
                    got.pixels[std::size_t(y) * lb.w + x] =
                        0xFF000000 | static_cast<const std::uint32_t*>(s->pixels)[(y + lb.y) * (s->pitch / 4) + x + lb.x];
            static int n = 0;
            got.savePng(std::string(keep) + "/window-" + std::to_string(n) + ".png");
            want.savePng(std::string(keep) + "/drawing-" + std::to_string(n++) + ".png");
        }
        return std::to_string(off) + " pixels differ (worst by " + std::to_string(worst) + "), " +
               std::to_string(solid) + " of them in areas, from " +
               std::to_string(firstX) + "," + std::to_string(firstY) + " down to y " + std::to_string(lastY);
    }
    stage::Node* find(const std::string& name, stage::Node* from = nullptr) {
        stage::Node* n = from ? from : game->main();
        if (!n) return nullptr;
        if (n->name() == name) return n;
        for (int i = 0; i < n->numChildren(); ++i)
            if (auto* r = find(name, n->childAt(i))) return r;
        return nullptr;
    }

    Downloads downloads;
    platform::Letterbox shown;  // where the stage sits in the window being played
};

}  // namespace

// The feed, the carousel's pictures and the house ad's picture all arrive in a window: the
// replies are handed over by the game's own frame step, which the window runs every tick.
TEST_F(WindowPlayTest, DownloadsComeBackThroughTheWindowLoop) {
    enum { Intro, Tiles, Ad, Done } phase = Intro;
    int since = 0;
    play([&](int) {
        ++since;
        switch (phase) {
            case Intro:
                if (outer().currentFrameLabel() == "TS") phase = Tiles, since = 0;
                break;
            case Tiles:
                if (tilesShown() == 11) {
                    tapNode("close_privacy");
                    tapNode("title/play_button");
                    phase = Ad, since = 0;
                }
                break;
            case Ad:
                if (node("screen_25/adsPlace/picture")) phase = Done;
                break;
            case Done: break;
        }
        return phase != Done;
    });
    EXPECT_EQ(tilesShown(), 11) << "every tile of the carousel got its picture";
    EXPECT_NE(node("screen_25/adsPlace/picture"), nullptr) << "the house ad's picture shows";
    int tilesAsked = 0;
    for (auto& p : downloads.paths()) tilesAsked += p.rfind("/tile/", 0) == 0;
    EXPECT_EQ(tilesAsked, 11);
}

// A quick fling on the map, as a window hands it over (a press, several moves and the release
// within one or a few ticks), scrolls the map and opens nothing, however the moves are spread.
TEST_F(WindowPlayTest, AQuickSwipeOverASignScrollsTheMapAndOpensNothing) {
    struct Case {
        const char* name;
        int movesPerTick;  // moves pushed before each tick
    } cases[] = {{"six moves and the release within one tick", 6},
                 {"two moves a tick", 2},
                 {"one move a tick", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boot();
        toTitle();
        ASSERT_TRUE(glimmer::openScreen("LS"));
        ticks(10);
        stage::Node* map = node("screen_3/map");
        ASSERT_NE(map, nullptr);
        map->setX(-3000);
        // A sign on the map, on screen, with 500 px of map to its left to drag over.
        stage::Node* sign = nullptr;
        for (int k = 1; k <= 30 && !sign; ++k) {
            stage::Node* b = node("screen_3/map/b_" + std::to_string(k));
            if (!b || !b->visible()) continue;
            auto centre = b->bounds().center();
            if (centre.x > 700 && centre.x < 1200 && centre.y > 200 && centre.y < 780 &&
                b->contains(game->stage().hitTest(centre)))
                sign = b;
        }
        ASSERT_NE(sign, nullptr) << "no sign on screen";
        const stage::Point from = sign->bounds().center();
        const int frame = outer().currentFrame();
        const double mapBefore = map->x();
        int moved = 0, step0 = -1;
        play([&](int step) {
            if (step0 < 0) {
                step0 = step;
                push(SDL_MOUSEBUTTONDOWN, from.x, from.y);
            }
            if (moved < 6) {
                for (int k = 0; k < c.movesPerTick && moved < 6; ++k) {
                    ++moved;
                    push(SDL_MOUSEMOTION, from.x - 500.0 * moved / 6, from.y);
                }
                if (moved == 6) push(SDL_MOUSEBUTTONUP, from.x - 500, from.y);
                return true;
            }
            return step - step0 < 45;  // the glide and any opening would be over by now
        });
        EXPECT_EQ(outer().currentFrame(), frame) << "the sign opened its activity";
        EXPECT_LT(node("screen_3/map")->x(), mapBefore - 100) << "the map scrolled";
    }
}

// A double tap on the stable view's play button, as a window hands it over: both taps within one
// tick, or the second a few ticks after the first. The first opens the map; the second lands where
// the map has its daily reward sign and opens nothing.
TEST_F(WindowPlayTest, ADoubleTapOpensOnlyWhatItsFirstTapOpens) {
    for (int gap : {0, 2, 5}) {
        SCOPED_TRACE("second tap " + std::to_string(gap) + " steps after the first");
        boot();
        toTitle();
        Session::firstTime = false;
        ASSERT_TRUE(glimmer::openScreen("view"));
        ticks(40);
        glimmer::shell::showPanel(glimmer::shell::Panel::DailyReward, false);
        ticks(2);
        const stage::Point at = node("screen_13/play_button")->bounds().center();
        int step0 = -1;
        play([&](int step) {
            if (step0 < 0) step0 = step, tapAt(at);
            if (step == step0 + gap) tapAt({at.x - 5, at.y + 3});
            return step - step0 < gap + 30;
        });
        EXPECT_EQ(outer().currentFrameLabel(), "LS") << "the first tap opens the map";
        EXPECT_FALSE(glimmer::showing(node("day_reward"))) << "the second tap opened the daily reward";
        stage::Node* sign = node("daily");
        EXPECT_TRUE(sign && sign->contains(game->stage().hitTest(at))) << "where the map's daily sign stands";
    }
}

// Every screen of a window session, and the vet's squish game, looks in the window's own pixels
// as a full drawing of the stage does.
TEST_F(WindowPlayTest, TheWindowShowsWhatAFullDrawingOfTheStageShows) {
    struct Case {
        const char* name;
        std::function<void()> open;         // brings the game there, before the window opens
        std::function<void(int)> inWindow;  // then plays on in the window, step by step
        int settle;                         // steps in the window before the pictures are compared
        bool everySize = true;              // or only at the window's own size on a 1280 × 800 display
    };
    stage::Point item, zone;
    const Case cases[] = {
        {"title", [] {}, {}, 20},
        {"stable view", [] { glimmer::openScreen("view"); }, {}, 40},
        {"map", [] { glimmer::openScreen("LS"); }, {}, 40},
        {"minigames menu", [] { glimmer::openScreen(20); }, {}, 40},
        {"vet squish game",
         [&] {
             // The vet's fifth page: the tool brought to its place starts the squish game, which
             // grows in over the page.
             Session::doctorInstance = 5;
             glimmer::openScreen(19);
             ticks(40);
             stage::Node* i = find("item");
             stage::Node* z = find("zone");
             ASSERT_TRUE(i && z);
             item = i->parent()->localToGlobal({i->x(), i->y()});
             zone = z->bounds().center();
         },
         [&](int step) {
             if (step == 1) push(SDL_MOUSEBUTTONDOWN, item.x, item.y);
             if (step == 2) push(SDL_MOUSEMOTION, zone.x, zone.y);
             if (step == 3) push(SDL_MOUSEBUTTONUP, zone.x, zone.y);
         },
         100},
        // The rest of a window session, at the size the window opens at on a 1280 × 800 display.
        {"the grown-up's gate over the stable view",
         [&] {
             glimmer::openScreen("view");
             ticks(20);
             stage::Node* gear = find("settings_button");
             ASSERT_NE(gear, nullptr);
             item = gear->bounds().center();
         },
         [&](int step) {
             if (step == 1) tapAt(item);
         },
         40, false},
        {"the exit panel over the map", [] { glimmer::openScreen("LS"); },
         [&](int step) {
             if (step != 1) return;
             SDL_Event e{};
             e.type = SDL_KEYDOWN;
             e.key.windowID = gWindowId;
             e.key.keysym.sym = SDLK_ESCAPE;
             SDL_PushEvent(&e);
         },
         40, false},
        {"horse washing", [] { glimmer::openScreen(4); }, {}, 60, false},
        {"stable cleaning", [] { glimmer::openScreen(5); }, {}, 60, false},
        {"the running map", [] { glimmer::openScreen("LSRUN"); }, {}, 40, false},
        {"the decoration chooser", [] { glimmer::openScreen("decoration"); }, {}, 40, false},
        {"the horse shop", [] { glimmer::openScreen("horse"); }, {}, 40, false},
        {"the jump race", [] { glimmer::openScreen(21); }, {}, 60, false},
        {"feeding", [] { glimmer::openScreen("eating"); }, {}, 60, false},
    };
    struct Size {
        int w, h;
    } sizes[] = {{1280, 800}, {1177, 736}, {1600, 1000}};
    for (const Size& size : sizes)
    for (const Case& c : cases) {
        if (!c.everySize && size.w != 1177) continue;
        SCOPED_TRACE(std::string(c.name) + " in a window of " + std::to_string(size.w) + "x" + std::to_string(size.h));
        boot();
        toTitle();
        c.open();
        std::string diff = "not compared";
        std::deque<stage::Image> drawn;
        const platform::Letterbox lb = platform::computeLetterbox(size.w, size.h, size.w, size.h, 1280, 800);
        // The window draws after its steps (after a few at once when it has fallen behind, as it
        // does on a busy machine): what its pixels show is the drawing of one of the last few
        // steps. A picture that is wrong stays wrong; one that is only late matches a step later.
        play([&](int step) {
            if (c.inWindow) c.inWindow(step);
            if (step >= c.settle) {
                diff = "not compared";
                for (auto k = drawn.rbegin(); k != drawn.rend() && !diff.empty(); ++k) {
                    std::string d = differenceFrom(*k, lb);
                    if (k == drawn.rbegin() || d.empty()) diff = d;
                }
                if (diff.empty() || step >= c.settle + 12) return false;
            }
            if (step >= c.settle - 8) {
                drawn.push_back(fullDrawing(lb.w, lb.h, lb.scale));
                if (drawn.size() > 8) drawn.pop_front();
            }
            return true;
        }, 900, size.w, size.h);
        EXPECT_EQ(diff, "");
        if (std::string(c.name) == "vet squish game") {
            EXPECT_NE(find("minigame_panel"), nullptr) << "the squish game opened";
        }
    }
}

// Closing the window (its close button, the window manager, a logout) keeps what was won, as the
// exit panel's Yes does; the game's own end through Yes still ends the window with its code.
TEST_F(WindowPlayTest, ClosingTheWindowKeepsWhatWasWon) {
    toTitle();
    ASSERT_TRUE(glimmer::openScreen("view"));
    ticks(10);
    play([&](int step) {
        if (step == 5) Data::TOTAL_MONEY = 4321;  // won since the last save
        if (step == 6) quitWindow();
        return true;
    });
    boot();
    EXPECT_EQ(Data::TOTAL_MONEY, 4321);
}

// Minimised, the game stands still: no frame step runs until the window is back, and nothing
// ends it meanwhile.
TEST_F(WindowPlayTest, AMinimisedWindowHoldsTheGameStillUntilItIsBack) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
    toTitle();
    std::atomic<bool> back{false};
    int stepsWhileAway = 0, stepsAfter = 0;
    bool away = false;
    SDL_TimerID timer = 0;
    play([&](int step) {
        if (step == 3) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = gWindowId;
            e.window.event = SDL_WINDOWEVENT_MINIMIZED;
            SDL_PushEvent(&e);
            away = true;
            // Back after half a second of real time, from SDL's timer thread.
            timer = SDL_AddTimer(
                500,
                [](Uint32, void* flag) -> Uint32 {
                    static_cast<std::atomic<bool>*>(flag)->store(true);
                    SDL_Event r{};
                    r.type = SDL_WINDOWEVENT;
                    r.window.windowID = gWindowId;
                    r.window.event = SDL_WINDOWEVENT_RESTORED;
                    SDL_PushEvent(&r);
                    return 0;
                },
                &back);
            return true;
        }
        if (away && !back) ++stepsWhileAway;
        if (back) ++stepsAfter;
        return stepsAfter < 5;
    });
    if (timer) SDL_RemoveTimer(timer);
    SDL_QuitSubSystem(SDL_INIT_TIMER);
    EXPECT_TRUE(back);
    // The window hears of it at its next look at the events: at most the steps of the batch
    // under way (a window behind the clock runs a few in a row) come after it.
    EXPECT_LE(stepsWhileAway, platform::Window::kMaxCatchUp) << "the game ran on while minimised";
    EXPECT_FALSE(game->exitRequested());
    EXPECT_EQ(audio->globalVolume(), 1) << "sound back on";
}
