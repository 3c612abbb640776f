// The activity map in motion: the real game, headless, on the map while it glides after a fling;
// the cost of drawing each frame of the glide.
#include <filesystem>
#include <numeric>

#include "bench.h"
#include "core/main_class.h"
#include "headless_game.h"
#include "hub/activity_map.h"
#include "stage/render.h"


namespace {

void mapGlide(const bench::Report& report) {
    bench::HeadlessGame h;
    if (!h.toTitle()) return;
    {
        glimmer::Game& game = *h.game;
        game.main()->gotoAndStop("LS");
        for (int i = 0; i < 4; ++i) game.tick();
        auto* map = dynamic_cast<glimmer::ActivityMap*>(game.main()->getChildByName("screen_3"));
        if (!map || !map->scroller()) return;
        stage::Renderer renderer(game.stage().width(), game.stage().height());
        renderer.render(game.stage());  // first sight of the start: art rasterised once

        // Flings as fast as a finger goes (a whole screen in a few ticks), back and forth so that the
        // map keeps moving over new ground. Every tick in which the map moved is drawn and counted,
        // the ticks of the fling itself included, as in play.
        stage::Stage& st = game.stage();
        std::vector<double> frames;
        auto step = [&] {
            double before = map->map()->x();
            game.tick();
            if (map->map()->x() != before && frames.size() < 60)
                frames.push_back(bench::timeMs([&] { renderer.render(st); }));
        };
        double way = -1;
        while (frames.size() < 60) {
            if (!map->scroller()->gliding()) {
                if (map->map()->x() < -4500) way = 1;
                if (map->map()->x() > -1500) way = -1;
                double x = way < 0 ? 1200 : 80;
                st.pointerDown(x, 300);
                step();
                for (int k = 1; k <= 4; ++k) {
                    st.pointerMove(x + way * 270 * k, 300);
                    step();
                }
                st.pointerUp(x + way * 1080, 300);
            }
            step();
        }
        report("map_frame", bench::median(frames), "ms");
        report("map_frame_max", bench::maximum(frames), "ms");
    }
}

bench::Registration hubReg("hub", mapGlide);

/// The intro playing and the title after it, every tick drawn as the window would: the cost of a
/// frame while their art grows, turns and settles.
void introTitle(const bench::Report& report) {
    bench::HeadlessGame h;
    glimmer::Game& game = *h.game;
    if (!game.start()) return;
    stage::Renderer renderer(game.stage().width(), game.stage().height());
    renderer.render(game.stage());
    std::vector<double> intro, title;
    for (int i = 0; i < 175; ++i) {
        game.tick();
        intro.push_back(bench::timeMs([&] { renderer.render(game.stage()); }));
    }
    for (int i = 0; i < 120; ++i) {
        game.tick();
        title.push_back(bench::timeMs([&] { renderer.render(game.stage()); }));
    }
    // The mean is what the processor pays: at 30 frames a second, 5 ms a frame is 15 % of a core.
    auto mean = [](const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size()); };
    report("intro_frame", bench::median(intro), "ms");
    report("intro_frame_mean", mean(intro), "ms");
    report("intro_frame_max", bench::maximum(intro), "ms");
    report("title_frame", bench::median(title), "ms");
    report("title_frame_mean", mean(title), "ms");
    report("title_frame_max", bench::maximum(title), "ms");
}

bench::Registration introTitleReg("intro_title", introTitle);

}  // namespace
