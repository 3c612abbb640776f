/*
 * Sets up the step engine for paint, drop and minigame steps and adds the two tool kinds the spa
 * brings itself. The constructor registers both tools and then enters the activity, which is
 * dressed in setUpActivity(). EyeDropAnim works from the other side: as a child clip it finds the
 * spa through its parent, asks the drop tool whether the dropper is held, and moves the dropper
 * back to the point the engine remembers.
 */
#include "grooming/facial_spa.h"

#include <memory>
#include <string>

#include "core/data.h"
#include "core/dressing.h"
#include "core/services.h"

namespace glimmer {

CareSettings facialSpaSettings() {
    CareSettings s;
    s.skipCode = 1;
    s.fadeSeconds = 0.4;
    s.rubAlphaStep = 0.005;
    s.horseSoundAtDone = true;
    // Kinds are bits combined into one mask, which the engine tests one kind at a time.
    s.kinds = unsigned(StepKind::Paint) | unsigned(StepKind::Drop) | unsigned(StepKind::Minigame);
    s.paint.canvasWidth = 1200;
    s.paint.percentVar = {2, 4, 2, 2, 8, 8, 2, 2, 2, 2, 2, 2, 2, 2};
    s.paint.revealSteps = {2, 4, 6};
    s.paint.refreshEvery = 1;
    s.paint.strokeOnTick = true;
    s.paint.activeWhileHeld = true;
    s.paint.repeat = SoundRepeat::WhileInsideHitZone;
    for (int step = 1; step <= 7; ++step) s.paint.toolSound[std::size_t(step)] = step == 6 ? "SpraySound" : "TowelSound";
    return s;
}

std::vector<std::string> FacialSpa::contract() {
    std::vector<std::string> nodes{"hitZone", "hint_mc", "cursor", "back", "leave_panel/yes", "leave_panel/no",
                                   "skip", "skip_panel/yes", "skip_panel/no", "done", "deco_mc", "animTool_8",
                                   "zone_1", "zone_2", "anim_1", "anim_2", "minigameTool_9", "overlay",
                                   "minigame_panel"};
    for (int n = 1; n <= 7; ++n)
        for (const char* part : {"drawTool_", "paintTarget_", "draw_holder_", "maskMc_", "swatch_"})
            nodes.push_back(part + std::to_string(n));
    return nodes;
}

FacialSpa::FacialSpa() : CareToolEngine(facialSpaSettings()) {
    auto drops = std::make_unique<DropTool>(*this);
    // The plain pointer is taken before the move, since the unique_ptr is empty afterwards. The
    // engine's tool list owns the object; drops_ and minigame_ only refer to it.
    drops_ = drops.get();
    addTool(std::move(drops));
    auto game = std::make_unique<MinigameTool>(*this);
    minigame_ = game.get();
    addTool(std::move(game));
    enterActivity();
}

void FacialSpa::setUpActivity() {
    CareToolEngine::setUpActivity();
    loadItems();
}

void FacialSpa::loadItems() { dress(getChildByName("deco_mc"), Data::DECO_ARRAY[kHorseRow]); }

// --- the drop animation --------------------------------------------------------------------------

EyeDropAnim::EyeDropAnim() {
    stop();
    addFrameScript(kHandBack, [this] { handBack(); });
}

// Works only as a direct child of a FacialSpa; under another parent the clip just stops.
void EyeDropAnim::handBack() {
    stop();
    auto* spa = dynamic_cast<FacialSpa*>(parent());
    if (!spa) return;
    auto* tool = dynamic_cast<stage::Clip*>(spa->getChildByName("animTool_8"));
    // Falls back to the shared stage when the clip is not on one itself.
    stage::Stage* st = stage() ? stage() : services().stage;
    if (!tool || !st) return;
    // Taken again while the drop played, it stays in the hand: it goes home when let go.
    if (spa->drops().held()) return;
    // The dropper is put back on its first frame and shown before it moves, so the flight home is
    // visible. Both tweens last equally long, which makes the path a straight line.
    tool->gotoAndStop(1);
    tool->setVisible(true);
    st->tween(spa, tool, stage::Prop::X, spa->originalToolPoint.x, stage::Duration::seconds(DropTool::kHomeSeconds));
    st->tween(spa, tool, stage::Prop::Y, spa->originalToolPoint.y, stage::Duration::seconds(DropTool::kHomeSeconds));
}

}  // namespace glimmer
