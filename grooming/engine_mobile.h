#pragma once
// Stable cleaning: the glove carries three toys to the baskets, four paint steps sweep, scoop, dust
// and mop the stable clean, the pitchfork spreads fresh straw; the done button fills the cleaning
// bar (CLEAN_HEALTH) and makes the stable spotless (STABLE_CLEAN 3).
//
// The strokes and the cursor follow the pointer over the whole screen, not only the activity, so
// a stroke carried over the status display or out of the window keeps drawing and ends wherever
// the pointer is lifted.
#include "grooming/care_tool_engine.h"

namespace glimmer {

/// The cleaning settings: all paint steps erase on an 800 x 750 canvas, the broom throughout.
CareSettings stableCleaningSettings();

class EngineMobile : public CareToolEngine {
public:
    EngineMobile();
    static std::vector<std::string> contract();
};

}  // namespace glimmer
