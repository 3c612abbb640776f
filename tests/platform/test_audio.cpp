// Audio: file lengths, the headless ledger on the virtual clock, and SDL_mixer on the dummy device.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/audio.h"

namespace fs = std::filesystem;
using platform::HeadlessAudio;
using platform::kLoopForever;
using platform::PlayRecord;
using platform::SdlAudio;

namespace {

// WAV numbers are stored low byte first, and writing them byte by byte gives that on any host:
// 24000 is 0x5DC0 and goes out as C0, 5D. put32 keeps the same order by writing its low half
// first.
void put16(std::ofstream& o, std::uint16_t v) { o.put(char(v & 0xFF)).put(char(v >> 8)); }
void put32(std::ofstream& o, std::uint32_t v) { put16(o, std::uint16_t(v & 0xFFFF)); put16(o, std::uint16_t(v >> 16)); }

// 16-bit mono PCM: a quiet sine, with an extra chunk before "data" like many encoders write.
// The rate divides the test lengths exactly, so a "0.25 s" sound is not a sample longer.
void writeWav(const fs::path& p, double seconds, int rate = 24000) {
    // Rounded to the nearest frame, so that a length with no exact binary form, such as 0.1, still
    // gives the whole 2400 frames.
    std::uint32_t frames = std::uint32_t(std::lround(seconds * rate));
    std::ofstream o(p, std::ios::binary);
    o.write("RIFF", 4);
    // The size of all that follows this field: "WAVE" (4), the format chunk (8 + 16), the LIST
    // chunk (8 + 4), the data chunk's header (8) and two bytes a frame. The quarter second has
    // 6000 frames, so it is 48 + 12000 = 12048.
    put32(o, 4 + 24 + 12 + 8 + frames * 2);
    o.write("WAVE", 4);
    o.write("fmt ", 4);
    put32(o, 16);
    // Format 1 is uncompressed PCM, and the next 1 is the number of channels. The fields after it
    // must agree with that: bytes a second are rate * 2, bytes a frame 2, bits a sample 16.
    put16(o, 1);
    put16(o, 1);
    put32(o, std::uint32_t(rate));
    put32(o, std::uint32_t(rate * 2));
    put16(o, 2);
    put16(o, 16);
    // Puts "data" at byte 48 instead of 36, so a reader has to step over chunks by their sizes to
    // find the samples.
    o.write("LIST", 4);
    put32(o, 4);
    o.write("INFO", 4);
    o.write("data", 4);
    put32(o, frames * 2);
    // Goes through a signed 16-bit value first, so that the negative half of the wave keeps its
    // two's complement bits.
    for (std::uint32_t i = 0; i < frames; ++i) put16(o, std::uint16_t(std::int16_t(3000 * std::sin(i * 0.05))));
}

// Writes the sound files once for a whole suite and removes them after it. The suites below are
// aliases of this class or derive from it, so they all use the same set of files.
class SoundDir : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test runs going on at the same time out of each other's
        // directories.
        dir_ = fs::temp_directory_path() / ("glimmer_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        writeWav(dir_ / "Half.wav", 0.5);
        writeWav(dir_ / "Quarter.wav", 0.25);
        writeWav(dir_ / "Tenth.wav", 0.1);
        writeWav(dir_ / "Both.wav", 0.3);
        writeWav(dir_ / "Long.wav", 12, 8000);  // as long as music: streamed
        // Exists under a sound's name but cannot be decoded, so its length has to come out as 0,
        // the same as for a missing file.
        std::ofstream(dir_ / "Broken.ogg") << "not a sound at all";
        // A real Ogg Vorbis file, made the way the sound pipeline makes them.
        writeWav(dir_ / "tone_src.wav", 1.0, 44100);
        std::string cmd = "oggenc -Q -o '" + (dir_ / "Tone.ogg").string() + "' '" + (dir_ / "tone_src.wav").string() +
                          "' 2>/dev/null && cp '" + (dir_ / "Tone.ogg").string() + "' '" + (dir_ / "Both.ogg").string() + "'";
        // The two commands are joined by &&, so this is true only if the encoding and the copy
        // both worked. Tests that need an Ogg file look at it first.
        haveOgg_ = std::system(cmd.c_str()) == 0;
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }
    static std::string dir() { return dir_.string(); }

    // Static, because the suite's set-up and tear-down are static and run outside any single test.
    static inline fs::path dir_;
    static inline bool haveOgg_ = false;
};

