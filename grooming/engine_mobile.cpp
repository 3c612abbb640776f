/*
 * Supplies the settings and the list of node names for the stable-cleaning activity; the
 * constructor passes the settings to CareToolEngine, which does the work, and then enters the
 * activity.
 */
#include "grooming/engine_mobile.h"

#include <string>

namespace glimmer {

CareSettings stableCleaningSettings() {
    CareSettings s;
    s.skipCode = 4;
    s.delayNr = 0.5;
    s.alphaAddVal = 0.01;
    s.horseSoundAtDone = false;
    s.hiddenWhileHeld = {"item_holder"};
    s.kinds = unsigned(StepKind::Drag) | unsigned(StepKind::Paint) | unsigned(StepKind::Rub);
    s.hasFluturi = true;
    s.paint.canvasWidth = 800;
    // Indexed by step number: the share of target pixels, in percent, that may stay unpainted when
    // a paint step completes. Steps 2 and 3 allow 2 percent, steps 4 and 5 allow 8, so with 10,000
    // target pixels step 4 completes at 800 left.
    s.paint.percentVar = {0, 0, 2, 2, 8, 8, 2, 2, 2, 2, 2, 2, 2, 2};
    s.paint.revealSteps = {};
    s.paint.refreshEvery = 8;
    s.paint.strokeOnScreen = true;
    s.paint.repeat = SoundRepeat::WhileActiveFrame;
    for (int step = 2; step <= 5; ++step) s.paint.toolSound[std::size_t(step)] = "Broom";
    return s;
}

std::vector<std::string> EngineMobile::contract() {
    std::vector<std::string> nodes{"hitZone", "hint_mc", "cursor", "item_holder", "fluturi", "back",
                                   "back_pannel/yes", "back_pannel/no", "skip", "skip_pannel/yes",
                                   "skip_pannel/no", "done", "tool_1", "alphaTool_6", "showItem_1"};
    for (int i = 1; i <= 3; ++i) {
        nodes.push_back("move_1_" + std::to_string(i));
        nodes.push_back("drop_1_" + std::to_string(i));
    }
    for (int n = 2; n <= 5; ++n)
        for (const char* part : {"drawTool_", "myObj_", "draw_holder_", "maskMc_", "aaa_"})
            nodes.push_back(part + std::to_string(n));
    return nodes;
}

EngineMobile::EngineMobile() : CareToolEngine(stableCleaningSettings()) { enterActivity(); }

}  // namespace glimmer
