// Start-up and memory, each measured in a fresh process of its own:
//   first_frame       ms from the process's start to its first drawn frame (headless), as the
//                     window starts: load, make the outer timeline, draw the intro's first picture
//   session_step_max  ms of the longest step of that session (its tick and its drawing), and
//   session_steps_over_tick  how many took longer than a tick (on a busy machine, more)
//   session_rss_peak  MB of peak resident memory over a scripted session played as a child
//                     would, drawn frame by frame with the window's caches, budget and warming:
//                     intro, title, stable view, the map flung to its end and back, a whole horse
//                     wash, the settings behind the grown-up's gate, every screen the map opens and
//                     what those open (the catching game, a run, the four shops, every vet page, the
//                     minigames' pages), the daily reward, the wheel and the exit panel
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench.h"
#include "headless_game.h"
#include "core/data.h"
#include "core/main_class.h"
#include "core/screen.h"
#include "care/doctor.h"
#include "platform/memory.h"
#include "stage/content.h"
#include "stage/render.h"

namespace {

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// argv[0]: the parent's steady clock when it started this process.
int firstFrameChild(int argc, char** argv) {
    if (argc < 1) return 2;
    long long started = std::atoll(argv[0]);
    platform::tuneAllocator();
    bench::HeadlessGame h;
    if (!h.game->start()) return 1;
    stage::Renderer renderer(h.game->stage().width(), h.game->stage().height());
    h.game->tick();  // the window's first tick runs at once
    renderer.render(h.game->stage());
    std::printf("%.3f\n", double(nowNs() - started) / 1e6);
    return 0;
}

/// The first node of that name anywhere under n, in display order.
stage::Node* find(stage::Node* n, const std::string& name) {
    if (!n) return nullptr;
    if (n->name() == name) return n;
    for (auto& c : n->children())
        if (auto* f = find(c.get(), name)) return f;
    return nullptr;
}

/// "a/b/c": a anywhere under n, then b anywhere under a, and so on.
stage::Node* findPath(stage::Node* n, const std::string& path) {
    std::size_t from = 0;
    while (n && from <= path.size()) {
        std::size_t slash = path.find('/', from);
        std::string part = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        stage::Node* below = nullptr;
        for (auto& c : n->children())
            if ((below = find(c.get(), part))) break;
        n = below;
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    return n;
}

struct Session {
    bench::HeadlessGame h;
    stage::Renderer renderer{1280, 800};
    unsigned long ticks = 0;
    bool trace = std::getenv("GLIMMER_SESSION_TRACE") != nullptr;
    stage::Stage& st() { return h.game->stage(); }
    stage::Node* outer() { return h.game->main(); }
    std::string label() {
        auto* m = glimmer::MainClass::instance();
        return m ? m->currentFrameLabel() + "#" + std::to_string(m->currentFrame()) : "";
    }
    /// With GLIMMER_SESSION_TRACE set, where the session is and what it holds, on standard error.
    void mark(const std::string& what) {
        if (!trace) return;
        struct mallinfo2 mi = mallinfo2();
        std::fprintf(stderr, "%6lu %-24s %-14s rss %6.1f peak %6.1f rasters %5.1f (shared %5.1f) MB heap used %5.1f free %5.1f mmap %5.1f\n", ticks, what.c_str(),
                     label().c_str(), double(platform::residentBytes()) / (1 << 20),
                     double(platform::peakResidentBytes()) / (1 << 20), double(renderer.cacheBytes()) / (1 << 20),
                     double(stage::Renderer::sharedCacheBytes()) / (1 << 20), mi.uordblks / 1048576.0, mi.fordblks / 1048576.0, mi.hblkhd / 1048576.0);
    }

    Session() { h.game->showThrough(&renderer); }
    ~Session() { h.game->showThrough(nullptr); }
    /// One tick as the window runs it: the game's frame step, then a frame if anything changed.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            double ms = bench::timeMs([&] {
                h.game->tick();
                if (st().takeDirty() || renderer.settling()) renderer.render(st());
            });
            longest = std::max(longest, ms);
            overTick += ms > 1000.0 / st().fps();
            ++ticks;
            if (trace) {
                double peak = double(platform::peakResidentBytes()) / (1 << 20);
                if (peak > lastPeak_ + 1) mark("peak rises");
                lastPeak_ = std::max(lastPeak_, peak);
            }
        }
    }
    double lastPeak_ = 0;
    double longest = 0;          // ms of the longest step (tick and drawing)
    unsigned long overTick = 0;  // steps longer than a tick
    void tapAt(double x, double y) {
        st().pointerDown(x, y);
        frame();
        st().pointerUp(x, y);
        frame(2);
    }
    bool tap(const std::string& path) {
        stage::Node* n = findPath(outer(), path);
        if (!n || !n->visible()) return false;
        auto c = n->bounds().center();
        tapAt(c.x, c.y);
        return true;
    }
    void drag(stage::Point from, stage::Point to, int steps) {
        st().pointerDown(from.x, from.y);
        frame();
        for (int k = 1; k <= steps; ++k) {
            st().pointerMove(from.x + (to.x - from.x) * k / steps, from.y + (to.y - from.y) * k / steps);
            frame();
        }
        st().pointerUp(to.x, to.y);
        frame();
    }
    void fling(double from, double to) {
        st().pointerDown(from, 600);
        frame();
        for (int k = 1; k <= 4; ++k) {
            st().pointerMove(from + (to - from) * k / 4, 600);
            frame();
        }
        st().pointerUp(to, 600);
        frame(40);  // the glide
    }
    /// One washing step: the tool swept over its target in rows, as a child's finger would.
    void sweep(int step) {
        stage::Node* tool = find(outer(), "drawTool_" + std::to_string(step));
        stage::Node* mask = find(outer(), "maskMc_" + std::to_string(step));
        if (!tool || !mask) return;
        stage::Rect tb = tool->bounds(), mb = mask->bounds();
        st().pointerDown(tb.center().x, tb.center().y);
        frame();
        bool right = true;
        for (double y = mb.y + 35; y < mb.bottom(); y += 70, right = !right)
            for (double i = 0; i * 45 < mb.w + 45; ++i) {
                st().pointerMove(right ? mb.x + i * 45 : mb.right() - i * 45, y);
                frame();
            }
        st().pointerUp(mb.x, mb.bottom());
        frame(4 * 30);  // the coins, the pause and the fade
    }
    bool on(const std::string& l) {
        auto* m = glimmer::MainClass::instance();
        return m && m->currentFrameLabel() == l;
    }
    /// Back to the stable view the way a child would (the back button, yes to the question), or
    /// straight there where a screen has no quick way out.
    void home() {
        for (int i = 0; i < 3 && !on("view"); ++i) {
            if (!tap("back")) break;
            frame(15);
            for (const char* yes : {"leave_panel/yes", "yes"})
                if (tap(yes)) {
                    frame(10);
                    break;
                }
        }
        if (!on("view")) glimmer::openScreen("view");
        frame(10);
    }
    /// From the stable view, the map scrolled to show the button, and the button tapped.
    bool openFromMap(const std::string& name) {
        tap("play_button");
        frame(10);
        stage::Node* button = find(outer(), name);
        stage::Node* map = find(outer(), "map");
        if (!button || !map) {
            mark("no " + name + " on the map");
            return false;
        }
        double shift = 640 - button->bounds().center().x;
        glimmer::Session::LSX = int(map->x() + shift);
        tap("back");  // to the stable view, and in again at the button
        tap("play_button");
        frame(10);
        tap(name);
        frame(60);
        mark("opened " + name);
        return true;
    }
    /// Leads a tool (the node `tool`) to the middle of `to` and lets go.
    void carry(const std::string& tool, const std::string& to, int ticksThere = 1) {
        stage::Node* t = findPath(outer(), tool);
        stage::Node* z = findPath(outer(), to);
        if (!t || !z) return;
        stage::Point a = t->localToGlobal({0, 0}), b = z->bounds().center();
        st().pointerDown(a.x, a.y);
        frame();
        for (int k = 1; k <= 6; ++k) {
            st().pointerMove(a.x + (b.x - a.x) * k / 6, a.y + (b.y - a.y) * k / 6);
            frame();
        }
        frame(ticksThere);
        st().pointerUp(b.x, b.y);
        frame();
    }

    /// The grown-up's gate passed as a grown-up does: the question ("seven times eight") read
    /// and its answer tapped.
    void passGate() {
        frame(12);  // the gate grows in
        auto* q = dynamic_cast<stage::TextField*>(findPath(outer(), "grownUpGate/box/question"));
        if (!q) return;
        static const char* words[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
        const std::string text = q->text();
        int product = 1;
        for (int d = 1; d <= 9; ++d) {
            const std::string w = words[d - 1];
            if (text.rfind(w + " ", 0) == 0) product *= d;
            if (text.size() > w.size() && text.compare(text.size() - w.size() - 1, w.size() + 1, " " + w) == 0) product *= d;
        }
        for (char d : std::to_string(product)) tap(std::string("grownUpGate/box/key_") + d);
        frame(10);
    }

    void playRunner() {
        if (!openFromMap("b_6")) return;
        tap("play_1");
        frame(8);
        tap("diamonds_1");
        frame(30);
        mark("runner");
        for (int i = 0; i < 12; ++i) {  // a run with jumps
            tapAt(640, 500);
            frame(25);
        }
        mark("running");
        tap("pauseButton");
        frame(15);
        tap("pauseMenu/back");
        frame(90);
        mark("run over");
        home();
    }
    void playFeeding() {
        if (!openFromMap("b_5")) return;
        carry("drag_1", "zone/mouth", 2);
        frame(30);
        glimmer::Session::catchInstance = 1;
        glimmer::openScreen("catch");  // as the offer after a portion opens it
        frame(20);
        tap("hint/button");
        for (int i = 0; i < 8; ++i) {
            drag({640, 700}, {320 + 80.0 * i, 700}, 6);
            frame(20);
        }
        mark("catching");
        home();
    }
    void playMinigames() {
        if (!openFromMap("b_17")) return;
        for (double x : {300.0, 980.0, 640.0}) {
            tapAt(x, 400);
            frame(40);
        }
        for (const char* page : {"albaneagra", "flappy", "match", "puzzle", "bubbles"}) {
            tap(std::string("goTo_") + page);
            frame(60);
            for (int i = 0; i < 4; ++i) {
                tapAt(400 + 120.0 * i, 450);
                frame(10);
            }
            mark(std::string("page ") + page);
        }
        home();
    }
    void playShops() {
        for (const char* door : {"goto_stable_1", "goto_horse_2", "goto_makeup_3", "goto_girl_4"}) {
            if (!openFromMap("b_44")) return;
            tap(door);
            frame(30);
            tap("cat_2");
            frame(60);
            tap("b_2");
            frame(30);
            mark(std::string("shop ") + door);
            home();
        }
    }
    void playVet() {
        if (!openFromMap("b_16")) return;
        for (int page = 1; page <= glimmer::Doctor::kPages; ++page) {
            glimmer::Session::doctorInstance = page;
            glimmer::Session::frameToGo = 19;
            glimmer::openScreen("Replay");
            frame(40);
            if (page == 5) carry("item", "zone", 3);   // the bugs' game
            if (page == 6) carry("item", "zone_1", 3);  // the x-ray and its puzzle
            frame(90);
            for (int i = 0; i < 6; ++i) {
                tapAt(400 + 100.0 * i, 420);
                frame(8);
            }
            mark("vet page " + std::to_string(page));
        }
        glimmer::Session::doctorInstance = 1;
        home();
    }
    void playRace() {
        if (!openFromMap("b_18")) return;
        for (int i = 0; i < 10; ++i) {
            tapAt(900, 500);
            frame(20);
        }
        mark("racing");
        home();
    }
    void playRewards() {
        tap("play_button");
        frame(10);
        tap("daily");
        frame(30);
        tap("card_1");
        frame(40);
        mark("daily reward");
        tap("wheel_button");
        frame(20);
        tap("spin_button");
        frame(200);
        mark("lucky wheel");
        tap("exit_button");
        frame(20);
        tap("back");
        frame(10);
    }

    void play() {
        frame(20);
        tapAt(640, 400);  // the intro, skipped
        frame(90);
        mark("title");
        tap("close_privacy");
        tap("play_button");  // the stable view
        frame(150);
        mark("stable view");
        tap("play_button");  // the map
        frame(30);
        for (int i = 0; i < 8; ++i) fling(1100, 200);
        for (int i = 0; i < 8; ++i) fling(200, 1100);
        mark("map flung");
        tap("b_1");  // horse washing
        frame(30);
        for (int step = 1; step <= 6; ++step) {
            sweep(step);
            mark("wash step " + std::to_string(step));
        }
        tap("done");
        frame(60);
        tap("settings_button");
        passGate();
        frame(30);
        mark("settings");
        tap("settingsScreen/back");
        frame(30);
        // Every screen the map opens, and the screens and pages those open.
        for (const char* b : {"b_2", "b_3", "b_4", "b_15", "b_19", "goPromo"}) {
            if (openFromMap(b)) home();
        }
        playFeeding();
        playRunner();
        playShops();
        playVet();
        playMinigames();
        playRace();
        playRewards();
        st().key(stage::KeyCode::Home);  // the exit panel (back would go back on the screen)
        frame(30);
        mark("exit panel");
        tap("No");
        frame(30);
    }
};

