#include "app/driver.h"

#include <cstdio>

#include "core/game.h"

namespace glimmer {
int runDriver(const GameOptions&, const std::filesystem::path&, platform::Settings&) {
    std::fprintf(stderr, "driver: not built yet\n");
    return 1;
}
}  // namespace glimmer
