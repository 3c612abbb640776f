#pragma once
// The pony's flight (a page of the minigames menu): each tap lifts the pony, it sinks again by
// itself, and towers of cloud glide in from the right with a gap to fly through. Every gap flown
// through counts a star; bumping into a cloud, the ground or the sky starts the flight again,
// gently. Nothing moves before the first tap. No coins.
#include <array>
#include <string>
#include <vector>

#include "stage/clip.h"

namespace glimmer {

class FlappyFlight : public stage::Clip {
public:
    static constexpr int kGates = 3;
    static constexpr double kLift = -11, kGravity = 0.7, kSpeed = 5;
    static constexpr double kGap = 270, kHalfWidth = 56, kRadius = 46;
    static constexpr double kPonyX = 300, kStartY = 470, kTop = 185, kGround = 770;
    static constexpr double kFirstGateX = 900, kGateSpacing = 380;

    FlappyFlight();
    static std::vector<std::string> contract();

    void flap();
    void step();
    void restart();

    bool flying() const { return flying_; }
    int stars() const { return stars_; }
    double ponyY() const;
    double velocity() const { return vy_; }
    /// The gap's middle of gate k (1..kGates) and its x.
    double gateX(int k) const;
    double gapY(int k) const;
    bool hits() const;

private:
    void placeGate(int k, double x);
    void showStars();

    double vy_ = 0;
    int stars_ = 0;
    bool flying_ = false;
    std::array<bool, kGates> passed_{};
};

}  // namespace glimmer
