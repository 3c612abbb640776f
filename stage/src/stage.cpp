#include "stage/stage.h"

#include <algorithm>
#include <cmath>

#include "stage/log.h"
#include "tween_state.h"

namespace stage {

double Random::next() {
    // 53 random bits -> [0, 1), identical on every platform for a given seed.
    return double(eng_() >> 11) * (1.0 / 9007199254740992.0);
}

// Both ends are included: between(1, 6) with next() at 0.999 gives floor(5.994) + 1 = 6. Expects a
// <= b.
int Random::between(int a, int b) { return int(std::floor(next() * (b - a + 1))) + a; }

// --- timers --------------------------------------------------------------------------------------

void Timer::start() {
    // Starting a running timer changes nothing, so its due time is not pushed back. The count is
    // kept across stop and start; reset() is what clears it.
    if (!s_ || s_->running || !s_->stage) return;
    s_->running = true;
    s_->due = (s_->inTicks ? double(s_->stage->tickCount()) : s_->stage->now()) + s_->delay;
}
void Timer::stop() {
    if (s_) s_->running = false;
}
void Timer::reset() {
    if (!s_) return;
    s_->running = false;
    s_->count = 0;
}
bool Timer::running() const { return s_ && s_->running && s_->alive(); }
int Timer::currentCount() const { return s_ ? s_->count : 0; }
Timer& Timer::onTimer(std::function<void()> fn) {
    if (s_) s_->onTimer = std::move(fn);
    return *this;
}
Timer& Timer::onComplete(std::function<void()> fn) {
    if (s_) s_->onComplete = std::move(fn);
    return *this;
}

void Delayed::cancel() {
    if (s_) s_->cancelled = true;
}
bool Delayed::pending() const { return s_ && s_->running && s_->alive(); }

// --- stage -----------------------------------------------------------------------------------

Stage::Stage(StageConfig cfg) : cfg_(cfg), root_(std::make_shared<Node>()), random_(cfg.seed) {
    // tick() divides by fps, so it must be positive.
    if (cfg_.fps <= 0) cfg_.fps = 30;
    root_->setName("");
    root_->setStage(this);
}

Stage::~Stage() {
    // Tweens and timers go first, so the stage lets go of their callbacks, and of what those
    // captured, while the tree still exists.
    tweens_.clear();
    timers_.clear();
    // Take the tree down from the leaves; nodes must not call back into a half-dead stage.
    root_->removeAllListeners();
    root_.reset();
    releaseRemoved();
}

void Stage::releaseRemoved() {
    // Freeing a controller may take more nodes off the tree; they go in the next round.
    while (!removed_.empty()) {
        std::vector<NodePtr> batch;
        // Swapping leaves removed_ empty and free to grow while the batch is destroyed; clearing
        // it in place would let destructors append to a vector being cleared. The raised holds_
        // marks that nodes are being freed.
        batch.swap(removed_);
        ++holds_;
        batch.clear();
        --holds_;
    }
}


void Stage::tick() {
    ++ticks_;
    flushInput();
    now_ = double(ticks_) / cfg_.fps;
    std::erase_if(beforeTime_, [](const BeforeTime& b) { return b.owner.expired(); });
    for (std::size_t i = 0, n = beforeTime_.size(); i < n; ++i) {
        if (beforeTime_[i].owner.expired()) continue;
        Hold hold(this);
        auto fn = beforeTime_[i].fn;
        fn();
    }
    advanceTimers();
    advanceTweens();
    runEnterFrames();
    advanceClips();
}

// --- input -------------------------------------------------------------------------------------

void Stage::pointerDown(double x, double y) { input_.push_back({QueuedInput::Down, {x, y}}); }
void Stage::pointerMove(double x, double y) { input_.push_back({QueuedInput::Move, {x, y}}); }
void Stage::pointerUp(double x, double y) { input_.push_back({QueuedInput::Up, {x, y}}); }
void Stage::pointerWheel(double x, double y, double notches) {
    QueuedInput in{QueuedInput::Wheel, {x, y}};
    in.notches = notches;
    input_.push_back(in);
}
void Stage::key(KeyCode k, int raw) {
    QueuedInput in{QueuedInput::Key, {}};
    in.key = k;
    in.raw = raw;
    input_.push_back(in);
}
void Stage::lifecycle(bool active) {
    QueuedInput in{QueuedInput::Life, {}};
    in.active = active;
    input_.push_back(in);
}

void Stage::flushInput() {
    while (!input_.empty()) {
        // Copied and popped before dispatch, because a handler may queue more input; that input is
        // handled in this same loop.
        QueuedInput in = input_.front();
        input_.pop_front();
        dispatchInput(in);
    }
}

namespace {
bool ownHit(const Node& n, Point stagePt) {
    return n.hitContent(n.globalToLocal(stagePt));
}
// Tests a whole subtree as one solid target for a parent that takes input on behalf of its
// children, so the children's own mouse settings are not asked.
bool anyHit(const Node& n, Point p) {
    if (!n.visible() || n.isMask()) return false;
    if (ownHit(n, p)) return true;
    for (auto it = n.children().rbegin(); it != n.children().rend(); ++it)
        if (anyHit(**it, p)) return true;
    return false;
}
// The mask is the union of its root's content and that of its descendants. Without a mask every
// point is inside.
bool insideMask(const Node& n, Point p) {
    const Node* m = n.mask();
    if (!m) return true;
    std::vector<const Node*> stack{m};
    while (!stack.empty()) {
        const Node* k = stack.back();
        stack.pop_back();
        if (ownHit(*k, p)) return true;
        for (auto& c : k->children()) stack.push_back(c.get());
    }
    return false;
}
// Opacity plays no part: a node faded to 0 is still there for the pointer (a transparent hit zone
// or drop zone must be found), and its content counts as drawn opaque. Only hiding it or turning
// its mouse input off lets taps through.
Node* pick(Node& n, Point p) {
    if (!n.visible() || n.isMask()) return nullptr;
    // Shrunk to nothing (a button scaled away) it covers no point: its matrix has no inverse, and
    // the point brought back through it would land anywhere.
    if (n.scaleX() == 0 || n.scaleY() == 0) return nullptr;
    if (!insideMask(n, p)) return nullptr;
    // With mouseChildren off, the node answers for its whole subtree; if its own mouse input is
    // off too, the subtree lets the point through.
    if (!n.mouseChildren()) return n.mouseEnabled() && anyHit(n, p) ? &n : nullptr;
    for (int i = n.numChildren() - 1; i >= 0; --i)
        if (Node* r = pick(*n.childAt(i), p)) return r;
    // Switching off mouseEnabled alone removes just this node's content; its children were already
    // tried above.
    if (n.mouseEnabled() && ownHit(n, p)) return &n;
    return nullptr;
}
Node* commonAncestor(Node* a, Node* b) {
    for (Node* n = a; n; n = n->parent())
        if (n->contains(b)) return n;
    return nullptr;
}
}  // namespace

Node* Stage::hitTest(Point p) const {
    // Nothing outside the stage can be touched, even if a node reaches out there.
    if (p.x < 0 || p.y < 0 || p.x >= cfg_.width || p.y >= cfg_.height) return root_.get();
    Node* r = nullptr;
    for (int i = root_->numChildren() - 1; i >= 0 && !r; --i) r = pick(*root_->childAt(i), p);
    return r ? r : root_.get();
}

bool Stage::handCursor() const {
    for (Node* n = overTarget_.get(); n; n = n->parent())
        if (n->buttonMode()) return true;
    return false;
}

void Stage::holdPresses(double seconds, Point near, double radius) {
    // Input is dispatched at the start of a tick: the presses of the ticks [now, until) are held.
    auto n = static_cast<unsigned long long>(std::max(0.0, std::ceil(seconds * cfg_.fps - 1e-9)));
    holdUntilTick_ = ticks_ + n;
    holdNear_ = near;
    holdRadius_ = radius;
}

bool Stage::pressHeldAt(Point p) const {
    if (!pressesHeld()) return false;
    double dx = p.x - holdNear_.x, dy = p.y - holdNear_.y;
    return dx * dx + dy * dy <= holdRadius_ * holdRadius_;
}

void Stage::pointerEvent(Ev type, Point p) {
    // A held press touches nothing: the stage's own listeners see it, as over empty stage.
    Node* target = pressHeld_ ? root_.get() : hitTest(p);
    if (type == Ev::Down) {
        pressTarget_ = target->ref();
        lastDown_ = target->ref();
    }
    NodePtr keepTarget = target->self();
    Event e;
    e.type = type;
    e.stagePos = p;
    e.bubbles = true;
    e.target = target;
    target->dispatch(e);
    // Stage listeners see every pointer event, even one whose chain stopped early.
    if (e.stopped && root_) {
        Event s = e;
        s.stopped = false;
        s.bubbles = false;
        root_->dispatch(s);
    }
    if (type == Ev::Up) {
        Node* press = pressTarget_.get();
        pressTarget_.reset();
        if (pressHeld_) press = nullptr;  // a held press taps nothing
        if (press && keepTarget->onStage() && press->onStage()) {
            Node* under = keepTarget.get();
            // What the Up's own listeners changed counts too: a button that shrank while pressed
            // is back to its size, and a release over it (where it stood before the press) taps it.
            if (!press->contains(under))
                if (Node* now = hitTest(p); press->contains(now)) under = now;
            Node* c = commonAncestor(press, under);
            if (c && (c != root_.get() || press == root_.get())) {
                Event ce;
                ce.type = Ev::Click;
                ce.stagePos = p;
                ce.bubbles = true;
                ce.target = c;
                c->dispatch(ce);
            }
        }
    }
}

void Stage::updateOver(Point p) {
    Node* now = hitTest(p);
    Node* before = overTarget_.get();
    if (now == before) return;
    // Stored before the listeners run, so handCursor() and nested calls see the new target. Out is
    // sent before Over, and is skipped if the old node is gone.
    overTarget_ = now->ref();
    if (before) {
        Event e;
        e.type = Ev::Out;
        e.stagePos = p;
        e.bubbles = true;
        before->dispatch(e);
    }
    Event e;
    e.type = Ev::Over;
    e.stagePos = p;
    e.bubbles = true;
    now->dispatch(e);
}

void Stage::updateDrag() {
    Node* n = drag_.node.get();
    if (!n) return;
    // Position, offset and bounds are in the parent's space, so dragging also works inside a moved
    // or scaled parent.
    Point local = n->parent() ? n->parent()->globalToLocal(pointer_) : pointer_;
    double x = drag_.lockCenter ? local.x : local.x - drag_.offset.x;
    double y = drag_.lockCenter ? local.y : local.y - drag_.offset.y;
    if (drag_.bounds) {
        Rect b = *drag_.bounds;
        // A negative width or height is turned around, since std::clamp needs low <= high: x = 100
        // with w = -100 gives 0 to 100.
        double x0 = std::min(b.x, b.x + b.w), x1 = std::max(b.x, b.x + b.w);
        double y0 = std::min(b.y, b.y + b.h), y1 = std::max(b.y, b.y + b.h);
        x = std::clamp(x, x0, x1);
        y = std::clamp(y, y0, y1);
    }
    n->setPos(x, y);
}

// Starts dragging n in place of whatever was dragged before. The offset remembers where the node
// was grabbed: with the pointer at 50 and the node at 40 it is 10, and a move to 70 puts the node
// at 60. With lockCenter the node jumps to the pointer at once; otherwise it waits for the next
// move.
void Stage::beginDrag(Node* n, bool lockCenter, std::optional<Rect> bounds) {
    drag_.node = n->ref();
    drag_.lockCenter = lockCenter;
    drag_.bounds = bounds;
    Point local = n->parent() ? n->parent()->globalToLocal(pointer_) : pointer_;
    drag_.offset = {local.x - n->x(), local.y - n->y()};
    if (lockCenter) updateDrag();
}

void Stage::endDrag(Node* n) {
    // A null node ends whichever drag is running; a node that is not being dragged leaves it
    // alone.
    if (!n || drag_.node.get() == n) drag_.node.reset();
}

void Stage::dispatchInput(const QueuedInput& in) {
    Hold hold(this);
    if (in.kind != QueuedInput::Life) lastInputTick_ = ticks_;
    switch (in.kind) {
        case QueuedInput::Down:
            pointer_ = in.p;
            pointerDown_ = true;
            pressHeld_ = pressHeldAt(in.p);
            lastTouch_ = in.p;
            lastTouchTick_ = ticks_;
            updateOver(in.p);
            pointerEvent(Ev::Down, in.p);
            break;
        case QueuedInput::Move:
            pointer_ = in.p;
            updateDrag();
            pointerEvent(Ev::Move, in.p);
            updateOver(in.p);
            break;
        case QueuedInput::Up:
            pointer_ = in.p;
            pointerDown_ = false;
            pointerEvent(Ev::Up, in.p);
            pressHeld_ = false;
            lastTouch_ = in.p;
            lastTouchTick_ = ticks_;
            break;
        case QueuedInput::Wheel: {
            Node* target = hitTest(in.p);
            NodePtr keep = target->self();
            Event e;
            e.type = Ev::Wheel;
            e.stagePos = in.p;
            e.value = in.notches;
            e.bubbles = true;
            e.target = target;
            target->dispatch(e);
            break;
        }
        case QueuedInput::Key: {
            Event e;
            e.type = Ev::Key;
            e.key = in.key;
            e.keyValue = in.raw;
            root_->dispatch(e);
            break;
        }
        case QueuedInput::Life: {
            Event e;
            e.type = in.active ? Ev::Activate : Ev::Deactivate;
            root_->dispatch(e);
            break;
        }
    }
}

// --- tweens ------------------------------------------------------------------------------------

Tween Stage::startTween(std::shared_ptr<TweenState> s) {
    for (auto& t : tweens_)
        if (!t->stopped && !t->done && t->sameTarget(*s)) t->stopped = true;  // replaced: no completion
    tweens_.push_back(s);
    return Tween(std::move(s));
}

Tween Stage::tween(Object* owner, Node* n, Prop p, double to, Duration d, Ease e) {
    if (!n) return {};
    return tweenFromTo(owner, n, p, readProp(*n, p), to, d, e);
}

Tween Stage::tweenFromTo(Object* owner, Node* n, Prop p, double from, double to, Duration d, Ease e) {
    if (!n || p == Prop::Custom) return {};
    auto s = std::make_shared<TweenState>();
    s->stage = this;
    s->node = n->ref();
    if (owner) {
        s->owner = owner->aliveToken();
        s->ownerTracked = true;
        s->ownerObject = owner;
    }
    s->prop = p;
    s->from = from;
    s->to = to;
    s->value = from;
    s->duration = d.value;
    s->ticks = d.ticks;
    s->easing = e;
    return startTween(std::move(s));
}

Tween Stage::tweenValue(Object* owner, const std::string& key, double from, double to, Duration d, Ease e,
                        std::function<void(double)> onUpdate) {
    if (!owner) return {};
    auto s = std::make_shared<TweenState>();
    s->stage = this;
    s->owner = owner->aliveToken();
    s->ownerTracked = true;
    s->ownerObject = owner;
    s->ownerKey = owner;
    s->prop = Prop::Custom;
    s->key = key;
    s->from = from;
    s->to = to;
    s->value = from;
    s->duration = d.value;
    s->ticks = d.ticks;
    s->easing = e;
    s->onUpdate = std::move(onUpdate);
    return startTween(std::move(s));
}

void Stage::killTweens(Node* n) {
    for (auto& t : tweens_)
        if (t->prop != Prop::Custom && t->node.get() == n) t->stopped = true;
}

void Stage::killTween(Node* n, Prop p) {
    for (auto& t : tweens_)
        if (t->prop == p && t->node.get() == n) t->stopped = true;
}

int Stage::activeTweens() const {
    int k = 0;
    for (auto& t : tweens_)
        if (!t->stopped && !t->done && t->ownerAlive()) ++k;
    return k;
}

namespace {
/// The owner's node is held (or one of its ancestors); an owner that is no node is never held.
bool ownerHeld(const Object* owner, const std::weak_ptr<void>& token) {
    if (!owner || token.expired()) return false;
    auto* n = dynamic_cast<const Node*>(owner);
    return n && n->heldInTree();
}
}  // namespace

void Stage::advanceTweens() {
    // Tweens started during this pass begin on the next tick.
    std::size_t n = tweens_.size();
    double dt = tickSeconds();
    bool holds = Node::anyHeld();
    for (std::size_t i = 0; i < n; ++i) {
        auto t = tweens_[i];
        if (holds && !t->stopped && !t->done) {
            Node* node = t->node.get();
            if ((node && node->heldInTree()) || (t->ownerTracked && ownerHeld(t->ownerObject, t->owner))) continue;
        }
        Hold hold(this);
        t->step(dt);
    }
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& t) { return t->stopped || t->done; });
}

