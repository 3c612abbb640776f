/*
 * Sets up the step engine for drag, click, paint and rub steps and answers its hooks with this
 * activity's sounds, rub strength and hint timing. The engine calls the hooks while the steps run;
 * nothing here keeps state of its own. The pony is dressed once on entry and again, together with
 * the stable, when the done step appears.
 */
#include "grooming/horseshoe_care.h"

#include <string>

#include "core/data.h"
#include "core/dressing.h"
#include "core/services.h"

namespace glimmer {

CareSettings horseshoeCareSettings() {
    CareSettings s;
    s.skipCode = 5;
    s.fadeSeconds = 0.5;
    // The engine's table gives the rub 0.05 per move, but a hammer blow knocks a nail in at once
    // (rubAmount below); the setting stays for the record.
    s.rubAlphaStep = 0.05;
    s.horseSoundAtDone = true;
    s.skippedFrame = 8;
    s.kinds = unsigned(StepKind::Drag) | unsigned(StepKind::Click) | unsigned(StepKind::Paint) |
              unsigned(StepKind::Rub);
    s.paint.canvasWidth = 800;
    s.paint.percentVar = {0, 0, 2, 2, 8, 8, 2, 2, 2, 2, 2, 2, 2, 2};
    s.paint.refreshEvery = 8;
    s.paint.repeat = SoundRepeat::WhileActiveFrame;
    // These two lists together cover the seven paint steps that contract() names; the other steps
    // get no paint sound.
    for (int step : {3, 5, 7, 11}) s.paint.toolSound[std::size_t(step)] = "Scratch";
    for (int step : {4, 6, 12}) s.paint.toolSound[std::size_t(step)] = "Broom";
    return s;
}

std::vector<std::string> HorseshoeCare::contract() {
    std::vector<std::string> nodes{"hitZone", "hint_mc", "cursor", "back", "leave_panel/yes", "leave_panel/no",
                                   "skip", "skip_panel/yes", "skip_panel/no", "done", "deco_mc", "deco_mc2",
                                   "tool_1", "clickTool_2", "tool_8", "tool_9", "alphaTool_10", "move_1_1",
                                   "drop_1_1"};
    for (int k = 1; k <= 5; ++k) nodes.push_back("deco_mc2/holder_" + std::to_string(k));
    for (int i = 1; i <= 8; ++i) {
        nodes.push_back("showItem_" + std::to_string(i));
        nodes.push_back("hideItem_" + std::to_string(i));
    }
    for (int n : {3, 4, 5, 6, 7, 11, 12})
        for (const char* part : {"drawTool_", "paintTarget_", "draw_holder_", "maskMc_", "swatch_"})
            nodes.push_back(part + std::to_string(n));
    return nodes;
}

HorseshoeCare::HorseshoeCare() : CareToolEngine(horseshoeCareSettings()) {
    enterActivity();
    // Comes after enterActivity(), so the lookup by name runs on an activity that has been
    // entered.
    dress(getChildByName("deco_mc"), Data::DECO_ARRAY[kHorseRow]);  // the child's pony waits, dressed
}

void HorseshoeCare::itemPickedUp(stage::Node&) { playEffect("Cui"); }

// Replaces the default, which returns rubAlphaStep: at 0.05 for each 10 px, a nail would need 200
// px of rubbing to go from clear to opaque.
double HorseshoeCare::rubAmount(int) { return 1; }

void HorseshoeCare::itemRevealed(int) { playEffect("HammerSound"); }

void HorseshoeCare::showHintAfterRelease() { showHintOnceHome(); }

void HorseshoeCare::doneStepShown() {
    // The range {1, 5} matches the five holders of deco_mc2 listed in contract().
    dress(getChildByName("deco_mc2"), Data::DECO_ARRAY[kStableRow], {1, 5});
    dress(getChildByName("deco_mc"), Data::DECO_ARRAY[kHorseRow]);
}

}  // namespace glimmer
