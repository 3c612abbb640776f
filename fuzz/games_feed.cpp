// Any bytes as the more-games feed: always eleven entries back, never a crash, never an entity
// expanded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "promo/feed.h"
#include "stage/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        stage::setLogSink([](stage::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    auto games = glimmer::parseGamesFeed(std::string_view(reinterpret_cast<const char*>(data), size), 11);
    if (games.size() != 11) std::abort();
    for (const auto& g : games)
        if (g.image.size() > size || g.link.size() > size) std::abort();
    return 0;
}
