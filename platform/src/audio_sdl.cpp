// Audio through SDL_mixer.
//
// Every playback gets a mixer channel of its own, chosen here rather than by the mixer, and keeps
// it until update() has consumed the channel's "finished" report. That way a report always names
// the playback it belongs to, even when a short sound ends and a new one starts before update()
// runs. The mixer reports from its own thread (and from inside Mix_HaltChannel), so reports go
// through a locked queue and handlers only ever run on the game thread.
//
// Long sounds (the music) are streamed from their files instead of being decoded whole: a minute
// of music is ten megabytes of samples, and decoding it up front would hold back the first frame.
// The mixer streams one sound at a time; a second long sound meanwhile plays as a decoded one.
//
// Decoded sounds are kept within a small budget: decoding a few seconds of sound again takes a
// few milliseconds, while keeping every sound a session ever played holds megabytes. What goes
// is the sound played longest ago that is not playing now.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "platform/audio.h"
#include "stage/log.h"

namespace platform {

namespace {

// SDL_mixer's finish callback carries no user data, and the device is process-wide anyway:
// one SdlAudio owns it at a time; any other instance plays silently.
std::mutex gFinishedMutex;
std::vector<int> gFinished;
std::atomic<bool> gDeviceTaken{false};

void onChannelFinished(int channel) {
    std::lock_guard<std::mutex> lock(gFinishedMutex);
    gFinished.push_back(channel);
}

// The stream's own "channel" in finished reports and playbacks.
constexpr int kStream = -2;
// Sounds longer than this are streamed.
constexpr double kStreamSeconds = 8;

void onStreamFinished() { onChannelFinished(kStream); }

double realSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

constexpr int kInitialChannels = 32;

// Bytes of decoded sound kept besides what is playing (a second of stereo is 176 KB).
constexpr std::size_t kDecodedBudget = 1024 * 1024;

}  // namespace

struct SdlPlayback;

struct SdlAudio::Impl {
    std::string dir;
    bool sdlAudio = false;   // the SDL audio subsystem was started here
    bool open = false;       // Mix_OpenAudio succeeded and we own the device
    bool mixInit = false;
    double global = 1;
    struct Decoded {
        Mix_Chunk* chunk = nullptr;  // nullptr: could not be loaded
        unsigned long long used = 0; // `serial` of its last play
    };
    std::map<std::string, Decoded> chunks;
    std::map<std::string, Mix_Music*> streams;         // nullptr: could not be opened
    std::map<std::string, double> lengths;
    std::shared_ptr<SdlPlayback> streaming;             // holds the stream until its report is read
    std::vector<std::shared_ptr<SdlPlayback>> channels; // reserved per mixer channel
    std::vector<std::shared_ptr<SdlPlayback>> silent;   // playing nothing, ending on real time
    unsigned long long serial = 0;

    ~Impl();
    Mix_Chunk* chunk(const std::string& name);
    /// Lets the decoded sounds played longest ago go until the rest fits kDecodedBudget; never
    /// one that is playing.
    void trimDecoded();
    std::size_t decodedBytes() const;
    Mix_Music* stream(const std::string& name);
    double length(const std::string& name);
    int freeChannel();
    int mixVolume(double v) const { return int(std::lround(std::clamp(v * global, 0.0, 1.0) * MIX_MAX_VOLUME)); }
};

struct SdlPlayback : Channel {
    std::weak_ptr<SdlAudio::Impl> impl;
    std::string name;
    int channel = -1;        // -1: silent, kStream: the streamed sound
    double vol = 1;
    double silentEnd = 0;    // real seconds, for silent playbacks
    bool over = false;
    std::function<void()> onEnd;

