// Start-up and memory, each measured in a fresh process of its own:
//   first_frame       ms from the process's start to its first drawn frame (headless), as the
//                     window starts: load, make the outer timeline, draw the intro's first picture
//   session_rss_peak  MB of peak resident memory over a scripted session played as a child
//                     would, drawn frame by frame with the window's caches, budget and warming:
//                     intro, title, stable view, the map flung to its end and back, a whole horse
//                     wash, every screen the map opens, the settings and exit panels
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench.h"
#include "headless_game.h"
#include "core/data.h"
#include "core/main_class.h"
#include "platform/memory.h"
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

struct Session {
    bench::HeadlessGame h;
    stage::Renderer renderer{1280, 800};
    unsigned long ticks = 0;
    stage::Stage& st() { return h.game->stage(); }
    stage::Node* outer() { return h.game->main(); }

    /// One tick as the window runs it: input, the tick, warming, a frame if anything changed,
    /// freed memory handed back every two seconds.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            h.game->tick();
            h.game->warmUp(renderer);
            if (st().takeDirty() || renderer.settling()) renderer.render(st());
            if (++ticks % 60 == 0) platform::releaseFreedMemory();
        }
    }
    void tapAt(double x, double y) {
        st().pointerDown(x, y);
        frame();
        st().pointerUp(x, y);
        frame(2);
    }
    bool tap(const std::string& name) {
        stage::Node* n = find(outer(), name);
        if (!n) return false;
        auto c = n->bounds().center();
        tapAt(c.x, c.y);
        return true;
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
    void play() {
        frame(20);
        tapAt(640, 400);  // the intro, skipped
        frame(90);
        tap("close_privacy");
        tap("play_button");  // the stable view
        frame(150);
        tap("play_button");  // the map
        frame(30);
        for (int i = 0; i < 8; ++i) fling(1100, 200);
        for (int i = 0; i < 8; ++i) fling(200, 1100);
        tap("b_1");  // horse washing
        frame(30);
        for (int step = 1; step <= 6; ++step) sweep(step);
        tap("done");
        frame(60);
        tap("settings_button");
        frame(30);
        tap("back");
        frame(30);
        // Every screen the map opens, each from the map scrolled to show its button.
        for (int b = 2; b <= 21; ++b) {
            tap("play_button");
            frame(10);
            stage::Node* button = find(outer(), "b_" + std::to_string(b));
            stage::Node* map = find(outer(), "map");
            if (!button || !map) {
                tap("back");
                continue;
            }
            double shift = 640 - button->bounds().center().x;
            glimmer::Data::LSX = int(map->x() + shift);
            tap("back");  // to the stable view, and in again at the button
            tap("play_button");
            frame(10);
            tap("b_" + std::to_string(b));
            frame(60);
            tap("back");
            frame(10);
            if (glimmer::MainClass::instance() && glimmer::MainClass::instance()->currentFrameLabel() != "view") {
                tap("back");
                frame(10);
            }
        }
        st().key(stage::KeyCode::Back);  // the exit panel
        frame(30);
        tap("No");
        frame(30);
    }
};

int sessionChild(int, char**) {
    platform::tuneAllocator();
    {
        Session s;
        if (!s.h.game->start()) return 1;
        s.play();
    }
    std::printf("%.3f\n", double(platform::peakResidentBytes()) / (1 << 20));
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
    if (!out.empty()) report("session_rss_peak", std::atof(out.c_str()), "MB");
}

bench::Registration firstFrameReg("first_frame", firstFrame);
bench::Registration sessionReg("session", session);

}  // namespace
