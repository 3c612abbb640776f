/*
 * Runs an activity as a row of steps, one per timeline frame, and picks each step's play from the
 * names of that frame's children. initMove() finds the tool whose name ends in the frame number
 * and attaches its listeners. Picking the tool up makes it follow the pointer, letting go sends it
 * home, and the finished work ends in completeStep(). That pays and schedules the fade, under
 * which showNextStep() moves the frame on and calls initMove() again, until a frame with a done
 * child closes the activity.
 */
#include "grooming/care_tool_engine.h"

#include <cmath>

#include "core/services.h"
#include "core/shell.h"
#include "core/well_done.h"
#include "grooming/paint_tool.h"

namespace glimmer {

namespace {
constexpr double kTopBand = 175;       // tools and the cursor hide above this line
constexpr double kPickUp = 50;         // a drag item within this distance attaches to the tool
constexpr double kDrop = 30;           // a free target within this distance takes the item
constexpr double kReturnSeconds = 0.3;
constexpr double kClickFallSeconds = 0.5;
constexpr double kRevealedAt = 0.9;
constexpr double kPaidToTransition = 2;  // seconds from a step's coins to its transition

bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// Compares positions as they stand, so both nodes must share a parent.
double distance(const stage::Node& a, const stage::Node& b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }
}  // namespace

CareToolEngine::CareToolEngine(CareSettings s)
    : ActivityFrame(s.skipCode), fadeSeconds(s.fadeSeconds), rubAlphaStep(s.rubAlphaStep), s_(std::move(s)) {
    // tools_ owns the paint tool and paint_ only points at it. It is added for every activity, but
    // initMove() begins a tool only when the activity uses its kind.
    auto paint = std::make_unique<PaintTool>(*this);
    paint_ = paint.get();
    addTool(std::move(paint));
}

CareToolEngine::~CareToolEngine() = default;

void CareToolEngine::addTool(std::unique_ptr<StepTool> tool) { tools_.push_back(std::move(tool)); }

// Listeners are added and removed through this call, so its answer must not change while a tool is
// held, or the removal would go to the wrong node.
stage::Node& CareToolEngine::pointerSurface() {
    if (s_.paint.strokeOnScreen && st()) return st()->root();
    return *this;
}

// Releases are heard on the whole stage, since the pointer may be let go outside the tool or the
// activity.
stage::Node& CareToolEngine::releaseSurface() {
    if (st()) return st()->root();
    return *this;
}

stage::Node* CareToolEngine::stepFade() const { return shell::overlay(); }

void CareToolEngine::startToolCheck() {
    on(stage::Ev::EnterFrame, this, &CareToolEngine::checkTool);
    checking_ = true;
}

void CareToolEngine::removeCheck() {
    off(stage::Ev::EnterFrame, this, &CareToolEngine::checkTool);
    checking_ = false;
}

void CareToolEngine::setUpActivity() { initMove(); }

void CareToolEngine::showHint(bool shown) {
    if (auto* h = hint.get()) h->setVisible(shown);
}

// --- step set-up -----------------------------------------------------------------------------------

void CareToolEngine::takeTool(stage::Clip& clip, int step) {
    currentTool = clip.ref<stage::Clip>();
    stepOfTool_ = step;
    clip.gotoAndStop(1);
    // The tool flies back to this point, so it must be read before anything moves the tool.
    originalToolPoint = {clip.x(), clip.y()};
}

// Reads the current frame's children, so the timeline must already stand on the new step. Example:
// on frame 3 with tool_3, move_1_1, move_1_2 and their drops, an activity that uses Drag gets
// moveIteration 2 and tool_3 as its current tool; a tool_4 there would be ignored.
void CareToolEngine::initMove() {
    hintWhenSeen_ = false;
    moveIteration = 0;
    currentIteration = 0;
    canSelectTool = true;
    clickUsed_ = false;
    const int step = currentFrame();
    const std::string n = std::to_string(step);
    // The set-up may add and move children (the paint layer): walk a snapshot.
    std::vector<stage::NodePtr> kids = children();
    // Counted ahead of the walk, because the rub tool may come before its items in the child
    // order.
    int reveals = 0;
    for (auto& k : kids)
        if (startsWith(k->name(), "showItem_")) ++reveals;
    for (auto& k : kids) {
        const std::string& name = k->name();
        auto* clip = dynamic_cast<stage::Clip*>(k.get());
        if (startsWith(name, "move_")) ++moveIteration;
        if (name == "done") startDone();
        if (name == "hint_mc" && clip) {
            hint = clip->ref<stage::Clip>();
            clip->gotoAndStop(std::min(step, clip->totalFrames()));
            clip->setMouseEnabled(false);
            clip->setMouseChildren(false);
            clip->setVisible(true);
        }
        if (startsWith(name, "drop_") && clip) clip->gotoAndStop(1);
        if (startsWith(name, "showItem_")) {
            ++moveIteration;
            k->setAlpha(0);
        }
        if (!clip) continue;
        if (name == "tool_" + n && uses(StepKind::Drag)) {
            takeTool(*clip, step);
            clip->on(stage::Ev::Down, this, &CareToolEngine::startDragTool);
            releaseSurface().on(stage::Ev::Up, this, &CareToolEngine::stopDragTool);
            currentMoveNr = 1;
        }
        if (name == "alphaTool_" + n && uses(StepKind::Rub)) {
            takeTool(*clip, step);
            clip->on(stage::Ev::Down, this, &CareToolEngine::startDragAlphaTool);
            releaseSurface().on(stage::Ev::Up, this, &CareToolEngine::stopDragAlphaTool);
            totalIteration = reveals;
        }
        if (name == "clickTool_" + n && uses(StepKind::Click)) {
            takeTool(*clip, step);
            onTap(clip, this, &CareToolEngine::startClickTool);
        }
        for (auto& tool : tools_)
            if (uses(tool->kind()) && name == tool->prefix() + n) {
                takeTool(*clip, step);
                tool->begin(step, *clip);
            }
    }
    stepSetUp(step);
}

void CareToolEngine::checkTool() {
    stage::Clip* t = currentTool.get();
    if (!t) return;
    t->setVisible(t->y() >= kTopBand);
    if (auto* c = getChildByName("cursor")) c->setVisible(c->y() >= kTopBand);
    // A hint put off by showHintOnceHome() comes back only when the tool stands exactly on its
    // home point, in view.
    if (hintWhenSeen_ && t->visible() && t->x() == originalToolPoint.x && t->y() == originalToolPoint.y) {
        hintWhenSeen_ = false;
        showHint(true);
    }
}

// If the tool is hidden in the top band, the hint waits for checkTool(); otherwise it shows at
// once. Without a tool nothing is shown.
void CareToolEngine::showHintOnceHome() {
    stage::Clip* t = currentTool.get();
    hintWhenSeen_ = t && !t->visible();
    if (t && t->visible()) showHint(true);
}

// --- the step's life: held, released, done ---------------------------------------------------------

bool CareToolEngine::isCurrentTool(const stage::Node* tool) const { return tool && currentTool.get() == tool; }

void CareToolEngine::toolPickedUp() {
    // A tool caught while it flies home stops there and jumps to the pointer at the next move.
    if (auto* t = currentTool.get(); t && st()) st()->killTweens(t);
    hintWhenSeen_ = false;
    showHint(false);
    setCustomMouse();
}

void CareToolEngine::toolGrabbed() {
    if (auto* t = currentTool.get(); t && st()) st()->killTweens(t);
    hintWhenSeen_ = false;
    showHint(false);
}

void CareToolEngine::toolReleased() { toolReleased(kReturnSeconds); }

void CareToolEngine::toolReleased(double seconds) {
    showHintAfterRelease();
    setDefaultMouse();
    sendToolHome(seconds);
}

void CareToolEngine::sendToolHome(double seconds) {
    if (!st()) return;
    if (stage::Clip* t = currentTool.get()) {
        st()->tween(this, t, stage::Prop::X, originalToolPoint.x, stage::Duration::seconds(seconds))
            .onComplete([this] { backListeners(); });
        st()->tween(this, t, stage::Prop::Y, originalToolPoint.y, stage::Duration::seconds(seconds));
    }
    if (auto* m = selectedMove.get()) {
        st()->tween(this, m, stage::Prop::X, originalMovePoint.x, stage::Duration::seconds(kReturnSeconds));
        st()->tween(this, m, stage::Prop::Y, originalMovePoint.y, stage::Duration::seconds(kReturnSeconds));
    }
}

// currentTool is cleared before the step pays, so checkTool() finds nothing to show again during
// the transition.
void CareToolEngine::toolDone() {
    hintWhenSeen_ = false;
    if (stage::Clip* t = currentTool.get()) t->setVisible(false);
    currentTool.reset();
    setDefaultMouse();
    completeStep();
}

void CareToolEngine::completeStep() {
    ++completed_;
    stepDone(currentFrame());
    addMoney(10);
    // With the default fade of 0.5 s the next frame appears 3.5 s after the coins: 2 s here, 1 s
    // of waiting in fadeToNextStep() and 0.5 s of fading.
    after(kPaidToTransition, [this] { fadeToNextStep(); });
}

// --- the held tool and the cursor --------------------------------------------------------------

void CareToolEngine::setHeldPropsShown(bool shown) {
    for (auto& name : s_.hiddenWhileHeld)
        if (auto* n = getChildByName(name)) n->setVisible(shown);
}

void CareToolEngine::setCustomMouse() {
    if (auto* c = dynamic_cast<stage::Clip*>(getChildByName("cursor"))) {
        c->gotoAndStop(std::min(currentMoveNr, c->totalFrames()));
        c->setMouseEnabled(false);
        c->setMouseChildren(false);
        if (st()) {
            stage::Point p = globalToLocal(st()->pointer());
            c->setPos(p.x, p.y);
        }
        c->setVisible(true);
    }
    if (st()) st()->setSystemPointerHidden(true);
    pointerSurface().on(stage::Ev::Move, this, &CareToolEngine::moveCursor);
    following_ = true;
}

void CareToolEngine::moveCursor(stage::Event& e) {
    stage::Point p = globalToLocal(e.stagePos);
    auto* c = getChildByName("cursor");
    if (c) c->setPos(p.x, p.y);
    if (auto* t = currentTool.get()) t->setPos(p.x, p.y);
    setHeldPropsShown(false);
    if (auto* m = selectedMove.get()) {
        if (c) m->setPos(c->x(), c->y());
        else m->setPos(p.x, p.y);
    }
}

// Must undo all that setCustomMouse() and moveCursor() did: the system pointer, the cursor clip,
// the listener and the hidden props.
void CareToolEngine::setDefaultMouse() {
    if (st()) st()->setSystemPointerHidden(false);
    if (auto* c = dynamic_cast<stage::Clip*>(getChildByName("cursor"))) {
        c->setVisible(false);
        c->gotoAndStop(1);
        c->setPos(0, 0);
    }
    pointerSurface().off(stage::Ev::Move, this, &CareToolEngine::moveCursor);
    following_ = false;
    setHeldPropsShown(true);
}

// --- click -----------------------------------------------------------------------------------------

void CareToolEngine::startClickTool() {
    stage::Clip* t = currentTool.get();
    // clickUsed_ stays set until the next initMove(), so one step cannot pay twice.
    if (clickUsed_ || !t || !st()) return;
    clickUsed_ = true;
    offTap(t, this, &CareToolEngine::startClickTool);
    showHint(false);
    st()->tween(this, t, stage::Prop::Y, t->y() + 1000, stage::Duration::seconds(kClickFallSeconds))
        .onComplete([this] { finishClick(); });
}

// The tool has fallen out of the picture: it is not taken away, the step only pays.
void CareToolEngine::finishClick() { completeStep(); }

// --- drag ------------------------------------------------------------------------------------------

void CareToolEngine::startDragTool() {
    if (!canSelectTool || !currentTool) return;
    // An item still flying home stays attached and follows again.
    if (auto* m = selectedMove.get(); m && st()) st()->killTweens(m);
    toolPickedUp();
    canSelectTool = false;
    on(stage::Ev::EnterFrame, this, &CareToolEngine::checkDistance);
}

// Runs each frame while the tool is held, in two states: without an item it looks for one within
// 50 of the tool, with an item it looks for a free target within 30. An item just picked up is
// therefore not dropped before the next check.
void CareToolEngine::checkDistance() {
    stage::Clip* t = currentTool.get();
    if (!t) return;
    const std::string g = std::to_string(currentMoveNr) + "_";
    if (!selectedMove) {
        for (int i = 1; i <= moveIteration; ++i) {
            auto* item = getChildByName("move_" + g + std::to_string(i));
            if (item && distance(*t, *item) < kPickUp) {
                selectedMove = item->ref();
                originalMovePoint = {item->x(), item->y()};
                itemPickedUp(*item);
            }
        }
        return;
    }
    for (int i = 1; i <= moveIteration; ++i) {
        auto* target = dynamic_cast<stage::Clip*>(getChildByName("drop_" + g + std::to_string(i)));
        // Frame 1 marks a free target and frame 2 a filled one, so a target takes only one item.
        if (!target || !target->visible() || target->currentFrame() != 1) continue;
        if (distance(*t, *target) >= kDrop) continue;
        stage::Node* item = selectedMove.get();
        item->setVisible(false);
        // Moved far below as well, or the pick-up search, which ignores visibility, could find the
        // item again.
        item->setY(1500);
        selectedMove.reset();
        target->gotoAndStop(2);
        itemDropped(*item, *target);
        ++currentIteration;
        break;
    }
    // With three items the step goes on after the first two drops and ends at the third.
    if (currentIteration < moveIteration) return;
    off(stage::Ev::EnterFrame, this, &CareToolEngine::checkDistance);
    releaseSurface().off(stage::Ev::Up, this, &CareToolEngine::stopDragTool);
    t->off(stage::Ev::Down, this, &CareToolEngine::startDragTool);
    ++currentMoveNr;
    toolDone();
}

void CareToolEngine::stopDragTool() {
    // The listener is on the whole stage, so releases also arrive when no tool is held.
    if (canSelectTool) return;
    off(stage::Ev::EnterFrame, this, &CareToolEngine::checkDistance);
    canSelectTool = true;
    toolReleased();  // the tool and its item fly home; at the end the item lets go
}

// Runs when the tool is home. Until then the item stays attached, so a quick new grab carries it
// on.
void CareToolEngine::backListeners() { selectedMove.reset(); }

// --- rub -------------------------------------------------------------------------------------------

void CareToolEngine::startDragAlphaTool() {
    stage::Clip* t = currentTool.get();
    if (!canSelectTool || !t) return;
    toolPickedUp();
    t->setMouseEnabled(false);
    canSelectTool = false;
    // Slot 0 is unused so that the index is the item's number; three items need four slots. Items
    // already at full opacity stay off, so totalIteration cannot count them twice.
    itemListening_.assign(std::size_t(moveIteration) + 1, false);
    for (int i = 1; i <= moveIteration; ++i)
        if (auto* item = getChildByName("showItem_" + std::to_string(i)); item && item->alpha() < 1)
            itemListening_[std::size_t(i)] = true;
    rubbing_ = true;
    // The first move is measured from where the pointer is at the grab, not from the end of the
    // last rub.
    if (st()) lastRub_ = st()->pointer();
    pointerSurface().on(stage::Ev::Move, this, &CareToolEngine::pointerMoved);
}

void CareToolEngine::pointerMoved(stage::Event& e) {
    if (!rubbing_) return;
    // The way from the last move to this one, walked in short steps: what lies over an item
    // counts for it.
    const stage::Point from = lastRub_, to = e.stagePos;
    lastRub_ = to;
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    constexpr double kSample = 2;
    // A move of 10 units gives 5 samples; if 3 of them lie over the item, 10 * 3 / 5 = 6 units
    // count. The start point is left out, as the move before ended there, and a move of no length
    // adds nothing.
    const int samples = std::max(1, int(std::ceil(length / kSample)));
    // changeAlpha() may end the step and clear rubbing_, so the flag is tested before each item.
    for (int i = 1; i < int(itemListening_.size()) && rubbing_; ++i) {
        if (!itemListening_[std::size_t(i)]) continue;
        auto* item = getChildByName("showItem_" + std::to_string(i));
        if (!item) continue;
        if (rubAmount(i) >= 1) {
            // A blow, not a rub: it lands where the finger is.
            if (item->hitTestPoint(to, true)) changeAlpha(i);
            continue;
        }
        int over = 0;
        for (int k = 1; k <= samples; ++k) {
            double f = double(k) / samples;
            if (item->hitTestPoint({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, true)) ++over;
        }
        if (over > 0) changeAlpha(i, length * over / samples / kRubStep);
    }
}

// Adds opacity to the showItem_ and takes as much from its hideItem_, if there is one. At 0.005 a
// step, an item reaches 0.9 after 180 steps and is then set to 1. An amount of 1 or more is added
// whole, whatever the number of steps.
void CareToolEngine::changeAlpha(int i, double steps) {
    stage::Clip* t = currentTool.get();
    auto* item = getChildByName("showItem_" + std::to_string(i));
    if (!t || !item || steps <= 0) return;
    t->gotoAndStop(std::min(2, t->totalFrames()));
    auto* hide = getChildByName("hideItem_" + std::to_string(i));
    const double per = rubAmount(i);
    const double add = per >= 1 ? per : per * steps;
    item->setAlpha(item->alpha() + add);
    if (hide) hide->setAlpha(hide->alpha() - add);
    // Sums of small steps land a hair below the threshold they mean to reach.
    if (item->alpha() < kRevealedAt - 1e-9) return;
    item->setAlpha(1);
    if (hide) hide->setAlpha(0);
    if (i < int(itemListening_.size())) itemListening_[std::size_t(i)] = false;
    itemRevealed(i);
    if (--totalIteration > 0) return;
    rubbing_ = false;
    pointerSurface().off(stage::Ev::Move, this, &CareToolEngine::pointerMoved);
    t->off(stage::Ev::Down, this, &CareToolEngine::startDragAlphaTool);
    releaseSurface().off(stage::Ev::Up, this, &CareToolEngine::stopDragAlphaTool);
    t->setMouseEnabled(true);
    toolDone();
}

void CareToolEngine::stopDragAlphaTool() {
    if (canSelectTool) return;
    canSelectTool = true;
    rubbing_ = false;
    itemListening_.assign(itemListening_.size(), false);
    pointerSurface().off(stage::Ev::Move, this, &CareToolEngine::pointerMoved);
    if (stage::Clip* t = currentTool.get()) t->setMouseEnabled(true);
    toolReleased();  // partly revealed items keep their opacity
}

// --- rewards and the transition ------------------------------------------------------------------

void CareToolEngine::addMoney(int n) { rewards().addMoney(n); }
void CareToolEngine::addDiamonds(int n) { rewards().addDiamonds(n); }
void CareToolEngine::showScore() { rewards().showScore(); }

// Raises the overlay over the old frame and changes the step once it is opaque; without an overlay
// or a stage the step changes at once.
void CareToolEngine::fadeToNextStep() {
    stage::Node* t = stepFade();
    if (!t || !st()) {
        showNextStep();
        return;
    }
    // A fade-out still running from the step before would otherwise pull the opacity down again
    // and hide the overlay at its end.
    st()->killTweens(t);
    t->setAlpha(0);
    t->setVisible(true);
    after(1.0, [this] {
        if (stage::Node* t = stepFade())
            st()->tween(this, t, stage::Prop::Alpha, 1, stage::Duration::seconds(fadeSeconds)).onComplete([this] { showNextStep(); });
    });
}

void CareToolEngine::showNextStep() {
    int next = currentFrame() + 1;
    // With skippedFrame 5, the step on frame 4 goes straight to frame 6.
    if (s_.skippedFrame > 0 && next == s_.skippedFrame) ++next;
    gotoAndStop(next);
    // The set-up happens under the opaque overlay, so the reset of the items is not seen.
    initMove();
    stage::Node* t = stepFade();
    if (!t || !st()) return;
    st()->tween(this, t, stage::Prop::Alpha, 0, stage::Duration::seconds(fadeSeconds)).onComplete([this] { hideStepFade(); });
}

void CareToolEngine::hideStepFade() {
    if (auto* t = stepFade()) t->setVisible(false);
}

// Reached from initMove() when the frame has a child named done, which makes it the last step: the
// way on is goNext(), by the done button or by back.
void CareToolEngine::startDone() {
    // Nothing is left to skip once the work is done.
    if (auto* skip = getChildByName("skip")) skip->setVisible(false);
    if (auto* offer = getChildByName("skip_panel")) offer->setVisible(false);
    if (s_.horseSoundAtDone && st()) st()->delay(this, 0.5, [this] { playHorseSound(); });
    onTap(getChildByName("done"), this, &ActivityFrame::goNext);
    backFinishes();
    addDiamonds(1);
    wellDone();
    doneStepShown();
}

void CareToolEngine::playHorseSound() { playEffect("HorseSound"); }

void CareToolEngine::onRemovedFromStage() {
    // The tools let go first, before the frame puts the overlay and the system pointer back.
    for (auto& tool : tools_) tool->detach();
    ActivityFrame::onRemovedFromStage();
}

}  // namespace glimmer
