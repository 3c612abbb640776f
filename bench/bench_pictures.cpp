// Hostile pictures, each measured in a fresh process of its own:
//   pictures_rss_peak_small  MB of peak resident memory with the more-games carousel filled from a
//                            feed of eleven small tiles (what any picture adds is measured on this)
//   pictures_rss_peak_png    the same with eleven 4096 x 4096 PNG tiles, the biggest the download
//                            limits let through
//   pictures_rss_peak_jpeg   the same with eleven 4096 x 4096 progressive JPEG tiles
//   pictures_rss_peak_jpeg_1400  the same with eleven 1400 x 1400 progressive JPEG tiles (a
//                            progressive JPEG is held whole until its last scan: this is about the
//                            biggest one decoded, a bigger one is refused unread)
//   quit_during_decode       ms the downloads take to stop (what quitting waits for) while a
//                            4096 x 4096 progressive JPEG whose last scan comes 3,000 times (250 KB)
//                            is being decoded
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "bench.h"
#include "core/services.h"
#include "headless_game.h"
#include "platform/http.h"
#include "picture_feed.h"
#include "platform/memory.h"
#include "promo/more_games.h"
#include "stage/image.h"
#include "stage/render.h"
#include "support/coded_pictures.h"

using bench::PictureFeed;

namespace {

std::string tile(const std::string& kind) {
    if (kind == "png") {
        // Written row by row: a whole 4096 x 4096 picture made here would be the peak measured.
        return test_pictures::pngOf(4096, 4096, [](int x, int y) {
            return std::uint32_t((x / 64 * 40) & 255) << 24 | std::uint32_t((y / 64 * 60) & 255) << 16 | 0x5AFFu;
        });
    }
    if (kind == "jpeg") return test_pictures::jpegBytes(4096, 4096, {.progressive = true, .quality = 50});
    if (kind == "jpeg_1400") return test_pictures::jpegBytes(1400, 1400, {.progressive = true, .quality = 50});
    return stage::Image(200, 200, stage::argb(200, 90, 40)).encodePng();
}

/// argv[0]: "small", "png", "jpeg" or "jpeg_1400". Prints the peak resident MB once every tile has come.
int carouselChild(int argc, char** argv) {
    if (argc < 1) return 2;
    platform::tuneAllocator();
    const std::string picture = tile(argv[0]);
    if (picture.size() > (4u << 20)) return 3;  // over the download limit: it would measure nothing
    PictureFeed server(picture, ".pic");
    {
        bench::HeadlessGame h;
        h.settings.setDefault("more_games_feed_url", server.url());
        if (!h.toTitle()) return 1;
        glimmer::Game& game = *h.game;
        auto mobile = glimmer::MoreGames::getInstance(*game.main());
        mobile->showCarousel();
        stage::Renderer renderer(game.stage().width(), game.stage().height());
        for (int i = 0; i < 6000 && (!mobile->adLoaded2 || glimmer::services().http->pending()); ++i) {
            game.tick();
            if (game.stage().takeDirty()) renderer.render(game.stage());
            platform::releaseFreedMemoryIfPiledUp();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (int i = 0; i < 30; ++i) {
            game.tick();
            renderer.render(game.stage());
        }
    }
    std::printf("%.3f\n", double(platform::peakResidentBytes()) / (1 << 20));
    return 0;
}

int quitChild(int, char**) {
    const std::string hostile = test_pictures::jpegBytes(4096, 4096, {.progressive = true, .quality = 80, .flat = true, .repeatLastScan = 3000});
    std::atomic<bool> served{false};
    testing_http::LoopbackServer server([&](const std::string&) -> testing_http::Response {
        served = true;
        return {200, hostile, "image/jpeg"};
    });
    auto http = std::make_unique<platform::Http>();
    auto owner = std::make_shared<char>(0);
    http->getPicture(owner, server.base() + "/slow.jpg", 210, [](platform::HttpReply, stage::Image) {});
    while (!served) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the body is in and the decode under way
    double ms = bench::timeMs([&] { http.reset(); });
    std::printf("%.3f\n", ms);
    return 0;
}

bench::ChildRegistration carouselChildReg("pictures_carousel", carouselChild);
bench::ChildRegistration quitChildReg("quit_during_decode", quitChild);

void pictures(const bench::Report& report) {
    for (const char* kind : {"small", "png", "jpeg", "jpeg_1400"}) {
        std::string out = bench::runChild("pictures_carousel", {kind});
        if (!out.empty()) report(std::string("pictures_rss_peak_") + kind, std::atof(out.c_str()), "MB");
    }
    std::string out = bench::runChild("quit_during_decode");
    if (!out.empty()) report("quit_during_decode", std::atof(out.c_str()), "ms");
}

bench::Registration picturesReg("pictures", pictures);

}  // namespace
