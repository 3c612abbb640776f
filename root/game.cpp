#include "root/game.h"

#include <algorithm>
#include <cstdlib>

#include "core/data.h"
#include "core/main_class.h"
#include "root/registry.h"
#include "core/services.h"
#include "core/shell.h"
#include "core/words.h"
#include "platform/catalog.h"
#include "platform/ads.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/http.h"
#include "platform/links.h"
#include "platform/memory.h"
#include "platform/settings.h"
#include "platform/webview.h"
#include "stage/log.h"
#include "stage/render.h"

namespace glimmer {

void addDefaultSettings(platform::Settings& s, const std::filesystem::path& assetsDir) {
    s.setDefault("privacy_url", "file://" + (assetsDir / "web" / "privacy.html").string());
    // The advertising service: "unavailable" (none) or "house" (our own promotion panel). The
    // identifiers are the service's own and mean nothing to ours.
    s.setDefault("ads", "unavailable");
    s.setDefault("ads_app_id", "glimmerpet");
    s.setDefault("ads_interstitial_unit", "interstitial");
    // The settings panel's social and download buttons: without an address they do not show.
    s.setDefault("social_url", "");
    s.setDefault("download_url", "");
    // Downloads (the more-games feed, the house ad): the same limits the transfers use unless set.
    platform::HttpLimits::addSettings(s);
    // Our house ad. This game has no portal of its own, so by default nothing is asked and the
    // title goes straight on; a desktop program is loaded from nowhere, so it has no host name.
    s.setDefault("house_ad_portal", "");
    s.setDefault("house_ad_promotion", "");
    s.setNumberDefault("house_ad_wait_seconds", 5, 0.5, 30);
    s.setDefault("game_name", "glimmerpet");
    s.setDefault("host_name", "");
    // The more-games feed and the store's rating page: this game has no portal of its own, so
    // none by default (the carousel's tiles stay empty and rating opens nothing).
    s.setDefault("more_games_feed_url", "");
    s.setDefault("rate_url", "");
    // Megabytes all cached pictures together may hold (what is on screen is kept even beyond).
    s.setNumberDefault("raster_budget_mb", 32, 4, 4096);
    // Of those, megabytes of pictures not on screen (prepared for the next screens, or kept for
    // a screen coming back) beside what the screen on show holds.
    s.setNumberDefault("raster_spare_mb", 16, 1, 4096);
    // The language of the game's words: empty for the system's (LANG, LC_MESSAGES), else a code
    // such as "de"; English where the game has no catalogue of it.
    s.setDefault("language", "");
}

Game::Game(GameOptions opts, platform::Audio& audio, platform::LinkOpener& links, platform::WallClock& clock,
           platform::Settings& settings)
    : opts_(std::move(opts)), audio_(audio) {
    headless_ = dynamic_cast<platform::HeadlessAudio*>(&audio);
    stage_ = std::make_unique<stage::Stage>(stage::StageConfig{.fps = opts_.fps, .seed = opts_.seed});
    library_ = std::make_unique<stage::Library>(*stage_);
    web_ = std::make_unique<platform::WebView>(*stage_);
    ads_ = platform::makeAdService(settings, *stage_, *library_);
    http_ = std::make_unique<platform::Http>(platform::HttpLimits::fromSettings(settings));
    Data::reset();
    Services& sv = services();
    sv = Services{};
    sv.stage = stage_.get();
    sv.library = library_.get();
    sv.audio = &audio;
    sv.links = &links;
    sv.clock = &clock;
    sv.settings = &settings;
    sv.web = web_.get();
    sv.ads = ads_.get();
    sv.http = http_.get();
    sv.dataDir = opts_.dataDir;
    chooseWords(settings);
    sv.exit = [this](int code) {
        exitRequested_ = true;
        exitCode_ = code;
    };
    sv.applyQuality = [this](int q) {
        quality_ = q;
        stage_->setQuality(q <= 1 ? stage::Stage::Quality::Low
                                  : q == 2 ? stage::Stage::Quality::Medium : stage::Stage::Quality::High);
    };
    sv.prepare = [this](stage::Node& n) {
        auto r = n.ref();
        for (auto& q : prepareQueue_)
            if (q.get() == &n) return;
        prepareQueue_.push_back(std::move(r));
    };
    registerClasses(*library_);
    warmQueue_ = warmUpList();
    // A number setting: held to 4..4096 by the settings themselves.
    double budgetMb = settings.getNumber("raster_budget_mb", 32);
    stage::setRasterBudget(std::size_t(std::clamp(budgetMb, 4.0, 4096.0) * 1024 * 1024));
    double spareMb = settings.getNumber("raster_spare_mb", 16);
    stage::setRasterSpare(std::size_t(std::clamp(spareMb, 1.0, 4096.0) * 1024 * 1024));
}

void Game::chooseWords(platform::Settings& settings) {
    Services& sv = services();
    const std::string asked = settings.get("language");
    const auto wanted = asked.empty() ? platform::wantedLanguages() : std::vector<std::string>{asked};
    sv.language = opts_.localeDir.empty() ? "en" : platform::chooseLanguage(opts_.localeDir, wanted);
    if (!asked.empty() && sv.language != asked)
        stage::logWarn("setting language=" + asked + ": the game has no words in it; it speaks English");
    if (!opts_.localeDir.empty()) {
        if (auto c = platform::Catalog::load(platform::catalogPath(opts_.localeDir, sv.language)))
            words_ = std::make_unique<platform::Catalog>(std::move(*c));
    }
    sv.words = words_.get();
    library_->setTranslator([](const std::string& english) { return tr(english); });
    // The privacy page in the family's language, unless a packager set an address of their own.
    std::error_code ec;
    const auto page = opts_.localeDir / sv.language / "privacy.html";
    if (!opts_.localeDir.empty() && std::filesystem::is_regular_file(page, ec))
        settings.setDefault("privacy_url", "file://" + page.string());
}

// The main timeline goes first, while the services its code may use still exist. Saves are flushed
// before the store closes.
Game::~Game() {
    if (main_) main_->removeFromParent();
    main_.reset();
    Data::flushSaves();
    Data::closeStore();
    services() = Services{};
}

bool Game::start() {
    errors_.clear();
    // The intro's first picture comes first: art is read as screens need it (warming reads the
    // next screens' in idle time). A strict start checks every file up front instead.
    library_->setDeferArt(!opts_.strict);
    // Without strict, a failed load is tolerated and its messages stay in errors_; only a missing
    // MainClass then stops the start.
    bool ok = library_->loadDir(opts_.assetsDir / "scenes", opts_.assetsDir / "art", &errors_);
    if (!ok && opts_.strict) return false;
    main_ = library_->create("MainClass");
    if (!main_) {
        stage::logError("scenes: the outer timeline MainClass is missing; cannot start");
        return false;
    }
    stage_->root().addChild(main_);
    return true;
}

MainClass* Game::main() const { return dynamic_cast<MainClass*>(main_.get()); }

bool Game::warmUp(stage::Renderer& renderer, double budgetMs) {
    // The intro is drawn anew every frame and has no time to spare: while it plays only the
    // title it opens is prepared, the other screens once the title shows.
    const bool intro = main() && main()->currentFrame() == 1;
    while (!warmQueue_.empty()) {
        if (intro && warmQueue_.size() < warmUpList().size()) return false;
        if (!warming_) {
            const std::string& entry = warmQueue_.front();
            auto at = entry.find('@');
            warming_ = library_->createPlain(entry.substr(0, at));
            if (auto* c = dynamic_cast<stage::Clip*>(warming_.get())) {
                c->stop();
                if (at != std::string::npos) c->gotoAndStop(std::atoi(entry.c_str() + at + 1));
            }
        }
        if (warming_ && !renderer.warm(*warming_, budgetMs)) return false;
        warming_.reset();
        warmQueue_.erase(warmQueue_.begin());
    }
    return true;
}

void Game::tick() {
    // Replies are handed over before the tick, so their code runs like any other input.
    http_->deliver();
    stage_->tick();
    if (headless_) headless_->advance(stage_->tickSeconds());
    audio_.update();
    if (renderer_) {
        // Idle time of the first seconds prepares the pictures of the next screens.
        if (!warmed_) warmed_ = warmUp(*renderer_);
        // Then the panels a screen asked to have ready, a little each tick.
        else if (!prepareQueue_.empty()) {
            stage::Node* n = prepareQueue_.front().get();
            if (!n || !n->stage() || renderer_->warm(*n, kWarmMsPerTick, true)) prepareQueue_.erase(prepareQueue_.begin());
        }
        if (quality_ != shownQuality_) {
            shownQuality_ = quality_;
            renderer_->setQuality(stage_->quality());
        }
    }
    // Memory freed by a screen left behind, or by pictures and parsed art dropped, goes back to
    // the system once a few megabytes of it have piled up.
    platform::releaseFreedMemoryIfPiledUp();
}

void Game::showThrough(stage::Renderer* renderer) {
    renderer_ = renderer;
    warmed_ = false;
    shownQuality_ = quality_;
}

void Game::close() {
    if (!main_) return;
    Data::saveData();
    Data::flushSaves();
}

bool Game::fullscreenWanted() const { return Data::fullscreen; }

void Game::rememberFullscreen(bool on) {
    Data::fullscreen = on;
    Data::saveSettings();
}

}  // namespace glimmer
