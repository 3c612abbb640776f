#pragma once
// The facial spa's squish game: little bugs hop out of the middle of the panel in five waves and
// wander about; a press squishes one. It cannot be lost and has no clock; it says "finished" once
// all twenty have been squished and have faded.
//
// The panel's origin is its middle. A bug is made at scale 0 at (0, 0), hops to a random spot
// 100-200 px out on each axis while growing to its size (0.5 to 1.5 s; it cannot be squished
// before it lands), then wanders inside the box |x| <= 390, |y| <= 200 at 2 to 5 px per tick on
// each axis, first towards +x and +y, with new speeds every 60 ticks. Waves of 2, 3, 4, 5 and 6
// bugs start 90 ticks apart, their bugs 0.2 s apart.
#include <array>
#include <string>
#include <vector>

#include "stage/clip.h"

namespace glimmer {

/// One bug: frames 1-20 walk facing one way (20 plays on from 1), 21-40 the other (40 from 21),
/// 41-48 squished, ending on 48. While it walks, its `hit` square takes presses over 100 px on
/// screen, however small the bug is drawn.
class SquishObj2 : public stage::Clip {
public:
    static constexpr double kBoxX = 390, kBoxY = 200;

    SquishObj2();
    void onAddedToStage() override;

    /// Per tick once it has landed.
    void moveObj();
    /// A press on the bug.
    void squish();

    bool entering() const { return !moving_ && !squished_; }
    bool moving() const { return moving_; }
    bool squished() const { return squished_; }

    int xVel = 0, yVel = 0;
    int xDir = 1, yDir = 1;
    int velCounter = 60;
    int scaleAmount = 10;

private:
    void landed();
    void fadeDone();
    bool entered_ = false;
    bool moving_ = false;
    bool squished_ = false;
};

class MinigameSquish2 : public stage::Clip {
public:
    static constexpr std::array<int, 6> waveNumbersArray{0, 2, 3, 4, 5, 6};
    static constexpr int kWaveEvery = 90;

    MinigameSquish2();

    /// Starts a game (again from the first wave).
    void init();
    void update();
    void spawnWave(int count);
    void spawnOne();
    void gotSquished(stage::Event& e);

    int waveCounter = kWaveEvery;
    int currentWave = 1;
    int totalObjects = 0;
    int squishedObjects = 0;

    /// The bugs on the panel now.
    std::vector<SquishObj2*> creatures() const;
    bool spawning() const { return updating_; }

private:
    void countOne();
    bool updating_ = false;
    int spawned_ = 0;
};

}  // namespace glimmer
