#pragma once
// Horse washing: six paint steps over the dressed horse in its decorated stable, then the done
// button, which fills the washing bar (STABLE_HEALTH).
#include "grooming/care_tool_engine.h"

namespace glimmer {

/// The washing settings: tolerances by step, reveal steps 3 and 4, the broom sound throughout.
CareSettings horseWashingSettings();

/// Dresses a horse node from a row of DECO_ARRAY: every holder_k shows frame row[k], and so do
/// its companions extra_k_1 to extra_k_3.
void dressHorse(stage::Node& horse, const std::array<int, 14>& row);
/// Shows the stable decoration slots holder_first..holder_last of `deco` from a row.
void showDecorations(stage::Node& deco, const std::array<int, 14>& row, int first, int last);

class ClearHorseEngine : public CareToolEngine {
public:
    ClearHorseEngine();
    /// The nodes this class looks up: "a" (anywhere on its timeline), "a/b" (b inside a).
    static std::vector<std::string> contract();
    void loadItems();

protected:
    void setUpActivity() override;
};

}  // namespace glimmer
