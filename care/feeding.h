#pragma once
// The feeding screen ("eating"): two foods on the feeding table, ten portions each. A portion
// dragged to the pony's mouth is eaten; the tenth of a food pays 100 coins, fills that food's half
// of the feed bar and shows the way to the catching game, which stocks the food again.
//
// Portions eaten are counted in Data::count_1 / count_2 (0..10) at once, but saved only when a
// food is used up or the screen is left.
#include <optional>
#include <string>
#include <vector>

#include "core/hud.h"
#include "core/screen.h"

namespace glimmer {

class Feeding : public Screen {
public:
    static constexpr int kPortions = 10;
    static constexpr int kReward = 100;

    Feeding();
    /// The nodes this class looks up: "a" (anywhere on its timeline), "a/b" (b inside a).
    static std::vector<std::string> contract();

    void frameBuilt() override;
    void initInterface();

    void grab1() { grab(1); }
    void grab2() { grab(2); }
    void drop();
    void collect1() { goCatch(1); }
    void collect2() { goCatch(2); }
    void goBack();

    /// The food being held (1 or 2), 0 when none is.
    int held() const { return held_; }

private:
    static double& count(int slot);
    void showSlot(int slot);
    void showCount(int slot);
    void offerCatch(int slot);
    /// The hint: a hand carrying the food that is left to the pony's mouth, hidden while a
    /// portion is held and once both foods are used up.
    void showHint();
    void grab(int slot);
    void eat(int slot);
    void slotUsedUp(int slot);
    void goCatch(int slot);
    stage::Node* slotNode(const char* prefix, int slot) const;

    int held_ = 0;
    double heldX_ = 0, heldY_ = 0;
    int heldDepth_ = 0;
    std::optional<RewardCounters> rewards_;
};

}  // namespace glimmer
