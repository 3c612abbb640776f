#pragma once
// Horseshoe care: the pliers pull the old nails, the old shoe comes off at a tap, five paint
// steps clean and shape the hoof, the tongs bring the new shoe, the hammer knocks its eight nails
// in, two more paint steps finish it; the done button fills the horseshoe bar (HORSESHOE_HEALTH).
//
// Frame 8 of the activity is never shown: the transition after frame 7 goes to frame 9. The pony
// and the stable show their outfit and decorations only once the done step is shown.
#include "grooming/care_tool_engine.h"

namespace glimmer {

/// The horseshoe settings: the scratch and the broom by step, all paint steps erase on an
/// 800 x 750 canvas, frame 8 passed over.
CareSettings horseshoeCareSettings();

class HorseshoeCare : public CareToolEngine {
public:
    HorseshoeCare();
    static std::vector<std::string> contract();

protected:
    void itemPickedUp(stage::Node& item) override;
    /// One move over a nail knocks it in at once.
    double rubAmount(int item) override;
    void itemRevealed(int item) override;
    /// A tool let go in the top band, where it hides, brings the hint back only once it is home
    /// in view again, whatever the step's kind.
    void showHintAfterRelease() override;
    void doneStepShown() override;
};

}  // namespace glimmer
