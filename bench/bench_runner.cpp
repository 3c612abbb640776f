// The endless runner in play: the real game, headless, on the candy map with 40 pickups and
// obstacles on the track; a frame's whole cost, update and drawing.
#include "bench.h"
#include "core/data.h"
#include "core/dressing.h"
#include "headless_game.h"
#include "minigames/running.h"
#include "stage/render.h"

namespace {

void runnerFrames(const bench::Report& report) {
    bench::HeadlessGame h;
    if (!h.toTitle()) return;
    glimmer::Game& game = *h.game;
    glimmer::Session::currentLevel = 6;
    glimmer::Data::DECO_ARRAY[glimmer::kHorseRow][10] = 2;
    game.main()->gotoAndStop("game");
    game.tick();
    auto* run = dynamic_cast<glimmer::Running*>(game.main()->getChildByName("screen_10"));
    if (!run) return;
    for (int i = 0; i < 80 && !run->ticking(); ++i) game.tick();
    run->spawnCounter = -1000000;  // the bench keeps the track full itself
    stage::Renderer renderer(game.stage().width(), game.stage().height());
    // Keeps 40 things on the track, spread over it, none of them in the pony's way.
    auto fill = [&] {
        while (run->items().size() + run->obstacles().size() < 40) {
            std::size_t before = run->items().size();
            if (run->obstacles().size() < 10) run->spawnObstacle();
            run->spawnManager();
            for (auto* i : run->items()) i->target = {};
            for (auto* o : run->obstacles()) o->target = {};
            if (run->items().size() == before && run->obstacles().size() >= 10) run->spawnObstacle();
        }
        int k = 0;
        for (auto* i : run->items())
            if (i->x() > 1500) i->setX(1500 - 35.0 * (k++ % 40));
        for (auto* o : run->obstacles())
            if (o->x() > 1300) o->setX(1300 - 140.0 * (k++ % 10));
    };
    fill();
    renderer.render(game.stage());
    std::vector<double> frames;
    std::size_t most = 0;
    for (int i = 0; i < 200; ++i) {
        fill();
        most = std::max(most, run->items().size() + run->obstacles().size());
        frames.push_back(bench::timeMs([&] {
            game.tick();
            renderer.render(game.stage());
        }));
    }
    report("runner_tick", bench::median(frames), "ms");
    report("runner_tick_max", bench::maximum(frames), "ms");
    report("runner_objects_most", double(most), "things");
}

/// runner_hit_frame_max: the longest frame from a hit to a second after the continue panel it
/// opens showed, drawn as the window draws (with its idle-time preparation), after the pony has
/// run for three seconds.
void runnerHit(const bench::Report& report) {
    bench::HeadlessGame h;
    if (!h.toTitle()) return;
    glimmer::Game& game = *h.game;
    stage::Renderer renderer(game.stage().width(), game.stage().height());
    game.showThrough(&renderer);
    glimmer::Session::currentLevel = 2;
    game.main()->gotoAndStop("game");
    auto step = [&] {
        return bench::timeMs([&] {
            game.tick();
            if (game.stage().takeDirty() || renderer.settling()) renderer.render(game.stage());
        });
    };
    step();
    auto* run = dynamic_cast<glimmer::Running*>(game.main()->getChildByName("screen_10"));
    if (!run) return;
    for (int i = 0; i < 80 && !run->ticking(); ++i) step();
    for (int i = 0; i < 90; ++i) step();  // running, nothing in the way
    stage::Node* panel = run->getChildByName("continueMenu");
    if (!panel) return;
    run->spawnObstacle();  // in the pony's way
    std::vector<double> frames;
    int after = -1;
    for (int i = 0; i < 600 && after < 30; ++i) {
        double ms = step();
        if (glimmer::Running::collided || after >= 0) frames.push_back(ms);
        if (after >= 0 || panel->visible()) ++after;
    }
    game.showThrough(nullptr);
    if (after < 0) return;  // never hit
    report("runner_hit_frame_max", bench::maximum(frames), "ms");
}

bench::Registration runnerReg("runner", runnerFrames);
bench::Registration runnerHitReg("runner_hit", runnerHit);

}  // namespace
