#pragma once
// The assembled game: stage, scene library, outer timeline and the platform's ports.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "stage/library.h"
#include "stage/stage.h"

namespace stage {
class Renderer;
}
namespace platform {
class AdService;
class Audio;
class HeadlessAudio;
class LinkOpener;
class WallClock;
class Settings;
class WebView;
class Http;
class Catalog;
}  // namespace platform

namespace glimmer {

class MainClass;

struct GameOptions {
    std::filesystem::path assetsDir;       // holds scenes/ and art/
    std::filesystem::path dataDir;         // the player's stores
    std::uint64_t seed = 1;
    int fps = 30;
    bool strict = false;                   // any content problem fails the start
    std::filesystem::path localeDir;       // the catalogues of the game's words (none: English)
};

/// Built-in defaults of the settings the game reads (overridable with --set and the environment).
void addDefaultSettings(platform::Settings& s, const std::filesystem::path& assetsDir);

class Game {
public:
    Game(GameOptions opts, platform::Audio& audio, platform::LinkOpener& links, platform::WallClock& clock,
         platform::Settings& settings);
    ~Game();

    /// Loads the scenes and makes the outer timeline (intro on frame 1). False if it cannot start.
    bool start();
    /// The game's one frame step, the same in every mode (window, headless, driver, benchmarks):
    /// downloads handed over, one stage tick (input, timers, tweens, frame handlers, timelines),
    /// sound, then, with a renderer shown through, idle-time picture preparation and its quality,
    /// and freed memory handed back once some has piled up. The caller draws and presents.
    void tick();
    /// The renderer the game is seen through (the window's, a benchmark's); null for none.
    void showThrough(stage::Renderer* renderer);
    /// The family closed the game (the window's close button, the window manager, a logout):
    /// everything is kept as the exit panel's Yes keeps it.
    void close();

    stage::Stage& stage() { return *stage_; }
    stage::Library& library() { return *library_; }
    MainClass* main() const;
    platform::WebView& web() { return *web_; }
    platform::AdService& ads() { return *ads_; }
    const std::vector<std::string>& loadErrors() const { return errors_; }

    /// Prepares the pictures of the screens a child is likely to open next, a little per call
    /// (the window calls it every tick with a time budget). Returns true once all are ready, or
    /// once the rest does not fit the raster budget.
    bool warmUp(stage::Renderer& renderer, double budgetMs = kWarmMsPerTick);
    /// Milliseconds of warming per tick: little enough that the intro and the title stay light
    /// on the processor, enough to have the next screens ready within the first seconds.
    static constexpr double kWarmMsPerTick = 2;

    bool exitRequested() const { return exitRequested_; }
    int exitCode() const { return exitCode_; }
    int quality() const { return quality_; }
    /// Whether the window should open full screen (the family's last choice, kept in the
    /// settings store as `fullscreen`), and keeping a new choice.
    bool fullscreenWanted() const;
    void rememberFullscreen(bool on);

private:
    void chooseWords(platform::Settings& settings);

    GameOptions opts_;
    platform::Audio& audio_;
    platform::HeadlessAudio* headless_ = nullptr;
    std::unique_ptr<stage::Stage> stage_;
    std::unique_ptr<stage::Library> library_;
    std::unique_ptr<platform::WebView> web_;
    std::unique_ptr<platform::AdService> ads_;
    std::unique_ptr<platform::Http> http_;
    std::unique_ptr<platform::Catalog> words_;
    stage::NodePtr main_;
    std::vector<std::string> errors_;
    bool exitRequested_ = false;
    int exitCode_ = 0;
    int quality_ = 3;
    std::vector<std::string> warmQueue_;  // see warmUpList()
    std::vector<stage::Ref<stage::Node>> prepareQueue_;  // see preparePictures (core/services.h)
    stage::NodePtr warming_;
    stage::Renderer* renderer_ = nullptr;
    bool warmed_ = false;
    int shownQuality_ = 0;  // the quality the renderer was last given
};

}  // namespace glimmer