// --- sound files --------------------------------------------------------------------------------

using SoundFiles = SoundDir;

TEST_F(SoundFiles, LengthsComeFromTheFiles) {
    struct Case { const char* file; double seconds; };
    std::vector<Case> cases = {
        {"Half.wav", 0.5}, {"Quarter.wav", 0.25}, {"Broken.ogg", 0}, {"Missing.ogg", 0}, {"Missing.wav", 0},
    };
    // Without the encoder the file does not exist, and the length would be 0 instead of one
    // second.
    if (haveOgg_) cases.push_back({"Tone.ogg", 1.0});
    for (auto& c : cases) EXPECT_NEAR(platform::soundLength((dir_ / c.file).string()), c.seconds, 1e-3) << c.file;
    EXPECT_EQ(platform::soundLength(""), 0);
}

TEST_F(SoundFiles, OggIsPreferredOverWav) {
    if (!haveOgg_) GTEST_SKIP() << "oggenc not installed";
    // "Both" exists as .ogg and as .wav. "Half" has only a .wav, so it shows the second choice,
    // and unknown or empty names give an empty path.
    EXPECT_EQ(platform::soundPath(dir(), "Both"), (dir_ / "Both.ogg").string());
    EXPECT_EQ(platform::soundPath(dir(), "Half"), (dir_ / "Half.wav").string());
    EXPECT_EQ(platform::soundPath(dir(), "Nope"), "");
    EXPECT_EQ(platform::soundPath(dir(), ""), "");
}

// --- headless -------------------------------------------------------------------------------------

using Headless = SoundDir;

// Thirty ticks make a second, so a sound of s seconds played n times ends at tick 30 * s * n.
constexpr double kTick = 1.0 / 30;

// Runs ticks the way the game loop does (advance, then update) and returns the tick of each end.
struct TickRunner {
    HeadlessAudio& audio;
    int tick = 0;
    void run(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            // Counted up before update(), which calls the end handlers, so a handler reading the
            // tick sees the one it is called in.
            ++tick;
            // The clock moves before the ends are looked for; the other way round, a sound ending
            // in this tick would be told of one tick late.
            audio.advance(kTick);
            audio.update();
        }
    }
};

TEST_F(Headless, EndNoticesArriveOnTheVirtualClock) {
    struct Case { const char* name; int loops; int endTick; };
    const Case cases[] = {
        {"Half", 1, 15},      // 0.5 s
        {"Half", 3, 45},      // three passes
        {"Quarter", 2, 15},   // 0.25 s twice
        {"Tenth", 1, 3},
        {"Half", 0, 15},      // nonsense loop counts play once
    };
    for (auto& c : cases) {
        HeadlessAudio audio(dir());
        TickRunner t{audio};
        int endedAt = -1;
        auto ch = audio.play(c.name, 1, c.loops, [&] { endedAt = t.tick; });
        // Stops one tick short of the end, then takes the last one alone, so a notice that comes
        // too early fails as well as one too late.
        t.run(c.endTick - 1);
        EXPECT_EQ(endedAt, -1) << c.name << " x" << c.loops;
        EXPECT_TRUE(ch->playing());
        t.run(1);
        EXPECT_EQ(endedAt, c.endTick) << c.name << " x" << c.loops;
        EXPECT_FALSE(ch->playing());
        // A second notice in these two seconds would overwrite endedAt with a later tick.
        t.run(60);
        EXPECT_EQ(endedAt, c.endTick) << "an end is told once";
    }
}

TEST_F(Headless, StoppedPlaybacksNeverReportAnEnd) {
    HeadlessAudio audio(dir());
    TickRunner t{audio};
    int ends = 0;
    auto ch = audio.play("Half", 1, 1, [&] { ++ends; });
    t.run(5);
    ch->stop();
    EXPECT_FALSE(ch->playing());
    // The sound would have ended by itself at tick 15, so sixty more ticks go well past the point
    // where a forgotten stop would show.
    t.run(60);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(audio.liveCount(), 0);
    ch->stop();  // twice is harmless
}

TEST_F(Headless, UnknownSoundsEndAtOnceQuietly) {
    HeadlessAudio audio(dir());
    EXPECT_FALSE(audio.has("Nope"));
    EXPECT_TRUE(audio.has("Half"));
    int ends = 0;
    auto once = audio.play("Nope", 1, 1, [&] { ++ends; });
    auto forever = audio.play("Nope", 1, kLoopForever, [&] { ++ends; });
    EXPECT_EQ(ends, 0) << "never inside play(): the caller has not kept the channel yet";
    // No time has passed on the clock: update() alone brings both notices. The endless one ends
    // too, since an unknown sound has nothing to loop.
    audio.update();
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(once->playing());
    EXPECT_FALSE(forever->playing());
    EXPECT_EQ(audio.takePlays().size(), 2u) << "still recorded";
}

