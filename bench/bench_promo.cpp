// The more-games carousel: eleven of the biggest pictures a feed may name (4096 x 4096) coming in
// from a loopback server while the carousel shows, the longest game tick meanwhile (the pictures
// are decoded off the game thread), what decoding one such picture costs (whole and at the
// tile's size, as the carousel asks for it), and the frames of a page turn with every tile filled.
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "bench.h"
#include "core/services.h"
#include "headless_game.h"
#include "platform/http.h"
#include "picture_feed.h"
#include "promo/more_games.h"
#include "stage/image.h"
#include "stage/render.h"

using bench::PictureFeed;

namespace {

std::string bigPng() {
    stage::Image img(4096, 4096);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) img.at(x, y) = stage::argb(x & 255, y & 255, (x ^ y) & 255);
    auto path = std::filesystem::temp_directory_path() / "bench_promo_tile.png";
    img.savePng(path.string());
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::filesystem::remove(path);
    return ss.str();
}

void carousel(const bench::Report& report) {
    const std::string picture = bigPng();
    if (picture.size() > (4u << 20)) return;  // over the picture limit: it would measure nothing
    report("carousel_decode_4096", bench::timeMs([&] { stage::Image::decodePicture(picture, 4096); }), "ms");
    report("carousel_decode_4096_tile", bench::timeMs([&] { stage::Image::decodePicture(picture, 4096, 210); }), "ms");

    PictureFeed server(picture, ".png");

    bench::HeadlessGame h;
    h.settings.setDefault("more_games_feed_url", server.url());
    if (!h.toTitle()) return;
    glimmer::Game& game = *h.game;
    auto mobile = glimmer::MoreGames::getInstance(*game.main());
    mobile->showCarousel();
    stage::Renderer renderer(game.stage().width(), game.stage().height());
    renderer.render(game.stage());
    std::vector<double> ticks;
    for (int i = 0; i < 3000 && (!mobile->adLoaded2 || glimmer::services().http->pending()); ++i) {
        ticks.push_back(bench::timeMs([&] { game.tick(); }));
        renderer.render(game.stage());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    report("carousel_load_tick", bench::median(ticks), "ms");
    report("carousel_load_tick_max", bench::maximum(ticks), "ms");
    report("carousel_tiles_loaded", mobile->currentImage, "tiles");

    for (int i = 0; i < 20; ++i) game.tick();  // the arrows are armed
    mobile->leftArrow();
    std::vector<double> frames;
    for (int i = 0; i < 16; ++i) {
        game.tick();
        frames.push_back(bench::timeMs([&] { renderer.render(game.stage()); }));
    }
    report("carousel_page_frame", bench::median(frames), "ms");
    report("carousel_page_frame_max", bench::maximum(frames), "ms");
}

bench::Registration promoReg("promo", carousel);

}  // namespace
