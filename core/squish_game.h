#pragma once
// The squish game, played behind a magnifier by the vet (the bug-spray page) and the facial spa:
// bugs come in five waves of 2, 3, 4, 5 and 6, 90 ticks apart, and crawl about; a press squishes
// one. It cannot be lost and has no clock; it says "finished" once every bug has been squished
// and has faded (2 s).
//
// The panel's origin is its middle. A bug comes in as its game says (SquishSettings::entry) and
// cannot be squished before it is in; then it wanders inside the box |x| <= 390, |y| <= 200 at
// 2 to 5 px per tick on each axis (first towards +x and +y), new speeds every 60 ticks.
//
// A folder binds the game with its settings:
//   SquishSettings vetSquishSettings() { return {.bugSymbol = "VetSquishBug", ...}; }
//   class VetSquish : public SquishGame { public: VetSquish() : SquishGame(vetSquishSettings()) {} };
// and its scene gives the bug's symbol class="SquishBug" (bound once, with the screen kit).
#include <array>
#include <string>
#include <vector>

#include "stage/clip.h"

namespace glimmer {

struct SquishSettings {
    enum class Entry {
        FromTheSides,     // waits out of sight at x -580 or 580 (y -150, 0 or 150), glides in to
                          // -380 or 380 over 1 s
        HopFromTheMiddle  // made at scale 0 at (0, 0), hops 100-200 px out on each axis while it
                          // grows to its size (0.5, 1 or 1.5 s)
    };
    /// The library symbol of one bug (its class is SquishBug).
    std::string bugSymbol;
    Entry entry = Entry::FromTheSides;
    /// Seconds between the bugs of one wave (0: a wave comes all at once).
    double bugGap = 0;
    /// A bug's size in tenths, drawn from sizeMin..sizeMax.
    int sizeMin = 4, sizeMax = 6;
    /// A bug's frames: one walking loop of walkFrames facing one way (its last frame is the first
    /// again), the same facing the other way, then the squished look (played to its end, where it
    /// rests).
    int walkFrames = 6;
    /// The bug's `hit` square stays the same size on screen however small the bug is drawn.
    bool steadyHit = false;
};

/// One bug: walks, squishes at a press once it is in, fades and says gotSquished.
class SquishBug : public stage::Clip {
public:
    static constexpr double kBoxX = 390, kBoxY = 200;
    static constexpr double kFadeSeconds = 2;

    SquishBug();
    /// Made by its game: the walking loops, its size, its entry.
    void setUp(const SquishSettings& settings);
    void onAddedToStage() override;

    /// Per tick once it is in.
    void moveObj();
    /// A press on the bug.
    void squish();

    bool entering() const { return !moving_ && !squished_; }
    bool moving() const { return moving_; }
    bool canBeSquished() const { return moving_; }
    bool squished() const { return squished_; }

    int xSpeed = 0, ySpeed = 0;
    int xDirection = 1, yDirection = 1;
    int speedCounter = 60;
    /// Its size in tenths (the scale it walks at, times ten).
    int size = 10;

private:
    void arrived();
    void fadeDone();
    SquishSettings::Entry entry_ = SquishSettings::Entry::FromTheSides;
    int squishedFrame_ = 13;
    bool steadyHit_ = false;
    bool entered_ = false;
    bool moving_ = false;
    bool squished_ = false;
};

class SquishGame : public stage::Clip {
public:
    static constexpr std::array<int, 5> kWaveSizes{2, 3, 4, 5, 6};
    static constexpr int kWaveEvery = 90;

    explicit SquishGame(SquishSettings settings);

    /// Starts a game (again from the first wave).
    void init();
    void update();
    void spawnWave(int count);
    void spawnOne();
    void gotSquished(stage::Event& e);

    int waveCounter = kWaveEvery;
    int currentWave = 1;
    int total = 0;
    int squished = 0;
    int spawned = 0;

    /// The bugs on the panel now (for tests and the driver).
    std::vector<SquishBug*> creatures() const;
    bool spawning() const { return updating_; }
    const SquishSettings& settings() const { return s_; }

private:
    void countOne();
    SquishSettings s_;
    bool updating_ = false;
};

}  // namespace glimmer