TEST_F(Headless, LongLoopsAreMusicUntilStopped) {
    HeadlessAudio audio(dir());
    TickRunner t{audio};
    bool ended = false;
    auto music = audio.play("Quarter", 0.4, kLoopForever, [&] { ended = true; });
    // Also repeated, but finite: its two half seconds are over at tick 30, and music() must not
    // list it.
    auto jingle = audio.play("Half", 1, 2);
    t.run(30 * 600);  // ten minutes
    EXPECT_FALSE(ended);
    EXPECT_TRUE(music->playing());
    EXPECT_FALSE(jingle->playing());
    auto m = audio.music();
    ASSERT_EQ(m.size(), 1u);
    // The start time can be compared exactly with 0, as the sound was started before the first
    // advance.
    EXPECT_EQ(m[0], (PlayRecord{"Quarter", 0.4, kLoopForever, 0}));
    music->stop();
    // The stop shows in music() at once, without an update() in between.
    EXPECT_TRUE(audio.music().empty());
    t.run(1);
    EXPECT_FALSE(ended);
}

TEST_F(Headless, RecordsEveryPlaybackOnce) {
    HeadlessAudio audio(dir());
    TickRunner t{audio};
    audio.play("Half", 0.5, 1);
    t.run(3);
    audio.play("Tenth", 2.0, 4);  // volume clamps to 1
    auto plays = audio.takePlays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0], (PlayRecord{"Half", 0.5, 1, 0}));
    EXPECT_EQ(plays[1].name, "Tenth");
    EXPECT_EQ(plays[1].volume, 1.0);
    EXPECT_EQ(plays[1].loops, 4);
    // Three ticks were added up one by one, so the sum may differ from the product in its last
    // bits.
    EXPECT_NEAR(plays[1].startTime, 3 * kTick, 1e-12);
    // Taking the records empties the list, so each playback is handed out once.
    EXPECT_TRUE(audio.takePlays().empty());
}

TEST_F(Headless, AnEndHandlerCanChainTheNextSound) {
    HeadlessAudio audio(dir());
    TickRunner t{audio};
    std::vector<int> ends;
    // Declared outside the handler, so that the second sound's channel is still held after the
    // handler returns.
    std::shared_ptr<platform::Channel> second;
    audio.play("Tenth", 1, 1, [&] {
        ends.push_back(t.tick);
        // Runs inside update(), which therefore has to cope with a new playback being added while
        // it tells of ends. Started at tick 3, the three-tick sound ends at tick 6.
        second = audio.play("Tenth", 1, 1, [&] { ends.push_back(t.tick); });
    });
    t.run(10);
    EXPECT_EQ(ends, (std::vector<int>{3, 6}));
}

TEST_F(Headless, VolumesClamp) {
    HeadlessAudio audio(dir());
    audio.setGlobalVolume(1.5);
    EXPECT_EQ(audio.globalVolume(), 1.0);
    audio.setGlobalVolume(-1);
    EXPECT_EQ(audio.globalVolume(), 0.0);
    auto ch = audio.play("Half", 0.3);
    ch->setVolume(7);
    EXPECT_EQ(ch->volume(), 1.0);
    ch->setVolume(0.25);
    EXPECT_EQ(ch->volume(), 0.25);
}

// --- SDL_mixer on the dummy device ----------------------------------------------------------------

