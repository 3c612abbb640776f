// The activity map in motion: the real game, headless, on the map while it glides after a fling;
// the cost of drawing each frame of the glide.
#include <filesystem>

#include "bench.h"
#include "core/game.h"
#include "core/main_class.h"
#include "core/services.h"
#include "hub/level_select.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/links.h"
#include "platform/settings.h"
#include "stage/render.h"

namespace fs = std::filesystem;

namespace {

void mapGlide(const bench::Report& report) {
    char tpl[] = "/tmp/glimmer-bench-hub-XXXXXX";
    fs::path dir = mkdtemp(tpl);
    {
        platform::HeadlessAudio audio(std::string(GLIMMER_GENERATED) + "/sounds");
        platform::RecordingLinkOpener links;
        platform::SettableClock clock;
        platform::Settings settings;
        glimmer::GameOptions o;
        o.assetsDir = GLIMMER_ASSETS;
        o.dataDir = dir;
        glimmer::addDefaultSettings(settings, o.assetsDir);
        glimmer::Game game(o, audio, links, clock, settings);
        if (!game.start()) return;
        for (int i = 0; i < 175; ++i) game.tick();
        game.main()->gotoAndStop("LS");
        for (int i = 0; i < 4; ++i) game.tick();
        auto* map = dynamic_cast<glimmer::LevelSelect*>(game.main()->getChildByName("screen_3"));
        if (!map || !map->scroller()) return;
        stage::Renderer renderer(game.stage().width(), game.stage().height());
        renderer.render(game.stage());  // first sight of the start: art rasterised once

        // Flings as fast as a finger goes (a whole screen in a few ticks), back and forth so that the
        // map keeps gliding over new ground; only frames in which the map moved count.
        stage::Stage& st = game.stage();
        double dir_ = -1;
        std::vector<double> frames;
        while (frames.size() < 60) {
            if (!map->scroller()->gliding()) {
                if (map->map()->x() < -4500) dir_ = 1;
                if (map->map()->x() > -1500) dir_ = -1;
                double x = dir_ < 0 ? 1200 : 80;
                st.pointerDown(x, 300);
                game.tick();
                for (int k = 1; k <= 4; ++k) {
                    st.pointerMove(x + dir_ * 270 * k, 300);
                    game.tick();
                }
                st.pointerUp(x + dir_ * 1080, 300);
            }
            double before = map->map()->x();
            game.tick();
            if (map->map()->x() == before) continue;
            frames.push_back(bench::timeMs([&] { renderer.render(st); }));
        }
        report("map_frame", bench::median(frames), "ms");
        report("map_frame_max", bench::maximum(frames), "ms");
    }
    glimmer::services() = glimmer::Services{};
    fs::remove_all(dir);
}

bench::Registration hubReg("hub", mapGlide);

}  // namespace
