// Every generated sound, decoded the way the game decodes it (SDL2_mixer),
// must be present, audible, free of clipping, and shaped for its use:
// background tracks long and seamless, effects instant and short.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

enum class Kind { Track, Loop, Effect };

struct SoundCase {
  const char* name;
  Kind kind;
};

constexpr SoundCase kSounds[] = {
    {"Music", Kind::Track},        {"RunMusic", Kind::Track},     {"AmbientSound", Kind::Loop},
    {"ButtonSound", Kind::Effect}, {"PanelSound", Kind::Effect},  {"Bell", Kind::Effect},
    {"Bing", Kind::Effect},        {"EndSound", Kind::Effect},    {"Broom", Kind::Effect},
    {"Scratch", Kind::Effect},     {"HammerSound", Kind::Effect}, {"Cui", Kind::Effect},
    {"TowelSound", Kind::Effect},  {"SpraySound", Kind::Effect},  {"EyeDropSound", Kind::Effect},
    {"HorseSound", Kind::Effect},  {"SquishSound", Kind::Effect}, {"Sparkle", Kind::Effect},
    {"Tada", Kind::Effect},        {"BiteSound", Kind::Effect},   {"ObjLandSound", Kind::Effect},
    {"WrongSound", Kind::Effect},  {"Run", Kind::Effect},         {"Run2", Kind::Effect},
    {"JumpSound", Kind::Effect},   {"PickUpSound", Kind::Effect}, {"Impact", Kind::Effect},
    {"HorseHurt", Kind::Effect},   {"SoundReward", Kind::Effect}, {"ClickSound", Kind::Effect},
    {"CountSound", Kind::Effect},  {"Cheer", Kind::Effect},
    {"DoorCreak", Kind::Effect},
};

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr double kFullScale = 32768.0;
// -1 dBFS: the loudest a shipped sound may peak.
const double kPeakLimit = kFullScale * std::pow(10.0, -1.0 / 20.0);
// -40 dBFS RMS: anything quieter is effectively silent in a noisy room.
const double kRmsFloor = kFullScale * std::pow(10.0, -40.0 / 20.0);
constexpr double kTrackMinSeconds = 30.0;
constexpr double kEffectMaxSeconds = 5.0;
constexpr int kOnsetFrames = kRate / 100;  // 10 ms
constexpr int kOnsetLevel = 328;           // about 1 % of full scale

std::filesystem::path soundPath(const std::string& name) {
  return std::filesystem::path(GLIMMER_GENERATED) / "sounds" / (name + ".ogg");
}

// Interleaved 16-bit stereo at 44100 Hz, as the mixer hands it out.
struct Decoded {
  bool ok = false;
  std::vector<int16_t> samples;
  size_t frames() const { return samples.size() / kChannels; }
  double seconds() const { return static_cast<double>(frames()) / kRate; }
};

class SoundAsset : public ::testing::TestWithParam<SoundCase> {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, 1024), 0) << Mix_GetError();
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
    ASSERT_EQ(rate, kRate);
    ASSERT_EQ(format, AUDIO_S16SYS);
    ASSERT_EQ(channels, kChannels);
    opened_ = true;
  }

  static void TearDownTestSuite() {
    cache_.clear();
    if (opened_) Mix_CloseAudio();
    opened_ = false;
    SDL_Quit();
  }

  // Decoding a track takes a moment, so each file is decoded once per run.
  static const Decoded& decode(const std::string& name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    Decoded d;
    if (Mix_Chunk* chunk = Mix_LoadWAV(soundPath(name).c_str())) {
      const auto* begin = reinterpret_cast<const int16_t*>(chunk->abuf);
      d.samples.assign(begin, begin + chunk->alen / sizeof(int16_t));
      d.ok = true;
      Mix_FreeChunk(chunk);
    }
    return cache_.emplace(name, std::move(d)).first->second;
  }

  const Decoded& sound() {
    const Decoded& d = decode(GetParam().name);
    EXPECT_TRUE(d.ok) << GetParam().name << ": " << Mix_GetError();
    return d;
  }

 private:
  static inline bool opened_ = false;
  static inline std::map<std::string, Decoded> cache_;
};