class SdlMixer : public SoundDir {
protected:
    // Set anew for each test, before any player is made, because one test below names a driver
    // that does not exist.
    void SetUp() override { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
    // The dummy device plays in real time; wait (boundedly) for handlers instead of timing them.
    static bool waitFor(platform::Audio& a, const std::function<bool()>& done) {
        // At most 500 waits of 10 ms, about five seconds. The condition is looked at before each
        // wait, so a finished sound costs no more time.
        for (int i = 0; i < 500 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            a.update();
        }
        return done();
    }
};

TEST_F(SdlMixer, VolumesReachTheMixer) {
    SdlAudio audio(dir());
    ASSERT_TRUE(audio.deviceOpen());
    audio.setGlobalVolume(0.5);
    auto ch = audio.play("Half", 0.5, kLoopForever);
    // SDL_mixer's full volume is 128, and both volumes are multiplied into it: 128 * 0.5 * 0.5 =
    // 32.
    EXPECT_EQ(audio.deviceVolume(*ch), 32);
    audio.setGlobalVolume(1);
    EXPECT_EQ(audio.deviceVolume(*ch), 64) << "the global volume rescales running sounds";
    ch->setVolume(1);
    EXPECT_EQ(audio.deviceVolume(*ch), 128);
    audio.setGlobalVolume(0);
    EXPECT_EQ(audio.deviceVolume(*ch), 0);
    // The channel keeps its own volume while the global one is 0, so turning the global one up
    // again can bring it back.
    EXPECT_EQ(ch->volume(), 1.0);
    ch->stop();
    // A stopped sound has no mixer channel any more, which is answered with -1 and not with 0.
    EXPECT_EQ(audio.deviceVolume(*ch), -1);
}

TEST_F(SdlMixer, NaturalEndsAreReportedButStopsAreNot) {
    SdlAudio audio(dir());
    ASSERT_TRUE(audio.deviceOpen());
    int natural = 0, stopped = 0, missing = 0;
    auto a = audio.play("Tenth", 1, 2, [&] { ++natural; });
    auto b = audio.play("Half", 1, 1, [&] { ++stopped; });
    auto c = audio.play("Nope", 1, 1, [&] { ++missing; });
    // Stopped before the first update(), so its handler must stay silent while the other two are
    // waited for.
    b->stop();
    EXPECT_FALSE(b->playing());
    ASSERT_TRUE(waitFor(audio, [&] { return natural == 1 && missing == 1; }));
    EXPECT_FALSE(a->playing());
    EXPECT_FALSE(c->playing());
    audio.update();
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(natural, 1);
}

TEST_F(SdlMixer, ALongSoundStreamsWithTheSameVolumesAndStopsAndASecondOneStillPlays) {
    SdlAudio audio(dir());
    ASSERT_TRUE(audio.deviceOpen());
    int ended = 0;
    auto music = audio.play("Long", 0.5, kLoopForever, [&] { ++ended; });
    EXPECT_TRUE(music->playing());
    EXPECT_EQ(audio.deviceVolume(*music), 64);
    audio.setGlobalVolume(0.5);
    EXPECT_EQ(audio.deviceVolume(*music), 32) << "the global volume rescales the stream too";
    music->setVolume(1);
    EXPECT_EQ(audio.deviceVolume(*music), 64);
    audio.setGlobalVolume(1);
    // There is a single stream and the first sound holds it. The test goes on to show that this
    // one plays beside it at its own volume, 128 * 0.25 = 32.
    auto second = audio.play("Long", 0.25, 1);  // the stream is taken: this one is decoded
    EXPECT_TRUE(second->playing());
    EXPECT_EQ(audio.deviceVolume(*second), 32);
    music->stop();
    EXPECT_EQ(audio.deviceVolume(*music), -1);
    audio.update();
    EXPECT_EQ(ended, 0) << "a stopped stream sends no end notice";
    bool again = false;
    // No update() is needed after the first sound's notice was read above; that the stream can be
    // had even before that is checked in the next test.
    auto next = audio.play("Long", 1, 1, [&] { again = true; });
    EXPECT_EQ(audio.deviceVolume(*next), 128) << "the stream is free again";
    next->stop();
    second->stop();
    audio.update();
    EXPECT_FALSE(again);
}

TEST_F(SdlMixer, MusicChangingTracksStreamsTheNextOneAsWell) {
    SdlAudio audio(dir());
    ASSERT_TRUE(audio.deviceOpen());
    int firstEnded = 0, nextEnded = 0;
    auto first = audio.play("Long", 1, kLoopForever, [&] { ++firstEnded; });
    // Streamed sound adds nothing to the decoded bytes, which is how the test tells the two ways
    // apart. The rest means nothing without it, hence the ASSERT.
    ASSERT_EQ(audio.decodedBytes(), 0u) << "streamed";
    // Stopped and followed at once, before the stop's report is read, as music changing does.
    first->stop();
    auto next = audio.play("Long", 0.5, kLoopForever, [&] { ++nextEnded; });
    EXPECT_EQ(audio.decodedBytes(), 0u) << "streamed too, not decoded whole";
    EXPECT_EQ(audio.deviceVolume(*next), 64);
    // Several rounds, so that a late report of the first sound's stop would be read and wrongly
    // end the second, if it were taken for the second's.
    for (int i = 0; i < 5; ++i) audio.update();
    EXPECT_TRUE(next->playing()) << "the first one's stop does not end it";
    EXPECT_EQ(audio.deviceVolume(*next), 64);
    EXPECT_EQ(firstEnded + nextEnded, 0);
    next->stop();
    audio.update();
    EXPECT_EQ(nextEnded, 0);
}

TEST_F(SdlMixer, ManyOverlappingSoundsGetChannels) {
    SdlAudio audio(dir());
    ASSERT_TRUE(audio.deviceOpen());
    std::vector<std::shared_ptr<platform::Channel>> chans;
    // SDL_mixer starts with 8 channels, and endless loops keep all 40 sounds running together, so
    // the player has to ask for more.
    for (int i = 0; i < 40; ++i) chans.push_back(audio.play("Half", 0.1, kLoopForever));
    EXPECT_GE(audio.mixerChannels(), 40);
    // 128 * 0.1 is 12.8, which is rounded to 13 and not cut to 12.
    for (auto& c : chans) EXPECT_EQ(audio.deviceVolume(*c), 13);
    for (auto& c : chans) c->stop();
}

TEST_F(SdlMixer, ASecondPlayerAndAMissingDeviceStaySilentButEnd) {
    // Without a device there is no mixer channel to ask about, hence -1, yet a sound must still
    // end after its length, because callers may wait for the notice. An endless one stays playing.
    auto silentButEnds = [&](SdlAudio& audio) {
        EXPECT_FALSE(audio.deviceOpen());
        bool ended = false;
        auto ch = audio.play("Tenth", 1, 1, [&] { ended = true; });
        EXPECT_EQ(audio.deviceVolume(*ch), -1);
        EXPECT_TRUE(waitFor(audio, [&] { return ended; }));
        auto forever = audio.play("Tenth", 1, kLoopForever);
        audio.update();
        EXPECT_TRUE(forever->playing());
    };
    {
        SdlAudio first(dir());
        // The first player is still alive here and holds the device, so this one gets none.
        SdlAudio second(dir());
        silentButEnds(second);
    }
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    SdlAudio none(dir());
    silentButEnds(none);
}

TEST_F(SdlMixer, ChannelsOutliveTheirPlayer) {
    std::shared_ptr<platform::Channel> ch;
    {
        SdlAudio audio(dir());
        ch = audio.play("Half", 1, kLoopForever);
    }
    // Destroying the player ends its sounds. The channel is kept alive by the test's pointer
    // alone, and the calls after this must work without the player.
    EXPECT_FALSE(ch->playing());
    ch->setVolume(0.5);
    ch->stop();
}

}  // namespace

