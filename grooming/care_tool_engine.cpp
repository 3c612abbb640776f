#include "grooming/care_tool_engine.h"

#include <cmath>

#include "core/shell.h"
#include "core/services.h"
#include "grooming/paint_tool.h"

namespace glimmer {

namespace {
constexpr double kTopBand = 175;       // tools and the cursor hide above this line
constexpr double kPickUp = 50;         // a drag item within this distance attaches to the tool
constexpr double kDrop = 30;           // a free target within this distance takes the item
constexpr double kReturnSeconds = 0.3;
constexpr double kClickFallSeconds = 0.5;
constexpr double kRevealedAt = 0.9;

bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

double distance(const stage::Node& a, const stage::Node& b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }
}  // namespace

CareToolEngine::CareToolEngine(CareSettings s)
    : ActivityFrame(s.skipCode), delayNr(s.delayNr), alphaAddVal(s.alphaAddVal), s_(std::move(s)),
      paint_(std::make_unique<PaintTool>(*this)) {}

CareToolEngine::~CareToolEngine() = default;

stage::Node* CareToolEngine::pointerSurface() {
    if (s_.paint.strokeOnScreen && st()) return &st()->root();
    return this;
}

stage::Node* CareToolEngine::tranz() const { return shell::overlay(); }

RewardCounters::Variant CareToolEngine::rewardVariant() {
    RewardCounters::Variant v;
    v.afterCoinsDelay = 2;
    v.afterCoins = [this] { startTranzAfterTime(); };
    return v;
}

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

void CareToolEngine::initMove() {
    moveIteration = 0;
    currentIteration = 0;
    canSelectTool = true;
    clickUsed_ = false;
    const int step = currentFrame();
    const std::string n = std::to_string(step);
    // The set-up may add and move children (the paint layer): walk a snapshot.
    std::vector<stage::NodePtr> kids = children();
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
            currentTool = clip->ref<stage::Clip>();
            stepOfTool_ = step;
            clip->gotoAndStop(1);
            originalToolPoint = {clip->x(), clip->y()};
            clip->on(stage::Ev::Down, this, &CareToolEngine::startDragTool);
            pointerSurface()->on(stage::Ev::Up, this, &CareToolEngine::stopDragTool);
            currentMoveNr = 1;
        }
        if (name == "drawTool_" + n && uses(StepKind::Paint)) {
            currentTool = clip->ref<stage::Clip>();
            stepOfTool_ = step;
            originalToolPoint = {clip->x(), clip->y()};
            clip->gotoAndStop(1);
            paint_->setUpDrawAction(step, clip);
        }
        if (name == "alphaTool_" + n && uses(StepKind::Rub)) {
            currentTool = clip->ref<stage::Clip>();
            stepOfTool_ = step;
            clip->gotoAndStop(1);
            originalToolPoint = {clip->x(), clip->y()};
            clip->on(stage::Ev::Down, this, &CareToolEngine::startDragAlphaTool);
            pointerSurface()->on(stage::Ev::Up, this, &CareToolEngine::stopDragAlphaTool);
            totalIteration = reveals;
        }
        if (name == "clickTool_" + n && uses(StepKind::Click)) {
            currentTool = clip->ref<stage::Clip>();
            stepOfTool_ = step;
            clip->gotoAndStop(1);
            onTap(clip, this, &CareToolEngine::startClickTool);
        }
    }
}

