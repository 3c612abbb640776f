// Headless audio: a ledger of playbacks on the virtual clock, plus the sound-file helpers both
// audio back ends share.
#define OV_EXCLUDE_STATIC_CALLBACKS  // we open files by name only
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/audio.h"
#include "stage/log.h"

namespace platform {

std::string soundPath(const std::string& dir, const std::string& name) {
    if (name.empty()) return {};
    std::error_code ec;
    for (const char* ext : {".ogg", ".wav"}) {
        std::filesystem::path p = std::filesystem::path(dir) / (name + ext);
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

namespace {

double oggLength(const std::string& path) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return 0;
    double t = ov_time_total(&vf, -1);
    ov_clear(&vf);
    return t > 0 ? t : 0;
}

std::uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }

// PCM WAV: the data chunk's size over the byte rate from the fmt chunk.
double wavLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) || std::memcmp(head + 8, "WAVE", 4))
        return 0;
    std::uint32_t byteRate = 0;
    unsigned char ch[8];
    while (in.read(reinterpret_cast<char*>(ch), 8)) {
        std::uint32_t size = le32(ch + 4);
        if (!std::memcmp(ch, "fmt ", 4) && size >= 16) {
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), 16)) return 0;
            byteRate = le32(fmt + 8);
            in.seekg(std::streamoff(size - 16 + (size & 1)), std::ios::cur);
        } else if (!std::memcmp(ch, "data", 4)) {
            return byteRate ? double(size) / byteRate : 0;
        } else {
            in.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
        }
    }
    return 0;
}

bool endsWith(const std::string& s, const char* suffix) {
    std::size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

}  // namespace

double soundLength(const std::string& path) {
    if (path.empty()) return 0;
    if (endsWith(path, ".wav")) return wavLength(path);
    return oggLength(path);
}

// ---------------------------------------------------------------------------------------------

struct HeadlessAudio::Playback : Channel {
    PlayRecord rec;
    unsigned long long serial = 0;
    double end = 0;             // virtual time of the natural end; infinity when looping forever
    bool over = false;          // ended or stopped
    std::function<void()> onEnd;

    void setVolume(double v) override { rec.volume = std::clamp(v, 0.0, 1.0); }
    double volume() const override { return rec.volume; }
    void stop() override { over = true; onEnd = nullptr; }
    bool playing() const override { return !over; }
};

HeadlessAudio::HeadlessAudio(std::string soundsDir) : dir_(std::move(soundsDir)) {}
HeadlessAudio::~HeadlessAudio() = default;

double HeadlessAudio::lengthOf(const std::string& name) const {
    auto it = lengths_.find(name);
    if (it != lengths_.end()) return it->second;
    double len = soundLength(soundPath(dir_, name));
    lengths_.emplace(name, len);
    return len;
}

bool HeadlessAudio::has(const std::string& name) const { return !soundPath(dir_, name).empty(); }

std::shared_ptr<Channel> HeadlessAudio::play(const std::string& name, double volume, int loops,
                                             std::function<void()> onEnd) {
    auto p = std::make_shared<Playback>();
    loops = std::max(loops, 1);
    p->rec = {name, std::clamp(volume, 0.0, 1.0), loops, now_};
    p->serial = ++serial_;
    p->onEnd = std::move(onEnd);
    double len = lengthOf(name);
    if (len <= 0) stage::logOnce("audio: no sound named '" + name + "' in " + dir_ + "; it stays silent");
    // A sound without length cannot loop audibly: it ends at once, even when asked to loop forever,
    // so nothing waits for it.
    p->end = (loops == kLoopForever && len > 0) ? HUGE_VAL : now_ + len * loops;
    plays_.push_back(p->rec);
    live_.push_back(p);
    return p;
}

void HeadlessAudio::setGlobalVolume(double v) { global_ = std::clamp(v, 0.0, 1.0); }
double HeadlessAudio::globalVolume() const { return global_; }

void HeadlessAudio::advance(double seconds) {
    if (seconds > 0) now_ += seconds;
}

void HeadlessAudio::update() {
    // Tick lengths add up with rounding error; a sound due "at" this instant counts as ended.
    const double eps = 1e-9;
    std::vector<std::shared_ptr<Playback>> ended;
    std::erase_if(live_, [&](const std::shared_ptr<Playback>& p) {
        if (p->over) return true;
        if (p->end > now_ + eps) return false;
        ended.push_back(p);
        return true;
    });
    std::sort(ended.begin(), ended.end(), [](auto& a, auto& b) {
        return a->end != b->end ? a->end < b->end : a->serial < b->serial;
    });
    // Mark them all over before any handler runs: a handler may ask about (or start) other sounds.
    std::vector<std::function<void()>> calls;
    for (auto& p : ended) {
        p->over = true;
        if (p->onEnd) calls.push_back(std::move(p->onEnd));
        p->onEnd = nullptr;
    }
    for (auto& fn : calls) fn();
}

std::vector<PlayRecord> HeadlessAudio::takePlays() { return std::exchange(plays_, {}); }

std::vector<PlayRecord> HeadlessAudio::music() const {
    std::vector<PlayRecord> out;
    for (auto& p : live_)
        if (!p->over && p->rec.loops >= kLongLoop) out.push_back(p->rec);
    return out;
}

int HeadlessAudio::liveCount() const {
    return int(std::count_if(live_.begin(), live_.end(), [](auto& p) { return !p->over; }));
}

}  // namespace platform
