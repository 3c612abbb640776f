// The catching game in play: the real game, headless, with things falling over the orchard and
// the basket moving under them; the cost of a frame's work (tick and drawing) and of drawing alone.
#include "bench.h"
#include "care/catch_game.h"
#include "core/data.h"
#include "headless_game.h"
#include "stage/render.h"

namespace {

void catchFrames(const bench::Report& report) {
    bench::HeadlessGame h;
    if (!h.toTitle()) return;
    glimmer::Game& game = *h.game;
    glimmer::Data::count_1 = 10;
    glimmer::Session::catchInstance = 1;
    game.main()->gotoAndStop("catch");
    game.tick();
    auto* play = dynamic_cast<glimmer::CatchGame*>(game.main()->getChildByName("screen_15"));
    if (!play) return;
    play->startGame();
    stage::Renderer renderer(game.stage().width(), game.stage().height());
    // A few things in the air before measuring.
    for (int i = 0; i < 150; ++i) game.tick();
    renderer.render(game.stage());
    stage::Node* bucket = play->getChildByName("bucket");
    std::vector<double> frames, draws;
    std::size_t most = 0;
    for (int i = 0; i < 150 && !play->won(); ++i) {
        if (bucket) bucket->setX(112 + (i * 7) % 1050);  // the child slides the basket about
        frames.push_back(bench::timeMs([&] {
            game.tick();
            draws.push_back(bench::timeMs([&] { renderer.render(game.stage()); }));
        }));
        most = std::max(most, play->things().size());
    }
    report("catch_frame", bench::median(frames), "ms");
    report("catch_frame_max", bench::maximum(frames), "ms");
    report("catch_draw", bench::median(draws), "ms");
    report("catch_things_most", double(most), "things");
}

bench::Registration catchReg("catch", catchFrames);

}  // namespace
