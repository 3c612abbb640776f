#pragma once
// Horse washing: six paint steps over the dressed horse in its decorated stable, then the done
// button, which fills the washing bar (STABLE_HEALTH).
#include "grooming/care_tool_engine.h"

namespace glimmer {

/// The washing settings: tolerances by step, reveal steps 3 and 4, the broom sound throughout.
CareSettings horseWashingSettings();

class HorseWashing : public CareToolEngine {
public:
    HorseWashing();
    /// The nodes this class looks up: "a" (anywhere on its timeline), "a/b" (b inside a).
    static std::vector<std::string> contract();
    void loadItems();

protected:
    void setUpActivity() override;
    void stepDone(int step) override;
};

}  // namespace glimmer
