/*
 * Configures the care tool engine for cleaning the stable and remembers which toy went into which
 * basket. The settings are handed to the base constructor, and two overrides then share toyIn_:
 * itemDropped() records a toy there, and stepSetUp() reads it back so that the full baskets show
 * the same toys.
 */
#include "grooming/stable_cleaning.h"

#include <algorithm>
#include <string>

#include "core/data.h"
#include "core/dressing.h"
#include "core/names.h"

namespace glimmer {

CareSettings stableCleaningSettings() {
    CareSettings s;
    s.skipCode = 4;
    s.fadeSeconds = 0.5;
    s.rubAlphaStep = 0.01;
    s.horseSoundAtDone = false;
    s.hiddenWhileHeld = {"item_holder"};
    s.kinds = unsigned(StepKind::Drag) | unsigned(StepKind::Paint) | unsigned(StepKind::Rub);
    s.paint.canvasWidth = 800;
    s.paint.percentVar = {0, 0, 2, 2, 8, 8, 2, 2, 2, 2, 2, 2, 2, 2};
    s.paint.revealSteps = {};
    s.paint.refreshEvery = 8;
    s.paint.strokeOnScreen = true;
    s.paint.repeat = SoundRepeat::WhileActiveFrame;
    // Sounds are indexed by step number; steps 2 to 5 are the ones with a drawTool_ node in
    // contract().
    for (int step = 2; step <= 5; ++step) s.paint.toolSound[std::size_t(step)] = "Broom";
    return s;
}

std::vector<std::string> StableCleaning::contract() {
    std::vector<std::string> nodes{"hitZone", "hint_mc", "cursor", "item_holder", "butterflies", "back",
                                   "leave_panel/yes", "leave_panel/no", "skip", "skip_panel/yes",
                                   "skip_panel/no", "done", "tool_1", "alphaTool_6", "showItem_1"};
    for (int i = 1; i <= 3; ++i) {
        nodes.push_back("move_1_" + std::to_string(i));
        nodes.push_back("drop_1_" + std::to_string(i));
    }
    for (int n = 2; n <= 5; ++n)
        for (const char* part : {"drawTool_", "paintTarget_", "draw_holder_", "maskMc_", "swatch_"})
            nodes.push_back(part + std::to_string(n));
    return nodes;
}

StableCleaning::StableCleaning() : CareToolEngine(stableCleaningSettings()) {
    enterActivity();
    dress(getChildByName("pony"), Data::DECO_ARRAY[kHorseRow]);  // the child's pony watches, dressed
}

// Toy move_1_3 dropped on drop_1_1 sets toyIn_[0] to 3 and sends the basket to frame 4. Numbers
// outside 1 to 3 are dropped here, before they can index the array.
void StableCleaning::itemDropped(stage::Node& item, stage::Clip& target) {
    int toy = nameNumber(item.name(), 2), basket = nameNumber(target.name(), 2);
    if (toy < 1 || toy > 3 || basket < 1 || basket > 3) return;
    toyIn_[std::size_t(basket - 1)] = toy;
    target.gotoAndStop(std::min(toy + 1, target.totalFrames()));
}

void StableCleaning::stepSetUp(int) {
    // Does nothing while baskets_full is absent. A basket with no recorded drop keeps its starting
    // toy, so full_2 then shows frame 3.
    stage::Node* full = getChildByName("baskets_full");
    if (!full) return;
    for (int k = 1; k <= 3; ++k)
        if (auto* b = dynamic_cast<stage::Clip*>(full->getChildByName("full_" + std::to_string(k))))
            b->gotoAndStop(std::min(toyIn_[std::size_t(k - 1)] + 1, b->totalFrames()));
}

}  // namespace glimmer