// Decoded sounds are let go once more than about a megabyte of them piles up, the oldest first,
// but never one that is playing; a sound let go plays again when asked.
TEST_F(SdlMixer, DecodedSoundsStayWithinTheirBudgetAndPlayingOnesAreKept) {
    const char* names[] = {"Two1", "Two2", "Two3", "Two4", "Two5", "Two6"};
    // Two seconds at 44100 are 88200 frames, and at four bytes a decoded frame that is 352800
    // bytes a sound.
    for (const char* n : names) writeWav(fs::path(dir()) / (std::string(n) + ".wav"), 2.0, 44100);  // 345 KB decoded
    SdlAudio audio(dir());
    ASSERT_TRUE(audio.deviceOpen());
    auto kept = audio.play(names[0], 0.5, kLoopForever);
    // Each is stopped at once, so all but the first may be let go, and names[1] is the oldest of
    // them.
    for (int i = 1; i < 6; ++i) audio.play(names[i], 0.5)->stop();
    // Two sounds take 705600 bytes and three 1058400, just over the 1048576 allowed. With the
    // lower bound below, exactly two may stay.
    EXPECT_LE(audio.decodedBytes(), std::size_t(1024 * 1024)) << "the oldest stopped sounds went";
    EXPECT_GE(audio.decodedBytes(), std::size_t(2 * 352800)) << "the playing one and the newest are kept";
    EXPECT_EQ(audio.deviceVolume(*kept), 64) << "the oldest sound is still playing";
    auto again = audio.play(names[1], 1);
    EXPECT_EQ(audio.deviceVolume(*again), 128) << "a sound let go is decoded again";
    again->stop();
    kept->stop();
}
