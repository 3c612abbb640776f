// The help panel: the tick that enters the title (where the panel and its fourteen pages are
// made, hidden), the first picture once it opens, and every frame of swipes and their glides.
#include <vector>

#include "bench.h"
#include "headless_game.h"
#include "core/help_panel.h"
#include "core/main_class.h"
#include "stage/render.h"

namespace {

/// help_open_frame: the first picture of the panel after the window's idle warm-up on the title;
/// help_open_frame_cold: the same when the help button is tapped before any warm-up.
void helpPanel(const bench::Report& report, bool warm) {
    bench::HeadlessGame h;
    glimmer::Game& game = *h.game;
    if (!game.start()) return;
    double entry = 0;
    for (int i = 0; i < 175 && game.main()->currentFrame() == 1; ++i) entry = bench::timeMs([&] { game.tick(); });
    if (game.main()->currentFrame() != 2) return;
    if (warm) report("title_entry_tick", entry, "ms");

    stage::Stage& st = game.stage();
    stage::Renderer renderer(st.width(), st.height());
    renderer.render(st);
    if (warm)
        while (!game.warmUp(renderer, 20)) {
        }
    auto* help = dynamic_cast<glimmer::HelpPanel*>(game.main()->getChildByName("helpScreen"));
    stage::Node* button = game.main()->getChildByName("help_button");
    if (!help || !button) return;
    auto c = button->bounds().center();
    st.pointerDown(c.x, c.y);
    st.pointerUp(c.x, c.y);
    game.tick();
    report(warm ? "help_open_frame" : "help_open_frame_cold", bench::timeMs([&] { renderer.render(st); }), "ms");

    // Flicks to the end and back, a tick drawn after each move and through each glide.
    std::vector<double> frames;
    auto step = [&] {
        double t = bench::timeMs([&] { game.tick(); });
        frames.push_back(t + bench::timeMs([&] { renderer.render(st); }));
    };
    for (int way : {-1, 1})
        for (int turn = 0; turn < glimmer::HelpPanel::kPages - 1; ++turn) {
            double x = 640;
            st.pointerDown(x, 400);
            step();
            for (int k = 1; k <= 3; ++k) {
                st.pointerMove(x + way * 60 * k, 400);
                step();
            }
            st.pointerUp(x + way * 180, 400);
            for (int k = 0; k < 22; ++k) step();
        }
    report(warm ? "help_swipe_frame" : "help_swipe_frame_cold", bench::median(frames), "ms");
    report(warm ? "help_swipe_frame_max" : "help_swipe_frame_max_cold", bench::maximum(frames), "ms");
}

void helpPanelBoth(const bench::Report& report) {
    helpPanel(report, false);
    helpPanel(report, true);
}

bench::Registration helpReg("help", helpPanelBoth);

}  // namespace