void CareToolEngine::checkTool() {
    stage::Clip* t = currentTool.get();
    if (!t) return;
    t->setVisible(t->y() >= kTopBand);
    if (auto* c = getChildByName("cursor")) c->setVisible(c->y() >= kTopBand);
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
    pointerSurface()->on(stage::Ev::Move, this, &CareToolEngine::moveCursor);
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

void CareToolEngine::setDefaultMouse() {
    if (st()) st()->setSystemPointerHidden(false);
    if (auto* c = dynamic_cast<stage::Clip*>(getChildByName("cursor"))) {
        c->setVisible(false);
        c->gotoAndStop(1);
        c->setPos(0, 0);
    }
    pointerSurface()->off(stage::Ev::Move, this, &CareToolEngine::moveCursor);
    following_ = false;
    setHeldPropsShown(true);
}

// --- click -----------------------------------------------------------------------------------------

void CareToolEngine::startClickTool() {
    stage::Clip* t = currentTool.get();
    if (clickUsed_ || !t || !st()) return;
    clickUsed_ = true;
    t->off(stage::Ev::Click, this, &CareToolEngine::startClickTool);
    showHint(false);
    std::weak_ptr<void> alive = aliveToken();
    st()->tween(this, t, stage::Prop::Y, t->y() + 1000, stage::Duration::seconds(kClickFallSeconds))
        .onComplete([this, alive] {
            if (!alive.expired()) finishClick();
        });
}

void CareToolEngine::finishClick() { completeStep(); }

// --- drag ------------------------------------------------------------------------------------------

void CareToolEngine::startDragTool() {
    stage::Clip* t = currentTool.get();
    if (!canSelectTool || !t) return;
    if (st()) {
        st()->killTweens(t);
        // An item still flying home stays attached and follows again.
        if (auto* m = selectedMove.get()) st()->killTweens(m);
    }
    showHint(false);
    setCustomMouse();
    canSelectTool = false;
    on(stage::Ev::EnterFrame, this, &CareToolEngine::checkDistance);
}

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
            }
        }
        return;
    }
    for (int i = 1; i <= moveIteration; ++i) {
        auto* target = dynamic_cast<stage::Clip*>(getChildByName("drop_" + g + std::to_string(i)));
        if (!target || !target->visible() || target->currentFrame() != 1) continue;
        if (distance(*t, *target) >= kDrop) continue;
        stage::Node* item = selectedMove.get();
        item->setVisible(false);
        item->setY(1500);
        selectedMove.reset();
        target->gotoAndStop(2);
        ++currentIteration;
        break;
    }
    if (currentIteration < moveIteration) return;
    off(stage::Ev::EnterFrame, this, &CareToolEngine::checkDistance);
    pointerSurface()->off(stage::Ev::Up, this, &CareToolEngine::stopDragTool);
    t->off(stage::Ev::Down, this, &CareToolEngine::startDragTool);
    ++currentMoveNr;
    t->setVisible(false);
    currentTool.reset();
    setDefaultMouse();
    completeStep();
}

void CareToolEngine::stopDragTool() {
    if (canSelectTool) return;
    stage::Clip* t = currentTool.get();
    showHint(true);
    setDefaultMouse();
    off(stage::Ev::EnterFrame, this, &CareToolEngine::checkDistance);
    canSelectTool = true;
    if (!st()) return;
    if (t) {
        std::weak_ptr<void> alive = aliveToken();
        st()->tween(this, t, stage::Prop::X, originalToolPoint.x, stage::Duration::seconds(kReturnSeconds))
            .onComplete([this, alive] {
                if (!alive.expired()) backListeners();
            });
        st()->tween(this, t, stage::Prop::Y, originalToolPoint.y, stage::Duration::seconds(kReturnSeconds));
    }
    if (auto* m = selectedMove.get()) {
        st()->tween(this, m, stage::Prop::X, originalMovePoint.x, stage::Duration::seconds(kReturnSeconds));
        st()->tween(this, m, stage::Prop::Y, originalMovePoint.y, stage::Duration::seconds(kReturnSeconds));
    }
}

void CareToolEngine::backListeners() { selectedMove.reset(); }

// --- rub -------------------------------------------------------------------------------------------

void CareToolEngine::startDragAlphaTool() {
    stage::Clip* t = currentTool.get();
    if (!canSelectTool || !t) return;
    if (st()) st()->killTweens(t);
    showHint(false);
    setCustomMouse();
    t->setMouseEnabled(false);
    canSelectTool = false;
    itemListening_.assign(std::size_t(moveIteration) + 1, false);
    for (int i = 1; i <= moveIteration; ++i)
        if (auto* item = getChildByName("showItem_" + std::to_string(i)); item && item->alpha() < 1)
            itemListening_[std::size_t(i)] = true;
    rubbing_ = true;
    pointerSurface()->on(stage::Ev::Move, this, &CareToolEngine::pointerMoved);
}

void CareToolEngine::pointerMoved(stage::Event& e) {
    if (!rubbing_) return;
    for (int i = 1; i < int(itemListening_.size()) && rubbing_; ++i) {
        if (!itemListening_[std::size_t(i)]) continue;
        auto* item = getChildByName("showItem_" + std::to_string(i));
        if (item && item->hitTestPoint(e.stagePos, true)) changeAlpha(i);
    }
}

