#pragma once
// The squish game of the vet's bug-spray page: bugs come in from both sides in five waves and
// crawl over the meadow; a tap squashes one. It cannot be lost and has no clock; it says
// "finished" once every bug has been squashed and has faded.
//
// The panel's origin is its middle. A bug waits out of sight at x = -580 or 580, glides in to
// -380 or 380 over 1 s (it cannot be squashed until it is in), then bounces inside the box
// |x| <= 390, |y| <= 200 at 2 to 5 px per tick on each axis, new speeds every 60 ticks.
#include <array>
#include <string>
#include <vector>

#include "stage/clip.h"

namespace glimmer {

/// One bug: frames 1-6 walk facing one way (6 plays on from 1), 7-12 the other (12 from 7), 13
/// squashed.
class SquishObj : public stage::Clip {
public:
    SquishObj();
    void onAddedToStage() override;

    /// Per tick once it has glided in.
    void moveObj();
    /// A press on the bug.
    void squish();
    void fadeDone();

    bool canBeSquished() const { return ready_ && !squished_; }
    bool squished() const { return squished_; }

    int xSpeed = 0, ySpeed = 0;
    int xDirection = 1, yDirection = 1;
    int speedCounter = 60;

private:
    void glideDone();
    bool entered_ = false;
    bool ready_ = false;
    bool squished_ = false;
};

class MinigameSquish : public stage::Clip {
public:
    static constexpr std::array<int, 5> kWaveSizes{2, 3, 4, 5, 6};
    static constexpr int kWaveEvery = 90;

    MinigameSquish();
    static std::vector<std::string> contract() { return {"meadow"}; }

    void init();
    void waveClock();
    void spawn();
    void gotSquished(stage::Event& e);

    int waveCounter = kWaveEvery;
    int currentWave = 1;
    int total = 0;
    int squished = 0;
    int spawned = 0;

    /// The bugs on the panel now (for tests and the driver).
    std::vector<SquishObj*> creatures() const;
};

}  // namespace glimmer
