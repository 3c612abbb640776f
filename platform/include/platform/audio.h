#pragma once
// Sound playback. The game talks to Audio; the desktop build plays through the sound device, the
// headless build only keeps score (what played, when, for how long) on the virtual clock.
//
// Sounds are files named `<dir>/<Name>.ogg` (Ogg Vorbis), with `<Name>.wav` as a fallback.
// A sound that cannot be found or played is never an error the player sees: it logs once and
// becomes a silent playback that still ends, so code waiting for its end carries on.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// `loops` value meaning "until stopped".
inline constexpr int kLoopForever = INT32_MAX;

/// One playback of one sound.
class Channel {
public:
    virtual ~Channel() = default;
    /// Volume of this playback, 0..1 (the global volume scales it further).
    virtual void setVolume(double v) = 0;
    virtual double volume() const = 0;
    /// Ends the playback now. No end notice follows.
    virtual void stop() = 0;
    /// Started and neither stopped nor ended (an end counts once update() has delivered it).
    virtual bool playing() const = 0;
};

class Audio {
public:
    virtual ~Audio() = default;
    /// Starts `name`. loops: 1 = once, n = n times, kLoopForever = until stopped. onEnd runs on the
    /// game thread, from update(), when the playback ends by itself (never after stop()).
    virtual std::shared_ptr<Channel> play(const std::string& name, double volume = 1.0, int loops = 1,
                                          std::function<void()> onEnd = {}) = 0;
    /// Master volume 0..1; applies to the playbacks already running too.
    virtual void setGlobalVolume(double v) = 0;
    virtual double globalVolume() const = 0;
    /// Call between ticks: delivers the end notices that became due.
    virtual void update() = 0;
    /// A sound file of that name exists.
    virtual bool has(const std::string& name) const = 0;
};

/// Path of the sound file for `name` in `dir` (.ogg, else .wav), or "" when there is none.
std::string soundPath(const std::string& dir, const std::string& name);
/// Playing time of one pass of a sound file in seconds (Ogg Vorbis or PCM WAV); 0 if unknown.
double soundLength(const std::string& path);

/// Plays through SDL_mixer (44.1 kHz stereo). Without a sound device every playback is silent but
/// still ends after the sound's length in real time.
class SdlAudio : public Audio {
public:
    explicit SdlAudio(std::string soundsDir);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    std::shared_ptr<Channel> play(const std::string& name, double volume = 1.0, int loops = 1,
                                  std::function<void()> onEnd = {}) override;
    void setGlobalVolume(double v) override;
    double globalVolume() const override;
    void update() override;
    bool has(const std::string& name) const override;

    /// The sound device is open (false: everything plays silently).
    bool deviceOpen() const;
    /// Mixer volume (0..128) the device applies to this playback now; -1 if it is silent or over.
    int deviceVolume(const Channel& c) const;
    /// Mixer channels allocated so far (grows when many sounds overlap).
    int mixerChannels() const;
    /// Bytes of decoded sound held (about a megabyte besides what is playing).
    std::size_t decodedBytes() const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

/// One recorded playback of the headless audio.
struct PlayRecord {
    std::string name;
    double volume = 1;      // as asked, before the global volume
    int loops = 1;
    double startTime = 0;   // virtual seconds
    friend bool operator==(const PlayRecord&, const PlayRecord&) = default;
};

/// No device: records what plays and ends playbacks on the virtual clock, using each file's real
/// length, so scripted runs and tests see end notices exactly when a player would hear the end.
class HeadlessAudio : public Audio {
public:
    explicit HeadlessAudio(std::string soundsDir);
    ~HeadlessAudio() override;
    HeadlessAudio(const HeadlessAudio&) = delete;
    HeadlessAudio& operator=(const HeadlessAudio&) = delete;

    std::shared_ptr<Channel> play(const std::string& name, double volume = 1.0, int loops = 1,
                                  std::function<void()> onEnd = {}) override;
    void setGlobalVolume(double v) override;
    double globalVolume() const override;
    void update() override;
    bool has(const std::string& name) const override;

    /// Moves the virtual clock (the game loop calls it once per tick with the tick's length).
    void advance(double seconds);
    double now() const { return now_; }
    /// Playbacks started since the previous call, in start order.
    std::vector<PlayRecord> takePlays();
    /// Live long loops (music and ambience): playbacks asked to loop at least kLongLoop times.
    std::vector<PlayRecord> music() const;
    static constexpr int kLongLoop = 100;
    /// Playbacks started and not yet ended or stopped.
    int liveCount() const;
    /// Length of one pass of `name` in seconds (0 if unknown); cached.
    double lengthOf(const std::string& name) const;

    struct Playback;

private:
    std::string dir_;
    double now_ = 0;
    double global_ = 1;
    unsigned long long serial_ = 0;
    std::vector<std::shared_ptr<Playback>> live_;
    std::vector<PlayRecord> plays_;
    mutable std::map<std::string, double> lengths_;
};

}  // namespace platform