// --- delayed calls and timers -----------------------------------------------------------------

void Stage::beforeTime(Object* owner, std::function<void()> fn) {
    if (owner && fn) beforeTime_.push_back({owner->aliveToken(), std::move(fn)});
}

Delayed Stage::delay(Object* owner, double seconds, std::function<void()> fn) {
    auto s = std::make_shared<TimerState>();
    s->stage = this;
    if (owner) {
        s->owner = owner->aliveToken();
        s->tracked = true;
        s->ownerObject = owner;
    }
    s->oneShot = true;
    s->delay = seconds;
    s->repeat = 1;
    s->onTimer = std::move(fn);
    s->running = true;
    s->due = now_ + seconds;
    timers_.push_back(s);
    return Delayed(s);
}

Delayed Stage::delayTicks(Object* owner, int ticks, std::function<void()> fn) {
    auto s = std::make_shared<TimerState>();
    s->stage = this;
    if (owner) {
        s->owner = owner->aliveToken();
        s->tracked = true;
        s->ownerObject = owner;
    }
    s->oneShot = true;
    s->inTicks = true;
    s->delay = ticks;
    s->repeat = 1;
    s->onTimer = std::move(fn);
    s->running = true;
    s->due = double(ticks_) + ticks;
    timers_.push_back(s);
    return Delayed(s);
}

