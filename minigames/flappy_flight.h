#pragma once
// The pony's flight (a page of the minigames menu): each tap lifts the pony, it glides down again
// by itself, and towers of cloud glide in from the right with a gap to fly through. Every gate
// flown past counts a star, and every fifth one bursts into stars with a cheer. Nothing ends the
// flight: a bump into a cloud makes the pony wobble, slows the clouds and nudges the pony into
// the gap; the sky and the grass are soft. Nothing moves before the first tap. No coins.
//
// Tuned for a child who taps now and then: gravity is gentle, the fall slow, and a tap lifts
// more low down than high up (the air is thin up there), so a steady rhythm of taps settles
// into a steady height: quick taps fly high, slow ones low, a tap every half second or so
// flies through the middle of the sky where the gaps are. The gaps are wider than two and a half
// ponies.
#include <array>
#include <string>
#include <vector>

#include "stage/clip.h"

namespace glimmer {

class FlappyFlight : public stage::Clip {
public:
    static constexpr int kGates = 3;
    static constexpr int kCheerEvery = 5;
    /// Speeds in px per tick: the lift a tap gives at the sky's top and at the grass, the pull
    /// down, the fastest fall, the hop off the grass and the clouds' glide.
    static constexpr double kLiftHigh = -1.6, kLiftLow = 8.2, kMinLift = 2.0, kGravity = 0.3, kMaxFall = 6;
    static constexpr double kGrassHop = 3, kSpeed = 4;
    static constexpr double kGap = 380, kHalfWidth = 56, kRadius = 46;
    static constexpr double kPonyX = 300, kStartY = 470, kTop = 185, kGround = 770;
    static constexpr double kFirstGateX = 900, kGateSpacing = 380;
    /// A bump: this many ticks of wobble, the clouds slowed to this share of their speed, and the
    /// share of the way into the gap the pony is nudged each tick.
    static constexpr int kBumpTicks = 20;
    static constexpr double kBumpSpeed = 0.25, kNudge = 0.25;

    FlappyFlight();
    static std::vector<std::string> contract();

    void flap();
    void step();
    void restart();

    bool flying() const { return flying_; }
    int stars() const { return stars_; }
    int bumps() const { return bumps_; }
    int cheers() const { return cheers_; }
    bool bumping() const { return bump_ > 0; }
    double ponyY() const;
    double velocity() const { return vy_; }
    /// How fast the clouds glide now, as a share of kSpeed.
    double pace() const { return pace_; }
    /// The lift a tap gives the pony at height y.
    static double liftAt(double y);
    /// The gap's middle of gate k (1..kGates) and its x.
    double gateX(int k) const;
    double gapY(int k) const;
    /// True while the pony overlaps a cloud tower.
    bool hits() const;

private:
    void placeGate(int k, double x);
    void showStars();
    void cheer();

    double vy_ = 0, pace_ = 1;
    int stars_ = 0, bumps_ = 0, cheers_ = 0, bump_ = 0;
    bool flying_ = false;
    std::array<bool, kGates> passed_{};
};

}  // namespace glimmer
