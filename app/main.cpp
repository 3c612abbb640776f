// Glimmer Pet: the game in a window, headless (for screenshots), or driven by a script.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "app/content.h"
#include "app/driver.h"
#include "app/options.h"
#include "app/second_copy.h"
#include "root/game.h"
#include "root/window_play.h"
#include "platform/audio.h"
#include "platform/catalog.h"
#include "platform/clock.h"
#include "platform/links.h"
#include "platform/memory.h"
#include "platform/settings.h"
#include "platform/store.h"
#include "platform/window.h"
#include "stage/log.h"
#include "stage/render.h"

namespace fs = std::filesystem;
using namespace glimmer;

// Returns 2 for bad options, 3 when the data folder is already in use, 1 when the start, the
// screenshot or the window fails, and otherwise the code of the mode that ran.
int main(int argc, char** argv) {
    platform::tuneAllocator();
    AppOptions o = parseOptions(argc, argv);
    if (!o.error.empty()) {
        std::fprintf(stderr, "glimmerpet: %s\n", o.error.c_str());
        std::fprintf(stderr,
                     "usage: glimmerpet [--headless [--shot OUT.png --frames N] | --drive] [--data-dir DIR] [--seed N]\n"
                     "                  [--fps N] [--set NAME=VALUE]... [--strict]\n");
        return 2;
    }
    ContentDirs found = findContent(ownExecutable());
    fs::path assets = o.assetsDir.empty() ? found.assets : fs::path(o.assetsDir);
    fs::path sounds = o.soundsDir.empty() ? found.sounds : fs::path(o.soundsDir);
    stage::logInfo("content from " + assets.string() + ", sounds from " + sounds.string());
    fs::path data = o.dataDir.empty() ? platform::defaultDataDir() : fs::path(o.dataDir);
    std::error_code ec;
    fs::create_directories(data, ec);
    platform::Settings settings;
    // Settings are filled before the lock is tried because the refusal below already reads the
    // language from them.
    addDefaultSettings(settings, assets);
    settings.loadEnv();
    settings.parseArgs(o.rest);

    // A local of main, so it lives until whichever mode runs below has returned.
    const auto lock = platform::FolderLock::acquire(data);
    if (!lock) {
        // Said in the family's language, as the game would speak.
        const std::string asked = settings.get("language");
        const std::string lang = platform::chooseLanguage(
            found.locale, asked.empty() ? platform::wantedLanguages() : std::vector<std::string>{asked});
        const auto words = platform::Catalog::load(platform::catalogPath(found.locale, lang));
        // Without a catalogue the English text itself is the message.
        auto tr = [&words](const std::string& english) { return words ? words->lookup(english) : english; };
        std::string first = tr("another copy of the game is already playing with the progress in {}.");
        // The folder goes in after translation, since the lookup needs the text with its {} and a
        // translation may put the mark anywhere in the sentence.
        if (auto at = first.find("{}"); at != std::string::npos) first.replace(at, 2, data.string());
        std::fprintf(stderr, "glimmerpet: %s\n%s\n", first.c_str(),
                     tr("Close that one first (or give this one its own folder with --data-dir).").c_str());
        if (!o.headless) showSecondCopy(assets);
        return 3;
    }

    GameOptions go;
    go.assetsDir = assets;
    go.dataDir = data;
    go.fps = o.fps;
    // The flag, not the value, tells whether a seed was given, so seed 0 can be asked for;
    // otherwise the time in whole seconds makes runs differ.
    go.seed = o.seeded ? o.seed : std::uint64_t(std::time(nullptr));
    go.strict = o.strict;
    go.localeDir = found.locale;

    if (o.drive) return runDriver(go, sounds, settings);

    if (o.headless) {
        // Audio, links and clock are declared before the game so that they are destroyed after it;
        // its nodes hold audio channels and read the clock.
        platform::HeadlessAudio audio(sounds.string());
        platform::RecordingLinkOpener links;
        platform::SettableClock clock;
        Game game(go, audio, links, clock, settings);
        if (!game.start()) return 1;
        // An exit request ends the ticks early, but the picture is still taken: if the game asks
        // on tick 40 of 90, it shows the state after 40. With 0 frames it shows the game just
        // started.
        for (int i = 0; i < o.frames && !game.exitRequested(); ++i) game.tick();
        if (!o.shot.empty()) {
            stage::Renderer r(game.stage().width(), game.stage().height());
            if (!r.render(game.stage()).savePng(o.shot)) return 1;
        }
        return game.exitCode();
    }

    platform::SdlAudio audio(sounds.string());
    platform::SystemLinkOpener links;
    platform::WallClock clock;
    Game game(go, audio, links, clock, settings);
    if (!game.start()) return 1;
    // The window opens as the family left it: full screen or not.
    platform::Window window({.fullscreen = game.fullscreenWanted()});
    if (!window.ok()) {
        stage::logError("no window could be opened (is there a display?)");
        return 1;
    }
    return playInWindow(game, window);
}
