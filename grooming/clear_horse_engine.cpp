/*
 * Supplies the settings for a washing activity and dresses the horse and stable around it from
 * rows of DECO_ARRAY. The steps themselves run in CareToolEngine, which receives the settings
 * through the constructor. When the activity is set up, the base class goes first, then
 * loadItems() dresses the horse from row 1 and showDecorations() fills the stable's holders from
 * row 0.
 */
#include "grooming/clear_horse_engine.h"

#include <algorithm>
#include <string>

#include "core/data.h"

namespace glimmer {

namespace {
// Takes any node: null or a node that is not a Clip is ignored. The frame is clamped, so a row
// value of 9 on a clip of 5 frames shows frame 5 and a 0 shows frame 1.
void showFrame(stage::Node* n, int frame) {
    if (auto* c = dynamic_cast<stage::Clip*>(n)) c->gotoAndStop(std::clamp(frame, 1, c->totalFrames()));
}
}  // namespace

CareSettings horseWashingSettings() {
    CareSettings s;
    s.skipCode = 3;
    s.delayNr = 0.5;
    s.alphaAddVal = 0.005;
    s.horseSoundAtDone = true;
    s.hiddenWhileHeld = {"item_holder", "galeata"};
    s.kinds = unsigned(StepKind::Paint);
    s.hasFluturi = true;
    s.paint.canvasWidth = 1200;
    s.paint.percentVar = {2, 4, 2, 2, 8, 8, 2, 2, 2, 2, 2, 2, 2, 2};
    s.paint.revealSteps = {3, 4};
    s.paint.refreshEvery = 8;
    s.paint.repeat = SoundRepeat::WhileActiveFrame;
    // The table is indexed by the step number itself, so entry 0 is left alone.
    for (int step = 1; step <= 6; ++step) s.paint.toolSound[std::size_t(step)] = "Broom";
    return s;
}

void dressHorse(stage::Node& horse, const std::array<int, 14>& row) {
    // Walks a copy of the child list, so the loop does not depend on the horse's own list while
    // frames are switched.
    for (auto& child : std::vector<stage::NodePtr>(horse.children())) {
        const std::string& name = child->name();
        if (name.rfind("holder_", 0) != 0) continue;
        int k = 0;
        try {
            // "holder_" is seven characters long, so "holder_12" gives 12. A suffix that is no
            // number throws and skips the child; one outside the row is dropped by the range check
            // below.
            k = std::stoi(name.substr(7));
        } catch (...) {
            continue;
        }
        if (k < 0 || k >= int(row.size())) continue;
        showFrame(child.get(), row[std::size_t(k)]);
        for (int j = 1; j <= 3; ++j)
            showFrame(horse.getChildByName("extra_" + std::to_string(k) + "_" + std::to_string(j)), row[std::size_t(k)]);
    }
}

void showDecorations(stage::Node& deco, const std::array<int, 14>& row, int first, int last) {
    for (int k = first; k <= last && k < int(row.size()); ++k)
        showFrame(deco.getChildByName("holder_" + std::to_string(k)), row[std::size_t(k)]);
}

std::vector<std::string> ClearHorseEngine::contract() {
    std::vector<std::string> nodes{"horse", "deco_mc2", "hitZone", "hint_mc", "cursor", "item_holder", "galeata",
                                   "fluturi", "back", "back_pannel/yes", "back_pannel/no", "skip", "skip_pannel/yes",
                                   "skip_pannel/no", "done"};
    for (int k = 1; k <= 5; ++k) nodes.push_back("deco_mc2/holder_" + std::to_string(k));
    for (int n = 1; n <= 6; ++n)
        for (const char* part : {"drawTool_", "myObj_", "draw_holder_", "maskMc_", "aaa_"})
            nodes.push_back(part + std::to_string(n));
    return nodes;
}

// Entered from this constructor's body because virtual calls made while the base is being
// constructed would not reach the overrides here.
ClearHorseEngine::ClearHorseEngine() : CareToolEngine(horseWashingSettings()) { enterActivity(); }

void ClearHorseEngine::setUpActivity() {
    CareToolEngine::setUpActivity();
    loadItems();
    if (auto* deco = getChildByName("deco_mc2")) showDecorations(*deco, Data::DECO_ARRAY[0], 1, 5);
}

void ClearHorseEngine::loadItems() {
    if (auto* horse = getChildByName("horse")) dressHorse(*horse, Data::DECO_ARRAY[1]);
}

}  // namespace glimmer