    void setVolume(double v) override {
        vol = std::clamp(v, 0.0, 1.0);
        auto i = impl.lock();
        if (i && !over && channel >= 0) Mix_Volume(channel, i->mixVolume(vol));
        if (i && !over && channel == kStream) Mix_VolumeMusic(i->mixVolume(vol));
    }
    double volume() const override { return vol; }
    void stop() override {
        if (over) return;
        over = true;
        onEnd = nullptr;
        // The channel stays reserved until its finished report (sent from inside the halt) is
        // consumed, so the report cannot be mistaken for a later playback's.
        if (channel >= 0 && !impl.expired()) Mix_HaltChannel(channel);
        if (channel == kStream && !impl.expired()) Mix_HaltMusic();
    }
    bool playing() const override { return !over; }
};

SdlAudio::Impl::~Impl() {
    for (auto& p : channels)
        if (p) p->over = true;
    for (auto& p : silent) p->over = true;
    if (streaming) streaming->over = true;
    if (open) {
        Mix_ChannelFinished(nullptr);
        Mix_HookMusicFinished(nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [name, m] : streams)
            if (m) Mix_FreeMusic(m);
        for (auto& [name, d] : chunks)
            if (d.chunk) Mix_FreeChunk(d.chunk);
        Mix_CloseAudio();
        {
            std::lock_guard<std::mutex> lock(gFinishedMutex);
            gFinished.clear();
        }
        gDeviceTaken = false;
    }
    if (mixInit) Mix_Quit();
    if (sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::Impl::chunk(const std::string& name) {
    auto it = chunks.find(name);
    if (it != chunks.end()) {
        it->second.used = ++serial;
        return it->second.chunk;
    }
    Mix_Chunk* c = nullptr;
    std::string path = soundPath(dir, name);
    if (path.empty()) {
        stage::logOnce("audio: no sound named '" + name + "' in " + dir + "; it stays silent");
    } else if (!(c = Mix_LoadWAV(path.c_str()))) {
        stage::logOnce("audio: cannot load " + path + " (" + Mix_GetError() + "); it stays silent");
    }
    chunks.emplace(name, Decoded{c, ++serial});
    if (c) trimDecoded();
    return c;
}

std::size_t SdlAudio::Impl::decodedBytes() const {
    std::size_t bytes = 0;
    for (auto& [name, d] : chunks)
        if (d.chunk) bytes += d.chunk->alen;
    return bytes;
}

void SdlAudio::Impl::trimDecoded() {
    std::size_t bytes = decodedBytes();
    if (bytes <= kDecodedBudget) return;
    std::vector<Mix_Chunk*> playing;
    for (int c = 0; c < int(channels.size()); ++c)
        if (Mix_Playing(c)) playing.push_back(Mix_GetChunk(c));
    // Oldest first; the newest sound (about to play) is counted but never goes.
    std::vector<std::map<std::string, Decoded>::iterator> order;
    for (auto it = chunks.begin(); it != chunks.end(); ++it)
        if (it->second.chunk && it->second.used != serial &&
            std::find(playing.begin(), playing.end(), it->second.chunk) == playing.end())
            order.push_back(it);
    std::sort(order.begin(), order.end(), [](auto a, auto b) { return a->second.used < b->second.used; });
    for (auto it : order) {
        if (bytes <= kDecodedBudget) return;
        bytes -= it->second.chunk->alen;
        Mix_FreeChunk(it->second.chunk);
        chunks.erase(it);
    }
}

Mix_Music* SdlAudio::Impl::stream(const std::string& name) {
    auto it = streams.find(name);
    if (it != streams.end()) return it->second;
    Mix_Music* m = Mix_LoadMUS(soundPath(dir, name).c_str());
    if (!m) stage::logOnce("audio: cannot stream '" + name + "' (" + Mix_GetError() + "); it plays decoded");
    streams.emplace(name, m);
    return m;
}

double SdlAudio::Impl::length(const std::string& name) {
    auto it = lengths.find(name);
    if (it != lengths.end()) return it->second;
    double len = soundLength(soundPath(dir, name));
    lengths.emplace(name, len);
    return len;
}

int SdlAudio::Impl::freeChannel() {
    for (int c = 0; c < int(channels.size()); ++c)
        if (!channels[c] && !Mix_Playing(c)) return c;
    int first = int(channels.size());
    int n = Mix_AllocateChannels(std::max(kInitialChannels, first * 2));
    channels.resize(std::size_t(std::max(n, first)));
    return n > first ? first : -1;
}

SdlAudio::SdlAudio(std::string soundsDir) : impl_(std::make_shared<Impl>()) {
    Impl& m = *impl_;
    m.dir = std::move(soundsDir);
    if (gDeviceTaken.exchange(true)) {
        stage::logOnce("audio: the sound device is already in use by another player; this one is silent");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        stage::logOnce(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
        gDeviceTaken = false;
        return;
    }
    m.sdlAudio = true;
    m.mixInit = true;
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        stage::logOnce(std::string("audio: no Ogg Vorbis decoder (") + Mix_GetError() + "); only WAV files play");
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        stage::logOnce(std::string("audio: cannot open the sound device (") + Mix_GetError() + "); playing silently");
        gDeviceTaken = false;
        return;
    }
    m.open = true;
    {
        std::lock_guard<std::mutex> lock(gFinishedMutex);
        gFinished.clear();
    }
    int n = Mix_AllocateChannels(kInitialChannels);
    m.channels.resize(std::size_t(std::max(n, 0)));
    Mix_ChannelFinished(onChannelFinished);
    Mix_HookMusicFinished(onStreamFinished);
}

SdlAudio::~SdlAudio() = default;

bool SdlAudio::deviceOpen() const { return impl_->open; }
std::size_t SdlAudio::decodedBytes() const { return impl_->decodedBytes(); }

int SdlAudio::mixerChannels() const { return int(impl_->channels.size()); }
bool SdlAudio::has(const std::string& name) const { return !soundPath(impl_->dir, name).empty(); }
double SdlAudio::globalVolume() const { return impl_->global; }

void SdlAudio::setGlobalVolume(double v) {
    Impl& m = *impl_;
    m.global = std::clamp(v, 0.0, 1.0);
    for (auto& p : m.channels)
        if (p && !p->over) Mix_Volume(p->channel, m.mixVolume(p->vol));
    if (m.streaming && !m.streaming->over) Mix_VolumeMusic(m.mixVolume(m.streaming->vol));
}

int SdlAudio::deviceVolume(const Channel& c) const {
    auto* p = dynamic_cast<const SdlPlayback*>(&c);
    if (!p || p->over || !impl_->open) return -1;
    if (p->channel == kStream) return Mix_VolumeMusic(-1);
    if (p->channel < 0) return -1;
    return Mix_Volume(p->channel, -1);
}

std::shared_ptr<Channel> SdlAudio::play(const std::string& name, double volume, int loops,
                                        std::function<void()> onEnd) {
    Impl& m = *impl_;
    auto p = std::make_shared<SdlPlayback>();
    p->impl = impl_;
    p->name = name;
    p->vol = std::clamp(volume, 0.0, 1.0);
    p->onEnd = std::move(onEnd);
    loops = std::max(loops, 1);

    // A stream stopped a moment ago (music changing tracks) has sent its report from inside the
    // halt already: taking that report here frees the stream for this one, which would otherwise
    // be decoded whole (a track of music is megabytes decoded).
    if (m.open && m.streaming && m.streaming->over && m.length(name) > kStreamSeconds) {
        std::lock_guard<std::mutex> lock(gFinishedMutex);
        if (auto r = std::find(gFinished.begin(), gFinished.end(), kStream); r != gFinished.end()) {
            gFinished.erase(r);
            m.streaming.reset();
        }
    }
    // Streamed while the stream is free (and its last report has been read).
    if (m.open && !m.streaming && m.length(name) > kStreamSeconds) {
        if (Mix_Music* mu = m.stream(name)) {
            Mix_VolumeMusic(m.mixVolume(p->vol));
            p->channel = kStream;
            m.streaming = p;
            if (Mix_PlayMusic(mu, loops == kLoopForever ? -1 : loops) == 0) return p;
            stage::logOnce(std::string("audio: cannot stream '") + name + "' (" + Mix_GetError() + ")");
            m.streaming.reset();
            p->channel = -1;
        }
    }
    if (Mix_Chunk* ch = m.open ? m.chunk(name) : nullptr) {
        int c = m.freeChannel();
        if (c >= 0) {
            Mix_Volume(c, m.mixVolume(p->vol));
            m.channels[std::size_t(c)] = p;
            p->channel = c;
            if (Mix_PlayChannel(c, ch, loops == kLoopForever ? -1 : loops - 1) >= 0) return p;
            stage::logOnce(std::string("audio: cannot play '") + name + "' (" + Mix_GetError() + ")");
            m.channels[std::size_t(c)].reset();
            p->channel = -1;
        } else {
            stage::logOnce("audio: out of mixer channels; extra sounds stay silent");
        }
    }
    // Silent stand-in: ends when the sound would have, so whatever waits for it still moves on.
    double len = soundLength(soundPath(m.dir, name));
    p->silentEnd = (loops == kLoopForever && len > 0) ? HUGE_VAL : realSeconds() + len * loops;
    m.silent.push_back(p);
    return p;
}

void SdlAudio::update() {
    Impl& m = *impl_;
    std::vector<int> finished;
    {
        std::lock_guard<std::mutex> lock(gFinishedMutex);
        if (m.open) finished.swap(gFinished);
    }
    std::vector<std::function<void()>> calls;
    auto end = [&](SdlPlayback& p) {
        if (p.over) return;
        p.over = true;
        if (p.onEnd) calls.push_back(std::move(p.onEnd));
        p.onEnd = nullptr;
    };
    for (int c : finished) {
        if (c == kStream && m.streaming) {
            auto p = std::move(m.streaming);
            m.streaming.reset();
            end(*p);
            continue;
        }
        if (c < 0 || c >= int(m.channels.size()) || !m.channels[std::size_t(c)]) continue;
        auto p = std::move(m.channels[std::size_t(c)]);
        m.channels[std::size_t(c)].reset();
        end(*p);
    }
    double now = realSeconds();
    std::erase_if(m.silent, [&](const std::shared_ptr<SdlPlayback>& p) {
        if (p->over) return true;
        if (p->silentEnd > now) return false;
        end(*p);
        return true;
    });
    // Handlers run last: they may start or stop sounds.
    for (auto& fn : calls) fn();
}

}  // namespace platform