int sessionChild(int, char**) {
    platform::tuneAllocator();
    double longest = 0;
    unsigned long overTick = 0;
    {
        Session s;
        if (!s.h.game->start()) return 1;
        s.play();
        longest = s.longest;
        overTick = s.overTick;
    }
    std::printf("%.3f %.3f %lu\n", double(platform::peakResidentBytes()) / (1 << 20), longest, overTick);
    return 0;
}

bench::ChildRegistration firstFrameChildReg("first_frame", firstFrameChild);
bench::ChildRegistration sessionChildReg("session", sessionChild);

void firstFrame(const bench::Report& report) {
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        std::string out = bench::runChild("first_frame", {std::to_string(nowNs())});
        if (!out.empty()) runs.push_back(std::atof(out.c_str()));
    }
    if (!runs.empty()) report("first_frame", bench::median(runs), "ms");
}

void session(const bench::Report& report) {
    std::string out = bench::runChild("session");
    double peak = 0, longest = 0;
    unsigned long over = 0;
    if (std::sscanf(out.c_str(), "%lf %lf %lu", &peak, &longest, &over) != 3) return;
    report("session_rss_peak", peak, "MB");
    report("session_step_max", longest, "ms");
    report("session_steps_over_tick", double(over), "count");
}

bench::Registration firstFrameReg("first_frame", firstFrame);
bench::Registration sessionReg("session", session);

}  // namespace