void CareToolEngine::changeAlpha(int i) {
    stage::Clip* t = currentTool.get();
    auto* item = getChildByName("showItem_" + std::to_string(i));
    if (!t || !item) return;
    t->gotoAndStop(std::min(2, t->totalFrames()));
    auto* hide = getChildByName("hideItem_" + std::to_string(i));
    item->setAlpha(item->alpha() + alphaAddVal);
    if (hide) hide->setAlpha(hide->alpha() - alphaAddVal);
    // Sums of small steps land a hair below the threshold they mean to reach.
    if (item->alpha() < kRevealedAt - 1e-9) return;
    item->setAlpha(1);
    if (hide) hide->setAlpha(0);
    if (i < int(itemListening_.size())) itemListening_[std::size_t(i)] = false;
    if (--totalIteration > 0) return;
    rubbing_ = false;
    pointerSurface()->off(stage::Ev::Move, this, &CareToolEngine::pointerMoved);
    t->off(stage::Ev::Down, this, &CareToolEngine::startDragAlphaTool);
    pointerSurface()->off(stage::Ev::Up, this, &CareToolEngine::stopDragAlphaTool);
    t->setVisible(false);
    t->setMouseEnabled(true);
    currentTool.reset();
    setDefaultMouse();
    completeStep();
}

void CareToolEngine::stopDragAlphaTool() {
    if (canSelectTool) return;
    stage::Clip* t = currentTool.get();
    showHint(true);
    setDefaultMouse();
    canSelectTool = true;
    rubbing_ = false;
    itemListening_.assign(itemListening_.size(), false);
    pointerSurface()->off(stage::Ev::Move, this, &CareToolEngine::pointerMoved);
    if (!t) return;
    t->setMouseEnabled(true);
    if (st()) {
        st()->tween(this, t, stage::Prop::X, originalToolPoint.x, stage::Duration::seconds(kReturnSeconds));
        st()->tween(this, t, stage::Prop::Y, originalToolPoint.y, stage::Duration::seconds(kReturnSeconds));
    }
}

// --- rewards and the transition ------------------------------------------------------------------

void CareToolEngine::completeStep() {
    ++completed_;
    addMoney(10);
}

void CareToolEngine::addMoney(int n) { rewards().addMoney(n); }
void CareToolEngine::addDiamonds(int n) { rewards().addDiamonds(n); }
void CareToolEngine::showScore() { rewards().showScore(); }

void CareToolEngine::startTranzAfterTime() { startTranzAnim(); }

void CareToolEngine::startTranzAnim() {
    stage::Node* t = tranz();
    if (!t || !st()) {
        nextFr();
        return;
    }
    st()->killTweens(t);
    t->setAlpha(0);
    t->setVisible(true);
    std::weak_ptr<void> alive = aliveToken();
    st()->delay(this, 1.0, [this, alive] {
        stage::Node* t = tranz();
        if (alive.expired() || !t) return;
        st()->tween(this, t, stage::Prop::Alpha, 1, stage::Duration::seconds(delayNr)).onComplete([this, alive] {
            if (!alive.expired()) nextFr();
        });
    });
}

void CareToolEngine::nextFr() {
    int next = currentFrame() + 1;
    if (s_.skippedFrame > 0 && next == s_.skippedFrame) ++next;
    gotoAndStop(next);
    initMove();
    stage::Node* t = tranz();
    if (!t || !st()) return;
    std::weak_ptr<void> alive = aliveToken();
    st()->tween(this, t, stage::Prop::Alpha, 0, stage::Duration::seconds(delayNr)).onComplete([this, alive] {
        if (!alive.expired()) tranzInv();
    });
}

void CareToolEngine::tranzInv() {
    if (auto* t = tranz()) t->setVisible(false);
}

void CareToolEngine::startDone() {
    if (s_.horseSoundAtDone && st()) st()->delay(this, 0.5, [this] { playHorseSound(); });
    onTap(getChildByName("done"), this, &ActivityFrame::goNext);
    addDiamonds(1);
}

void CareToolEngine::playHorseSound() { playEffect("HorseSound"); }

void CareToolEngine::onRemovedFromStage() {
    paint_->detach();
    ActivityFrame::onRemovedFromStage();
}

}  // namespace glimmer
