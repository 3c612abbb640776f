// Screens where nothing moves: the real game, headless, shown through a renderer as the window
// shows it, on the activity map and the decoration chooser once their animations have come to
// rest. What one frame step costs there (the window pays it every tick), and what is drawn.
#include <string>

#include "bench.h"
#include "core/main_class.h"
#include "headless_game.h"
#include "stage/clip.h"
#include "stage/render.h"

namespace {

struct Census {
    int nodes = 0, listening = 0, playing = 0, shownPlaying = 0;
};
void count(stage::Node& n, Census& c, bool held = false) {
    held = (held && !n.ownTime()) || n.held();
    ++c.nodes;
    if (!held) {  // a held node's time stands still
        if (n.hasListener(stage::Ev::EnterFrame)) ++c.listening;
        if (n.kind() == stage::Kind::Clip && static_cast<stage::Clip&>(n).isPlaying()) {
            ++c.playing;
            if (n.drawnInTree()) ++c.shownPlaying;
        }
    }
    for (auto& k : n.children()) count(*k, c, held);
}

void still(const bench::Report& report, const char* name, const char* label) {
    bench::HeadlessGame h;
    if (!h.toTitle()) return;
    glimmer::Game& game = *h.game;
    stage::Stage& st = game.stage();
    stage::Renderer renderer(st.width(), st.height());
    game.showThrough(&renderer);
    game.main()->gotoAndStop(label);
    int drawn = 0;
    auto step = [&] {
        game.tick();
        if (st.takeDirty() || renderer.settling()) {
            renderer.render(st);
            ++drawn;
        }
    };
    for (int i = 0; i < 900; ++i) step();  // half a minute: everything that settles has
    drawn = 0;
    constexpr int kTicks = 300;
    double ms = bench::timeMs([&] {
        for (int i = 0; i < kTicks; ++i) step();
    });
    Census c;
    count(st.root(), c);
    report(std::string(name) + "_step_mean", 1000 * ms / kTicks, "us");
    report(std::string(name) + "_drawn_per_s", drawn * 30.0 / kTicks, "frames");
    report(std::string(name) + "_nodes", c.nodes, "nodes");
    report(std::string(name) + "_listening", c.listening, "nodes");
    report(std::string(name) + "_playing", c.playing, "clips");
    report(std::string(name) + "_playing_shown", c.shownPlaying, "clips");
    game.showThrough(nullptr);
}

void stillScreens(const bench::Report& report) {
    still(report, "still_map", "LS");
    still(report, "still_chooser", "decoration");
}

bench::Registration stillReg("still", stillScreens);

}  // namespace