TEST_P(SoundAsset, ExistsAndDecodes) {
  EXPECT_TRUE(std::filesystem::is_regular_file(soundPath(GetParam().name)));
  const Decoded& d = sound();
  EXPECT_GT(d.frames(), 0u);
}

TEST_P(SoundAsset, AudibleAndNeverClipping) {
  const Decoded& d = sound();
  if (d.samples.empty()) GTEST_SKIP() << "nothing decoded";
  double energy = 0;
  int peak = 0;
  int atFullScale = 0;
  for (int16_t s : d.samples) {
    energy += static_cast<double>(s) * s;
    peak = std::max(peak, std::abs(static_cast<int>(s)));
    if (s >= 32767 || s <= -32767) ++atFullScale;
  }
  const double rms = std::sqrt(energy / static_cast<double>(d.samples.size()));
  EXPECT_GT(rms, kRmsFloor);
  EXPECT_LE(atFullScale, 2);
  EXPECT_LE(peak, kPeakLimit) << "peak " << 20 * std::log10(peak / kFullScale) << " dBFS";
}

TEST_P(SoundAsset, LengthFitsItsUse) {
  const Decoded& d = sound();
  switch (GetParam().kind) {
    case Kind::Track:
      EXPECT_GE(d.seconds(), kTrackMinSeconds);
      break;
    case Kind::Loop:
      EXPECT_GT(d.seconds(), 1.0);
      break;
    case Kind::Effect:
      EXPECT_GT(d.frames(), 0u);
      EXPECT_LE(d.seconds(), kEffectMaxSeconds);
      break;
  }
}

// A sound effect has to answer a tap at once: no leading silence.
TEST_P(SoundAsset, StartsAtOnce) {
  const Decoded& d = sound();
  const size_t window = std::min<size_t>(d.samples.size(), kOnsetFrames * kChannels);
  const bool heard = std::any_of(d.samples.begin(), d.samples.begin() + static_cast<std::ptrdiff_t>(window),
                                 [](int16_t s) { return std::abs(static_cast<int>(s)) > kOnsetLevel; });
  EXPECT_TRUE(heard) << "nothing above " << kOnsetLevel << " in the first 10 ms";
}

INSTANTIATE_TEST_SUITE_P(Generated, SoundAsset, ::testing::ValuesIn(kSounds),
                         [](const ::testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

// Looping sounds restart from their first sample when they end. The step
// from the last frame to the first must be no bigger than the steps the
// sound itself takes almost everywhere (99.9 % of its sample-to-sample
// steps), or the seam is heard as a click.
class LoopingSound : public SoundAsset {};

std::vector<SoundCase> loopingSounds() {
  std::vector<SoundCase> out;
  std::copy_if(std::begin(kSounds), std::end(kSounds), std::back_inserter(out),
               [](const SoundCase& c) { return c.kind != Kind::Effect; });
  return out;
}

TEST_P(LoopingSound, SeamHasNoClick) {
  const Decoded& d = sound();
  ASSERT_GT(d.frames(), 2u);
  for (int ch = 0; ch < kChannels; ++ch) {
    std::vector<int> steps;
    steps.reserve(d.frames());
    for (size_t f = 1; f < d.frames(); ++f)
      steps.push_back(std::abs(d.samples[f * kChannels + ch] - d.samples[(f - 1) * kChannels + ch]));
    const auto nth = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000);
    std::nth_element(steps.begin(), nth, steps.end());
    const int seam = std::abs(d.samples[static_cast<size_t>(ch)] - d.samples[(d.frames() - 1) * kChannels + ch]);
    EXPECT_LE(seam, *nth) << "channel " << ch;
  }
}

INSTANTIATE_TEST_SUITE_P(Generated, LoopingSound, ::testing::ValuesIn(loopingSounds()),
                         [](const ::testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

}  // namespace
