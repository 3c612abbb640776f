// Pixels drawn again per frame, as the window draws (a frame only when something changed), over
// one whole loop of the title (314 ticks):
//   title_redrawn_px             the title alone
//   privacy_title_redrawn_px     the privacy page open over the title
//   privacy_still_redrawn_px     the privacy page open over a screen where nothing moves
//   help_title_redrawn_px        the help pages open over the title
//   help_still_redrawn_px        the help pages open over a screen where nothing moves
//   view_redrawn_px              the stable view, a second and a half after it showed
//   gate_view_redrawn_px         the grown-up's gate open over the stable view
// "Nothing moves" is the title with its own animations held: what is left is the panel's.
// Beside them, *_step_mean: ms of the processor a tick takes, drawing included.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench.h"
#include "headless_game.h"
#include "core/main_class.h"
#include "stage/clip.h"
#include "stage/render.h"

namespace {

struct Redraw {
    bench::HeadlessGame h;
    stage::Renderer renderer{1280, 800};
    stage::Stage& st() { return h.game->stage(); }
    stage::Node* outer() { return h.game->main(); }

    double ms = 0;  // the processor's time in the frames counted
    /// One tick as the window runs it; the pixels drawn again.
    double frame() {
        auto t0 = std::chrono::steady_clock::now();
        h.game->tick();
        h.game->warmUp(renderer);
        const bool draw = st().takeDirty() || renderer.settling();
        if (draw) renderer.render(st());
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!draw) return 0;
        if (renderer.changedAll()) return double(st().width()) * st().height();
        double px = 0;
        for (const auto& r : renderer.changed()) px += r.w * r.h;
        return px;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    double meanOver(int n) {
        double sum = 0;
        ms = 0;
        for (int i = 0; i < n; ++i) sum += frame();
        lastMs = ms / n;
        return sum / n;
    }
    double lastMs = 0;  // ms a frame in the last meanOver
    void tap(stage::Node* n) {
        if (!n) return;
        auto c = n->bounds().center();
        st().pointerDown(c.x, c.y);
        frame();
        st().pointerUp(c.x, c.y);
        frame();
    }
    bool toTitle() {
        if (!h.game->start()) return false;
        for (int i = 0; i < 400 && h.game->main()->currentFrame() == 1; ++i) {
            if (i == 10) {
                st().pointerDown(640, 400);
                st().pointerUp(640, 400);
            }
            frame();
        }
        frames(60);  // the title's first second: warming
        return h.game->main()->currentFrame() == 2;
    }
    /// Holds every clip of the title where it is: nothing of the screen behind moves.
    static void hold(stage::Node* n) {
        if (!n) return;
        if (auto* c = dynamic_cast<stage::Clip*>(n)) c->stop();
        for (auto& k : n->children()) hold(k.get());
    }
};

constexpr int kLoop = 314;

void redraw(const bench::Report& report) {
    {
        Redraw r;
        if (!r.toTitle()) return;
        r.frames(kLoop);  // one loop first: every picture of it made
        report("title_redrawn_px", r.meanOver(kLoop), "px");
        report("title_step_mean", r.lastMs, "ms");
        r.tap(r.outer()->getChildByName("privacy_button"));
        r.frames(30);
        report("privacy_title_redrawn_px", r.meanOver(kLoop), "px");
        report("privacy_title_step_mean", r.lastMs, "ms");
        Redraw::hold(r.outer()->getChildByName("title"));
        r.frames(30);
        report("privacy_still_redrawn_px", r.meanOver(kLoop), "px");
    }
    {
        Redraw r;
        if (!r.toTitle()) return;
        r.tap(r.outer()->getChildByName("help_button"));
        r.frames(45);
        report("help_title_redrawn_px", r.meanOver(kLoop), "px");
        report("help_title_step_mean", r.lastMs, "ms");
        Redraw::hold(r.outer()->getChildByName("title"));
        r.frames(30);
        report("help_still_redrawn_px", r.meanOver(kLoop), "px");
        report("help_still_step_mean", r.lastMs, "ms");
    }
}

/// The stable view over 150 ticks, and the grown-up's gate (the gear's question) over it.
void gate(const bench::Report& report) {
    Redraw r;
    if (!r.toTitle()) return;
    r.tap(r.outer()->findDescendant("close_privacy"));
    r.tap(r.outer()->getChildByName("title")->findDescendant("play_button"));
    r.frames(45);
    stage::Node* view = r.outer()->getChildByName("screen_13");
    if (!view || !view->onStage()) return;
    report("view_redrawn_px", r.meanOver(150), "px");
    report("view_step_mean", r.lastMs, "ms");
    r.tap(view->findDescendant("settings_button"));
    r.frames(30);
    stage::Node* gateNode = r.outer()->findDescendant("grownUpGate");
    if (!gateNode || !gateNode->visible()) return;
    report("gate_view_redrawn_px", r.meanOver(150), "px");
    report("gate_view_step_mean", r.lastMs, "ms");
}

const bench::Registration gateReg("redraw_gate", gate);

const bench::Registration redrawReg("redraw", redraw);

}  // namespace
