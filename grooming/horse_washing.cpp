#include "grooming/horse_washing.h"

#include <string>

#include "core/data.h"
#include "core/dressing.h"
#include "core/effects.h"

namespace glimmer {

CareSettings horseWashingSettings() {
    CareSettings s;
    s.skipCode = 3;
    s.fadeSeconds = 0.5;
    s.rubAlphaStep = 0.005;
    s.horseSoundAtDone = true;
    s.hiddenWhileHeld = {"item_holder", "bucket"};
    s.kinds = unsigned(StepKind::Paint);
    s.paint.canvasWidth = 1200;
    s.paint.percentVar = {2, 4, 2, 2, 8, 8, 2, 2, 2, 2, 2, 2, 2, 2};
    s.paint.revealSteps = {3, 4};
    s.paint.refreshEvery = 8;
    // A finger may wander off the activity (over the status display, off the window) and let go
    // there: the stroke still ends and the tool goes home.
    s.paint.strokeOnScreen = true;
    s.paint.repeat = SoundRepeat::WhileActiveFrame;
    for (int step = 1; step <= 6; ++step) s.paint.toolSound[std::size_t(step)] = "Broom";
    return s;
}

std::vector<std::string> HorseWashing::contract() {
    std::vector<std::string> nodes{"horse", "deco_mc2", "hitZone", "hint_mc", "cursor", "item_holder", "bucket",
                                   "butterflies", "back", "leave_panel/yes", "leave_panel/no", "skip", "skip_panel/yes",
                                   "skip_panel/no", "done"};
    for (int k = 1; k <= 5; ++k) nodes.push_back("deco_mc2/holder_" + std::to_string(k));
    for (int n = 1; n <= 6; ++n)
        for (const char* part : {"drawTool_", "paintTarget_", "draw_holder_", "maskMc_", "swatch_"})
            nodes.push_back(part + std::to_string(n));
    return nodes;
}

HorseWashing::HorseWashing() : CareToolEngine(horseWashingSettings()) { enterActivity(); }

void HorseWashing::setUpActivity() {
    CareToolEngine::setUpActivity();
    loadItems();
    // The washing shows the stable's first five slots; the hay rack stands out of the picture.
    dress(getChildByName("deco_mc2"), Data::DECO_ARRAY[kStableRow], {1, 5});
}

void HorseWashing::stepDone(int step) {
    (void)step;
    // The wait before the next tool is the pony's thank-you.
    ponyNods(getChildByName("horse"));
}

void HorseWashing::loadItems() {
    dress(getChildByName("horse"), Data::DECO_ARRAY[kHorseRow]);
}

}  // namespace glimmer
