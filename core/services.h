#pragma once
// What the game's screens reach beyond the display tree: the platform's ports, in one place.
// The app (window or driver) fills it before the outer timeline is made.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace stage {
class Stage;
class Library;
class Node;
class Object;
}  // namespace stage
namespace platform {
class AdService;
class Audio;
class Channel;
class LinkOpener;
class WallClock;
class Settings;
class WebView;
class Http;
class Catalog;
}  // namespace platform

namespace glimmer {

struct Services {
    stage::Stage* stage = nullptr;
    stage::Library* library = nullptr;
    platform::Audio* audio = nullptr;
    platform::LinkOpener* links = nullptr;
    platform::WallClock* clock = nullptr;
    platform::Settings* settings = nullptr;
    platform::WebView* web = nullptr;
    /// The advertising service (never null in a running game; may be in tests of single parts).
    platform::AdService* ads = nullptr;
    /// Text and pictures over HTTP (the more-games feed, the house ad); replies arrive between ticks.
    platform::Http* http = nullptr;
    std::filesystem::path dataDir;
    /// The family's language and its catalogue of the game's words (null: English).
    std::string language = "en";
    const platform::Catalog* words = nullptr;
    /// Ends the program (after the caller saved what it wanted kept).
    std::function<void(int code)> exit;
    /// Applies the display quality (1 low, 2 medium, 3 high).
    std::function<void(int quality)> applyQuality;
    /// Has the pictures of a node not on show yet prepared in the ticks to come (see
    /// preparePictures).
    std::function<void(stage::Node&)> prepare;
};

/// The running game's services (set by the app; tests set their own).
Services& services();

// What the screens reach of the platform, through core alone (no screen includes platform/):

/// A sound that was started: the handle a screen keeps to change or stop it. Empty without audio.
class Sound {
public:
    Sound() = default;
    explicit Sound(std::shared_ptr<platform::Channel> channel) : channel_(std::move(channel)) {}
    explicit operator bool() const { return channel_ != nullptr; }
    /// Started and neither stopped nor ended.
    bool playing() const;
    double volume() const;
    void setVolume(double v);
    /// Ends it now (no end notice follows).
    void stop();
    void reset() { channel_.reset(); }

private:
    std::shared_ptr<platform::Channel> channel_;
};

/// A panel that may open at any moment (the runner's continue panel, after a hit): its pictures
/// are made in the next ticks, a little each, so that opening it costs no more than a frame.
/// The node may be hidden; nothing happens without a window or benchmark drawing the game.
void preparePictures(stage::Node* node);

/// The device's clock, in milliseconds since 1970 (0 without one).
double deviceNowMs();
/// A setting of the game (`--set NAME=VALUE`, the environment, the built-in defaults); "" unset.
std::string setting(const std::string& name);
/// A number setting; `fallback` when it is unset, out of its range or no number.
double settingNumber(const std::string& name, double fallback);
/// Whether the advertising service shows adverts at all.
bool advertsOffered();
/// Shows the full-screen advert if one is loaded (false when none is).
bool showInterstitialIfLoaded();

/// Plays a sound effect once at the effects volume (effectsVolume × effectsVolMultiplier, fixed
/// when it starts).
void playEffect(const std::string& name);
/// Plays a sound at an explicit volume (before the global volume).
void playSound(const std::string& name, double volume);
/// Plays a sound once at an explicit volume; when it ends by itself, onEnd runs on behalf of
/// `owner` (never once the owner is gone, never after the sound is stopped). Empty without audio.
Sound playSoundThen(stage::Object& owner, const std::string& name, double volume, std::function<void()> onEnd);
/// Plays a sound at an explicit volume, once or over and over until stopped, and keeps its
/// handle. Like playSoundThen it plays in quiet mode too: the caller checks Data::quietMode.
Sound playKept(const std::string& name, double volume, bool loop);

}  // namespace glimmer
