#pragma once
// The real game, headless, on a data folder of its own that goes away with it.
#include <filesystem>
#include <memory>
#include <string>

#include "root/game.h"
#include "core/main_class.h"
#include "core/services.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/links.h"
#include "platform/settings.h"

namespace bench {

struct HeadlessGame {
    std::filesystem::path dir;
    platform::HeadlessAudio audio{std::string(GLIMMER_GENERATED) + "/sounds"};
    platform::RecordingLinkOpener links;
    platform::SettableClock clock;
    platform::Settings settings;
    std::unique_ptr<glimmer::Game> game;

    HeadlessGame() {
        char tpl[] = "/tmp/glimmer-bench-XXXXXX";
        dir = mkdtemp(tpl);
        glimmer::GameOptions o;
        o.assetsDir = GLIMMER_ASSETS;
        o.dataDir = dir;
        glimmer::addDefaultSettings(settings, o.assetsDir);
        game = std::make_unique<glimmer::Game>(o, audio, links, clock, settings);
    }
    ~HeadlessGame() {
        game.reset();
        glimmer::services() = glimmer::Services{};
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    /// Starts the game and plays through the intro to the title.
    bool toTitle() {
        if (!game->start()) return false;
        for (int i = 0; i < 175; ++i) game->tick();
        return true;
    }
};

}  // namespace bench