Timer Stage::timer(Object* owner, double delayMs, int repeat) {
    auto s = std::make_shared<TimerState>();
    s->stage = this;
    if (owner) {
        s->owner = owner->aliveToken();
        s->tracked = true;
        s->ownerObject = owner;
    }
    s->delay = delayMs / 1000.0;
    s->repeat = repeat;
    timers_.push_back(s);
    return Timer(s);
}

void Stage::advanceTimers() {
    constexpr double eps = 1e-9;
    std::size_t n = timers_.size();
    bool holds = Node::anyHeld();
    for (std::size_t i = 0; i < n; ++i) {
        auto t = timers_[i];
        if (!t->running || !t->alive()) continue;
        if (holds && t->tracked && ownerHeld(t->ownerObject, t->owner)) {
            t->due += t->inTicks ? 1.0 : tickSeconds();  // what is left of it waits
            continue;
        }
        double clock = t->inTicks ? double(ticks_) : now_;
        if (t->due > clock + eps) continue;
        ++t->count;
        t->due += std::max(t->delay, t->inTicks ? 1.0 : tickSeconds() * 0.5);
        bool last = t->repeat > 0 && t->count >= t->repeat;
        if (last) t->running = false;
        Hold hold(this);
        if (t->onTimer) {
            auto fn = t->onTimer;
            fn();
        }
        if (last && !t->oneShot && t->alive() && t->onComplete) {
            auto fn = t->onComplete;
            fn();
        }
        if (t->oneShot) t->cancelled = true;
    }
    // Timers stay registered while their handle may start them again; delayed calls go when done.
    std::erase_if(timers_, [](const std::shared_ptr<TimerState>& t) {
        return t->cancelled || (t->tracked && t->owner.expired()) || (!t->running && t.use_count() == 1);
    });
}

