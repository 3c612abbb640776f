/*
 * Holds the tools that are dragged by the point where they were taken. CarriedTool owns the hold:
 * take wires the move, release and frame handlers, and letGo undoes them and sends the tool home.
 * DropTool and MinigameTool end a hold themselves once the tool's origin is inside a visible zone,
 * the first after two drops, the second to open the squish panel, whose finished notice leads back
 * to finishStep.
 */
#include "grooming/spa_tools.h"

#include <algorithm>

#include "core/notices.h"
#include "core/services.h"
#include "grooming/spa_squish.h"
#include "stage/stage.h"

namespace glimmer {

namespace {
stage::Stage* stageOf(StepHost& h) { return h.activity().stage() ? h.activity().stage() : services().stage; }

bool insideBounds(stage::Node* zone, stage::Clip& tool) {
    return zone && zone->visible() && zone->bounds().contains(tool.localToGlobal({0, 0}));
}
}  // namespace

// --- a tool carried by the point where it was taken -----------------------------------------------

void CarriedTool::begin(int, stage::Clip& tool) {
    // Runs while tool_ still names the previous tool, so that its press handler can be taken off.
    detach();
    tool_ = tool.ref<stage::Clip>();
    restart();
    tool.on(stage::Ev::Down, this, &CarriedTool::take);
}

void CarriedTool::detach() {
    stopFollowing();
    if (auto* t = tool_.get()) t->off(stage::Ev::Down, this, &CarriedTool::take);
    holdEnds();
}

void CarriedTool::take(stage::Event& e) {
    stage::Clip* t = tool_.get();
    if (!t || held_ || !mayTake() || !host_.isCurrentTool(t)) return;
    held_ = true;
    host_.toolGrabbed();
    t->off(stage::Ev::Down, this, &CarriedTool::take);
    stage::Point p = host_.activity().globalToLocal(e.stagePos);
    // Keeps the tool from jumping to the pointer: a tool at (300, 200) taken at (310, 230) stores
    // (-10, -30), and a pointer at (400, 300) then puts it at (390, 270).
    grab_ = {t->x() - p.x, t->y() - p.y};
    host_.pointerSurface().on(stage::Ev::Move, this, &CarriedTool::follow);
    taken(*t);
    host_.releaseSurface().on(stage::Ev::Up, this, &CarriedTool::letGo);
    t->setMouseEnabled(false);
    host_.activity().on(stage::Ev::EnterFrame, this, &CarriedTool::tick);
}

void CarriedTool::follow(stage::Event& e) {
    stage::Clip* t = tool_.get();
    if (!t) return;
    stage::Point p = host_.activity().globalToLocal(e.stagePos);
    t->setPos(p.x + grab_.x, p.y + grab_.y);
}

void CarriedTool::stopFollowing() {
    host_.pointerSurface().off(stage::Ev::Move, this, &CarriedTool::follow);
    host_.activity().off(stage::Ev::EnterFrame, this, &CarriedTool::tick);
}

void CarriedTool::holdEnds() {
    host_.releaseSurface().off(stage::Ev::Up, this, &CarriedTool::letGo);
    held_ = false;
}

void CarriedTool::letGo() {
    stage::Clip* t = tool_.get();
    if (!held_ || !t) return;
    // Clears held_, without which take would refuse the next press; the press handler it removed
    // is put back next.
    holdEnds();
    t->on(stage::Ev::Down, this, &CarriedTool::take);
    t->setMouseEnabled(true);
    stopFollowing();
    t->gotoAndStop(1);
    // Home from wherever it was let go, even from the top band where it hides: left there it
    // could never be taken again.
    host_.toolReleased(kHomeSeconds);
}

// --- the dropper ---------------------------------------------------------------------------------

DropTool::DropTool(StepHost& host) : CarriedTool(host, StepKind::Drop, "animTool_") {}

void DropTool::whileHeld() {
    if (!tool()) return;
    // At most one spot is used per call, since the second is tried only if the first was not hit.
    if (!useSpot(1)) useSpot(2);
    if (animsPlayed < 2) return;
    holdEnds();
    host_.toolDone();
}

bool DropTool::useSpot(int i) {
    stage::Clip* t = tool();
    stage::Clip& act = host_.activity();
    const std::string n = std::to_string(i);
    stage::Node* zone = act.getChildByName("zone_" + n);
    if (!t || !insideBounds(zone, *t)) return false;
    zone->setVisible(false);
    zone->setPos(-100, -100);  // out of reach for good
    auto* anim = dynamic_cast<stage::Clip*>(act.getChildByName("anim_" + n));
    if (anim) anim->gotoAndPlay(2);
    playEffect("EyeDropSound");
    t->setVisible(false);
    if (anim) t->setPos(anim->x(), anim->y());
    // The tool now rests hidden at the spot, but the hold goes on: a release still reaches letGo,
    // which sends it home to be taken again for the other spot.
    stopFollowing();
    ++animsPlayed;
    return true;
}

// --- the magnifier -------------------------------------------------------------------------------

MinigameTool::MinigameTool(StepHost& host) : CarriedTool(host, StepKind::Minigame, "minigameTool_") {}

void MinigameTool::taken(stage::Clip& tool) { tool.gotoAndStop(std::min(2, tool.totalFrames())); }

void MinigameTool::whileHeld() {
    stage::Clip* t = tool();
    if (!t || !insideBounds(host_.activity().getChildByName("hitZone"), *t)) return;
    locked_ = true;
    // Both are needed: the first leaves the tool where it is, and the second keeps a later release
    // from sending it home while the game opens.
    stopFollowing();
    holdEnds();
    if (auto* st = stageOf(host_)) st->delay(this, kWaitSeconds, [this] { goMinigame(); });
}

void MinigameTool::goMinigame() {
    stage::Clip& act = host_.activity();
    stage::Stage* st = stageOf(host_);
    stage::Node* overlay = act.getChildByName("overlay");
    auto* panel = dynamic_cast<SpaSquish*>(act.getChildByName("minigame_panel"));
    if (overlay) {
        // The veil lets taps through: back and skip stay usable during the game.
        overlay->setMouseEnabled(false);
        overlay->setMouseChildren(false);
        overlay->setAlpha(0);
        overlay->setVisible(true);
        if (st) st->tween(this, overlay, stage::Prop::Alpha, 1, stage::Duration::seconds(kOpenSeconds));
    }
    if (!panel) {
        // Without its game the step could never end: it ends here.
        finishStep();
        return;
    }
    // Listens before the game is started, so that its finish cannot be missed. init waits until
    // the panel is fully open, or runs at once when there is no stage to animate on.
    panel->onNotice(notices::finished, this, &MinigameTool::finishMinigame);
    panel->setScale(0);
    panel->setVisible(true);
    if (st)
        st->tween(this, panel, stage::Prop::Scale, 1, stage::Duration::seconds(kOpenSeconds))
            .onComplete([this] { initMinigame(); });
    else
        initMinigame();
    playEffect("PanelSound");
}

void MinigameTool::initMinigame() {
    if (auto* panel = dynamic_cast<SpaSquish*>(host_.activity().getChildByName("minigame_panel"))) panel->init();
}

void MinigameTool::finishMinigame() {
    stage::Clip& act = host_.activity();
    stage::Stage* st = stageOf(host_);
    stage::Node* overlay = act.getChildByName("overlay");
    stage::Node* panel = act.getChildByName("minigame_panel");
    // Taken off first, so that a repeated notice cannot close the panel and end the step twice.
    if (panel) panel->offNotice(notices::finished, this, &MinigameTool::finishMinigame);
    if (st && overlay) st->tween(this, overlay, stage::Prop::Alpha, 0, stage::Duration::seconds(kOpenSeconds));
    if (st && panel)
        st->tween(this, panel, stage::Prop::Scale, 0, stage::Duration::seconds(kOpenSeconds))
            .onComplete([this] { finishStep(); });
    else
        finishStep();
    playEffect("PanelSound");
}

void MinigameTool::finishStep() {
    locked_ = false;
    // Takes off the press and hold handlers before the host hears that the step is done.
    detach();
    host_.toolDone();
}

}  // namespace glimmer
