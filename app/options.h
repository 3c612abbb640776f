#pragma once
// Command-line options of the game executable.
#include <cstdint>
#include <string>
#include <vector>

namespace glimmer {

struct AppOptions {
    bool headless = false;
    bool drive = false;
    bool strict = false;
    std::string dataDir;
    std::string assetsDir;
    std::string soundsDir;
    std::uint64_t seed = 0;
    bool seeded = false;
    int fps = 30;
    std::string shot;       // headless: write a screenshot after `frames` ticks
    int frames = 0;
    std::vector<std::string> rest;  // --set options, left for the settings
    std::string error;
};

AppOptions parseOptions(int argc, char** argv);

}  // namespace glimmer
