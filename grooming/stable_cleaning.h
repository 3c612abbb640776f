#pragma once
// Stable cleaning: the glove carries three toys to the baskets, four paint steps sweep, scoop, dust
// and mop the stable clean, the pitchfork spreads fresh straw; the done button fills the cleaning
// bar (CLEAN_HEALTH) and makes the stable spotless (STABLE_CLEAN 3).
//
// The strokes and the cursor follow the pointer over the whole screen, not only the activity, so
// a stroke carried over the status display or out of the window keeps drawing and ends wherever
// the pointer is lifted.
#include <array>

#include "grooming/care_tool_engine.h"

namespace glimmer {

/// The cleaning settings: all paint steps erase on an 800 x 750 canvas, the broom throughout.
CareSettings stableCleaningSettings();

class StableCleaning : public CareToolEngine {
public:
    StableCleaning();
    static std::vector<std::string> contract();

protected:
    /// A basket shows the toy that went in (toy k, move_1_k, is the basket's frame k + 1).
    void itemDropped(stage::Node& item, stage::Clip& target) override;
    /// From the second step on, the full baskets (baskets_full/full_k) show the same toys.
    void stepSetUp(int step) override;

private:
    std::array<int, 3> toyIn_{1, 2, 3};  // the toy in basket k + 1
};

}  // namespace glimmer
