// The vet: the squish game in play (every bug of the five waves crawling over the meadow behind
// its window; the cost of drawing each frame), and the first picture of the visit.
#include "bench.h"
#include "care/doctor.h"
#include "care/vet_squish.h"
#include "core/data.h"
#include "headless_game.h"
#include "stage/render.h"

namespace {

void squishFrames(const bench::Report& report) {
    bench::HeadlessGame h;
    if (!h.toTitle()) return;
    glimmer::Game& game = *h.game;
    glimmer::Session::doctorInstance = 5;
    game.main()->gotoAndStop(19);
    game.tick();
    glimmer::Doctor* vet = nullptr;
    for (auto& c : game.main()->children())
        if (auto* d = dynamic_cast<glimmer::Doctor*>(c.get())) vet = d;
    if (!vet) return;
    vet->openSquish();
    auto* squish = dynamic_cast<glimmer::VetSquish*>(vet->getChildByName("minigame_panel"));
    if (!squish) return;
    stage::Renderer renderer(game.stage().width(), game.stage().height());
    // Past the last wave's entry: all twenty bugs on the meadow.
    for (int i = 0; i < 30 + 361 + 31; ++i) game.tick();
    renderer.render(game.stage());
    std::vector<double> frames;
    for (int i = 0; i < 90; ++i) {
        game.tick();
        frames.push_back(bench::timeMs([&] { renderer.render(game.stage()); }));
    }
    report("vet_squish_frame", bench::median(frames), "ms");
    report("vet_squish_frame_max", bench::maximum(frames), "ms");
    report("vet_squish_bugs", double(squish->creatures().size()), "bugs");
}

/// The first picture of the vet's first page, opened from the map as a child does.
void firstPage(const bench::Report& report) {
    bench::HeadlessGame h;
    if (!h.toTitle()) return;
    glimmer::Game& game = *h.game;
    game.main()->gotoAndStop("LS");
    for (int i = 0; i < 4; ++i) game.tick();
    stage::Renderer renderer(game.stage().width(), game.stage().height());
    renderer.render(game.stage());
    glimmer::Session::doctorInstance = 1;
    game.main()->gotoAndStop(19);
    game.tick();
    report("vet_first_frame", bench::timeMs([&] { renderer.render(game.stage()); }), "ms");
}

bench::Registration vetReg("vet", squishFrames);
bench::Registration vetOpenReg("vet_open", firstPage);

}  // namespace