// --- per-frame work ----------------------------------------------------------------------------

namespace {
void collect(Node& n, std::vector<Ref<Node>>& out, bool (*want)(Node&), bool held = false) {
    // A held subtree's time stands still, but for what in it has time of its own.
    held = (held && !n.ownTime()) || n.held();
    if (!held && want(n)) out.push_back(n.ref());
    for (auto& c : n.children()) collect(*c, out, want, held);
}

bool listensToFrames(Node& n) { return n.hasListener(Ev::EnterFrame); }
bool playingClip(Node& n) { return n.kind() == Kind::Clip && static_cast<Clip&>(n).isPlaying(); }
}  // namespace

// What a walk of the whole tree would find now. The tree is walked again only after a change
// that can add to what it finds (see Node::timeVersion); otherwise the last walk's nodes, in its
// order, that still want their turn are the same list.
void Stage::walkFor(TimeWalk& w, bool (*want)(Node&), std::vector<Ref<Node>>& out) {
    if (w.version != Node::timeVersion() || !w.walked) {
        w.found.clear();
        collect(*root_, w.found, want);
        w.version = Node::timeVersion();
        w.walked = true;
        out = w.found;
        return;
    }
    out.clear();
    for (auto& r : w.found)
        if (Node* n = r.get(); n && want(*n)) out.push_back(r);
}

void Stage::runEnterFrames() {
    std::vector<Ref<Node>> list;
    walkFor(frameWalk_, listensToFrames, list);
    for (auto& r : list) {
        NodePtr n = r.lock();
        if (!n || !n->onStage()) continue;
        Event e;
        e.type = Ev::EnterFrame;
        e.target = n.get();
        n->dispatch(e);
    }
}

void Stage::advanceClips() {
    std::vector<Ref<Node>> list;
    walkFor(clipWalk_, playingClip, list);
    for (auto& r : list) {
        NodePtr n = r.lock();
        if (!n || !n->onStage()) continue;
        auto& c = static_cast<Clip&>(*n);
        if (c.bornTick() == ticks_) continue;  // made during this tick: shows its first frame first
        Hold hold(this);
        c.advance();
    }
}

void Stage::setQuality(Quality q) {
    quality_ = q;
    dirty_ = true;
}

// Reads and clears the flag in one go, so a change is reported to one caller, once.
bool Stage::takeDirty() {
    bool d = dirty_;
    dirty_ = false;
    return d;
}


}  // namespace stage
