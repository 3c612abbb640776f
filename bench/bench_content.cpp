// Content: loading every scene and rasterising the first screen; the content's size on disk;
// the game's save.
#include <filesystem>
#include <memory>

#include "bench.h"
#include "headless_game.h"
#include "core/data.h"
#include "root/game.h"
#include "core/main_class.h"
#include "root/registry.h"
#include "core/services.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/links.h"
#include "platform/settings.h"
#include "stage/library.h"
#include "stage/render.h"

namespace fs = std::filesystem;

namespace {

double folderBytes(const fs::path& p) {
    double total = 0;
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(p, ec))
        if (e.is_regular_file(ec)) total += double(e.file_size(ec));
    return total;
}

void content(const bench::Report& report) {
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        runs.push_back(bench::timeMs([] {
            stage::Stage st;
            stage::Library lib(st);
            glimmer::registerClasses(lib);
            lib.loadDir(std::string(GLIMMER_ASSETS) + "/scenes", std::string(GLIMMER_ASSETS) + "/art");
            auto main = lib.create("MainClass");
            st.root().addChild(main);
            stage::Renderer r(st.width(), st.height());
            r.render(st);
        }));
        glimmer::services() = glimmer::Services{};
    }
    // The first run is the honest one: parsed art is cached for the rest of the process.
    report("content_load", runs.front(), "ms");
    report("content_load_warm", bench::median(runs), "ms");
    fs::path assets = GLIMMER_ASSETS;
    report("content_scenes_and_art_size", (folderBytes(assets / "scenes") + folderBytes(assets / "art")) / 1024.0, "KiB");
    report("content_sounds_size", folderBytes(fs::path(GLIMMER_GENERATED) / "sounds") / 1024.0, "KiB");
}

void save(const bench::Report& report) {
    bench::HeadlessGame h;
    std::vector<double> calls;
    for (int i = 0; i < 200; ++i) {
        glimmer::Data::TOTAL_MONEY = 6000 + i;
        calls.push_back(bench::timeMs([] { glimmer::Data::saveData(); }));
    }
    double flush = bench::timeMs([] { glimmer::Data::flushSaves(); });
    report("save_median", bench::median(calls), "ms");
    report("save_max", bench::maximum(calls), "ms");
    report("save_flush_after_200", flush, "ms");
}

bench::Registration contentReg("content", content);
bench::Registration saveReg("save", save);

}  // namespace

namespace {

/// The stable view as it idles (the pony breathes and blinks, butterflies fly): what each drawn
/// frame costs once its art has been seen.
void viewIdle(const bench::Report& report) {
    bench::HeadlessGame h;
    if (!h.toTitle()) return;
    glimmer::Game& game = *h.game;
    game.main()->gotoAndStop("view");
    stage::Renderer renderer(game.stage().width(), game.stage().height());
    std::vector<double> first, later;
    int drawn = 0;
    for (int i = 0; i < 240; ++i) {
        game.tick();
        if (!game.stage().takeDirty()) continue;
        double ms = bench::timeMs([&] { renderer.render(game.stage()); });
        (i < 120 ? first : later).push_back(ms);
        ++drawn;
    }
    report("view_frame", bench::median(later), "ms");
    report("view_frame_max", bench::maximum(later), "ms");
    report("view_frame_first_loop_max", bench::maximum(first), "ms");
    report("view_frames_drawn_of_240", drawn, "count");
}

bench::Registration viewReg("view", viewIdle);

}  // namespace

namespace {

/// The first frame of the stable view, with its pictures prepared beforehand (as the window does
/// in the idle time of the intro) and without.
void viewOpen(const bench::Report& report) {
    for (bool warmed : {false, true}) {
        bench::HeadlessGame h;
        if (!h.toTitle()) return;
        glimmer::Game& game = *h.game;
        stage::Renderer renderer(game.stage().width(), game.stage().height());
        renderer.render(game.stage());
        renderer.clearCaches();
        renderer.render(game.stage());  // the title again, from a cold cache
        if (warmed)
            while (!game.warmUp(renderer, 5)) {
            }
        game.main()->gotoAndStop("view");
        game.tick();
        double ms = bench::timeMs([&] { renderer.render(game.stage()); });
        report(warmed ? "view_open_frame_prepared" : "view_open_frame_cold", ms, "ms");
    }
}

bench::Registration viewOpenReg("view_open", viewOpen);

}  // namespace
