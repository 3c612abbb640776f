#pragma once
// The automation driver: plays the real game headless from JSON lines on standard input.
#include <filesystem>

namespace platform {
class Settings;
}

namespace glimmer {
struct GameOptions;
int runDriver(const GameOptions& opts, const std::filesystem::path& soundsDir, platform::Settings& settings);
}  // namespace glimmer
