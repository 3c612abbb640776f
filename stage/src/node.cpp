/*
 * Keeps the display tree and carries its transforms, bounds, hit tests and events. Parents own
 * their children through shared pointers, while children point back with a plain pointer that must
 * be cleared when the parent goes. Changes to what is shown end in markDirty(), which raises
 * versions up to the root and wakes the stage only for something drawn. Adding and removing settle
 * the links first and then send events over a collected list, since a handler may change the tree.
 * dispatch() walks a bubbling event up the parents and leaves each node's listeners to
 * dispatchLocal().
 */
#include "stage/node.h"

#include <algorithm>

#include "stage/clip.h"
#include "stage/stage.h"

namespace stage {

Node::Node() = default;

namespace {
int heldNodes = 0;  // nodes alive with their hold on
// One counter for all nodes, raised when a child is attached, removed or reordered, when a hold or
// own time is switched, and when an EnterFrame listener is added.
unsigned long long gTimeVersion = 0;
}  // namespace

unsigned long long Node::timeVersion() { return gTimeVersion; }
void Node::timeChanged() { ++gTimeVersion; }

void Node::setOwnTime(bool own) {
    if (own == ownTime_) return;
    ownTime_ = own;
    timeChanged();
}

Node::~Node() {
    // Gives back this node's share of heldNodes; otherwise anyHeld() would stay true for good.
    if (held_) --heldNodes;
    // Children can outlive this node through other shared pointers, and their parent_ would then
    // dangle.
    for (auto& c : children_) c->parent_ = nullptr;
    if (Node* m = mask_.get()) m->maskUser_ = false;
}

void Node::setHeld(bool h) {
    // Keeps heldNodes balanced: holding a node twice counts once, so one release is enough.
    if (h == held_) return;
    held_ = h;
    heldNodes += h ? 1 : -1;
    timeChanged();
}

bool Node::heldInTree() const {
    for (const Node* n = this; n; n = n->parent_) {
        // The hold is tested before ownTime_, so a node with its own time still obeys its own hold
        // but not one set on an ancestor.
        if (n->held_) return true;
        if (n->ownTime_) return false;
    }
    return false;
}

bool Node::anyHeld() { return heldNodes > 0; }

void Node::setStage(Stage* s) {
    if (stage_ == s) return;
    stage_ = s;
    for (auto& c : children_) c->setStage(s);
}

bool Node::onStage() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // A set stage_ proves nothing by itself, because removeChildAt() leaves it in place. Only a
    // chain of parents ending at the stage's own root counts.
    return n->stage_ && n == &n->stage_->root();
}

Node* Node::childAt(int i) const {
    if (i < 0 || i >= int(children_.size())) return nullptr;
    return children_[i].get();
}

Node* Node::addChild(NodePtr child) { return addChildAt(std::move(child), int(children_.size())); }

Node* Node::addChildAt(NodePtr child, int i) {
    // Taking in an ancestor would close a loop, and every walk up parent_ would then run forever.
    if (!child || child.get() == this || child->contains(this)) return nullptr;
    Node* c = child.get();
    // Already a child here: it only changes place, and neither Removed nor Added is sent.
    if (c->parent_ == this) {
        setChildIndex(c, i);
        return c;
    }
    if (c->parent_) c->parent_->removeChild(c);
    // Clamped after the removal above, whose Removed handlers may have changed this list. An index
    // of -1 becomes 0, and one past the end appends.
    i = std::clamp(i, 0, int(children_.size()));
    children_.insert(children_.begin() + i, std::move(child));
    c->attachTo(this, i);
    return c;
}

void Node::attachTo(Node* parent, int) {
    parent_ = parent;
    timeChanged();
    markDirty();
    if (parent->stage_) {
        // A parent that has a stage but hangs outside its root passes the stage pointer down
        // without any Added events.
        bool added = parent->onStage();
        propagateStage(parent->stage_, added);
    }
}

void Node::propagateStage(Stage* s, bool added) {
    // Collect first: an Added handler may change the tree.
    std::vector<NodePtr> all;
    std::vector<Node*> stack{this};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->stage_ = s;
        all.push_back(n->shared_from_this());
        // Pushed in reverse so the first child is popped first: with children A and B, the order
        // is this node, A, A's descendants, then B.
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
    }
    if (!added) return;
    for (auto& n : all) {
        // An earlier handler may have taken this node off again. The list keeps it alive, but it
        // gets no Added.
        if (!n->onStage()) continue;
        Event e;
        e.type = Ev::Added;
        n->dispatchLocal(e);
        n->onAddedToStage();
    }
}

NodePtr Node::removeChild(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const NodePtr& p) { return p.get() == child; });
    if (it == children_.end()) return nullptr;
    return removeChildAt(int(it - children_.begin()));
}

NodePtr Node::removeChildAt(int i) {
    if (i < 0 || i >= int(children_.size())) return nullptr;
    NodePtr c = children_[i];
    // Must be read before parent_ is cleared, as onStage() finds the root through it.
    bool wasOnStage = c->onStage();
    if (Stage* s = stage_) s->endDrag(c.get());
    children_.erase(children_.begin() + i);
    c->parent_ = nullptr;
    if (c->timelineSlot_ >= 0) timelineChildLeft_ = true;
    timeChanged();
    // Marked on the old parent, since the child no longer has a way up to these ancestors.
    markDirty();
    // Code further up the stack may still be running in this subtree: it is freed later.
    if (Stage* s = stage_ ? stage_ : c->stage_) s->keepRemoved(c);
    if (wasOnStage) {
        std::vector<NodePtr> all;
        std::vector<Node*> stack{c.get()};
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            all.push_back(n->shared_from_this());
            // Pushed in order, so siblings get Removed last to first, each parent still before its
            // own children.
            for (auto& k : n->children_) stack.push_back(k.get());
        }
        for (auto& n : all) {
            Event e;
            e.type = Ev::Removed;
            n->dispatchLocal(e);
            n->onRemovedFromStage();
        }
    }
    return c;
}

// Reads the size again for each removal, because a Removed handler may itself take children out.
void Node::removeChildren() {
    while (!children_.empty()) removeChildAt(int(children_.size()) - 1);
}

NodePtr Node::removeFromParent() { return parent_ ? parent_->removeChild(this) : nullptr; }

int Node::childIndex(const Node* child) const {
    for (int i = 0; i < int(children_.size()); ++i)
        if (children_[i].get() == child) return i;
    return -1;
}

void Node::setChildIndex(Node* child, int i) {
    int cur = childIndex(child);
    if (cur < 0) return;
    i = std::clamp(i, 0, int(children_.size()) - 1);
    if (i == cur) return;
    // This copy keeps the child alive between the erase and the insert, when the list no longer
    // holds it.
    NodePtr c = children_[cur];
    children_.erase(children_.begin() + cur);
    // i is the final place, counted with the child already out: moving A to 2 in A, B, C leaves B,
    // C, and inserting at 2 gives B, C, A.
    children_.insert(children_.begin() + i, c);
    timeChanged();
    markDirty();
}

// A node contains itself; null is contained in nothing.
bool Node::contains(const Node* n) const {
    for (; n; n = n->parent_)
        if (n == this) return true;
    return false;
}

Node* Node::getChildByName(std::string_view n) const {
    for (auto& c : children_)
        if (c->name_ == n) return c.get();
    return nullptr;
}

Node* Node::findDescendant(std::string_view n) const {
    for (auto& c : children_) {
        if (c->name_ == n) return c.get();
        // Depth first: a match deep inside the first child wins over a second child that bears the
        // name directly.
        if (Node* d = c->findDescendant(n)) return d;
    }
    return nullptr;
}

void Node::setTransformField(double& field, double v) {
    // Set even when the value stays the same. applyTimelineTransform() writes the fields directly
    // and so leaves this flag alone.
    scriptMoved_ = true;
    if (field == v) return;
    field = v;
    markDirty();
}

void Node::setX(double v) { setTransformField(x_, v); }
void Node::setY(double v) { setTransformField(y_, v); }
void Node::setScaleX(double v) { setTransformField(sx_, v); }
void Node::setScaleY(double v) { setTransformField(sy_, v); }
namespace {
// Rotation kept in (-180, 180] like the editor does.
double normalRotation(double deg) {
    // fmod keeps the sign, so one turn either way is enough: 270 becomes -90, and -180 becomes
    // 180.
    double r = std::fmod(deg, 360.0);
    if (r > 180) r -= 360;
    if (r <= -180) r += 360;
    return r;
}
}  // namespace

void Node::setRotation(double deg) { setTransformField(rot_, normalRotation(deg)); }
void Node::setAlpha(double v) { setTransformField(alpha_, std::clamp(v, 0.0, 1.0)); }
void Node::setVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    markDirty();
    // Hidden now: what it drew is gone from the picture (markDirty saw it hidden already).
    if (!v && stage_ && (!parent_ || parent_->drawnInTree())) stage_->markDirty();
}

bool Node::drawnInTree() const {
    for (const Node* p = this; p; p = p->parent_) {
        if (p->isMask()) return true;  // a mask shapes what it masks, shown or not
        if (!p->visible_) return false;
    }
    return true;
}

void Node::applyTimelineTransform(const Transform& t) {
    // Every playing timeline sets its children's places each frame, hidden or not: one change
    // for all six fields, and none when the frame leaves them where they were.
    const double rot = normalRotation(t.rotation), alpha = std::clamp(t.alpha, 0.0, 1.0);
    // Compares the values as they would be stored: a frame asking for 270 degrees matches a kept
    // -90 and changes nothing.
    if (x_ == t.x && y_ == t.y && sx_ == t.scaleX && sy_ == t.scaleY && rot_ == rot && alpha_ == alpha) return;
    x_ = t.x;
    y_ = t.y;
    sx_ = t.scaleX;
    sy_ = t.scaleY;
    rot_ = rot;
    alpha_ = alpha;
    markDirty();
}

// Measured in the parent's space, so the node's own scale and rotation count.
double Node::width() const { return bounds(parent_).w; }
double Node::height() const { return bounds(parent_).h; }

void Node::setBlend(Blend b) {
    if (blend_ == b) return;
    blend_ = b;
    markDirty();
}

void Node::setMask(Node* m) {
    // The old mask is cleared before the new one is flagged, so setting the same node again leaves
    // it flagged.
    if (Node* old = mask_.get()) old->maskUser_ = false;
    mask_ = m ? m->ref() : Ref<Node>();
    if (m) m->maskUser_ = true;
    markDirty();
}

void Node::setCacheAsBitmap(bool v) {
    if (cacheAsBitmap_ == v) return;
    cacheAsBitmap_ = v;
    markDirty();
}

// The rightmost factor acts first: scale, then rotation, then translation. With x 10 and scaleX 2,
// unrotated, local x 3 lands at 16.
Matrix Node::localMatrix() const {
    Matrix m = Matrix::translate(x_, y_);
    if (rot_ != 0) m = m * Matrix::rotate(rot_);
    if (sx_ != 1 || sy_ != 1) m = m * Matrix::scale(sx_, sy_);
    return m;
}

Matrix Node::globalMatrix() const {
    Matrix m = localMatrix();
    for (const Node* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Point Node::localToGlobal(Point p) const { return globalMatrix().apply(p); }
Point Node::globalToLocal(Point p) const { return globalMatrix().inverted().apply(p); }

namespace {
Rect subtreeBounds(const Node& n, const Matrix& m) {
    Rect r = m.apply(n.contentBounds());
    for (auto& c : n.children()) {
        // Only descendants are tested: a hidden node asked for its own bounds still gets them.
        if (!c->visible() || c->isMask()) continue;
        r = r.united(subtreeBounds(*c, m * c->localMatrix()));
    }
    return r;
}
}  // namespace

Rect Node::bounds(const Node* space) const {
    // With no space given, the result is in global coordinates.
    Matrix toSpace = space ? space->globalMatrix().inverted() * globalMatrix() : globalMatrix();
    return subtreeBounds(*this, toSpace);
}

bool Node::hitContent(Point local) const { return contentBounds().contains(local); }

namespace {
bool shapeHit(const Node& n, Point stagePt) {
    // Unlike subtreeBounds(), this also tests the node asked about, so a hidden one is never hit
    // by shape, though its box can be.
    if (!n.visible() || n.isMask()) return false;
    if (n.hitContent(n.globalToLocal(stagePt))) return true;
    for (auto& c : n.children())
        if (shapeHit(*c, stagePt)) return true;
    return false;
}
}  // namespace

bool Node::hitTestPoint(Point stagePt, bool shape) const {
    if (!shape) return bounds(nullptr).contains(stagePt);
    return shapeHit(*this, stagePt);
}

bool Node::hitTestObject(const Node& other) const { return bounds(nullptr).intersects(other.bounds(nullptr)); }

void Node::startDrag(bool lockCenter, std::optional<Rect> b) {
    if (stage_) stage_->beginDrag(this, lockCenter, b);
}
void Node::stopDrag() {
    if (stage_) stage_->endDrag(this);
}

void Node::addListener(Ev type, std::string notice, ListenerId id, std::weak_ptr<void> owner,
                       std::function<void(Event&)> fn) {
    // A live listener with the same type, notice and id keeps its old function, and the new one is
    // dropped. A dead one does not block adding again.
    for (auto& l : listeners_)
        if (l->live() && l->type == type && l->notice == notice && l->id == id) return;
    auto l = std::make_shared<Listener>();
    l->type = type;
    l->notice = std::move(notice);
    l->id = id;
    // Read before owner is moved away. An empty weak_ptr counts as expired, so a listener given no
    // owner is not tracked.
    l->ownerTracked = !owner.expired();
    l->owner = std::move(owner);
    l->fn = std::move(fn);
    listeners_.push_back(std::move(l));
    if (type == Ev::EnterFrame) timeChanged();
}

void Node::removeListener(Ev type, std::string_view notice, ListenerId id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        auto& l = **it;
        if (l.type == type && l.notice == notice && l.id == id) {
            // Erasing alone would not stop a dispatch under way, whose snapshot still holds this
            // listener; the flag does.
            l.removed = true;
            listeners_.erase(it);
            return;
        }
    }
}

bool Node::hasListener(Ev type) const {
    for (auto& l : listeners_)
        if (l->type == type && l->live()) return true;
    return false;
}

int Node::listenerCount(Ev type, std::string_view notice) const {
    int n = 0;
    // An empty notice counts the listeners of every notice.
    for (auto& l : listeners_)
        if (l->type == type && l->live() && (notice.empty() || l->notice == notice)) ++n;
    return n;
}

void Node::removeAllListeners() {
    for (auto& l : listeners_) l->removed = true;
    listeners_.clear();
}

void Node::dispatchLocal(Event& e) {
    if (listeners_.empty()) return;
    // Snapshot: listeners added now wait for the next event; removed ones are skipped.
    auto snapshot = listeners_;
    Stage::Hold hold(stage_);
    // Listeners may drop the last outside reference to this node, yet listeners_ is used again
    // after the loop. shared_from_this() would throw where this gives null.
    NodePtr keep = weak_from_this().lock();  // null while still being constructed
    e.current = this;
    for (auto& l : snapshot) {
        if (!l->live() || l->type != e.type) continue;
        if (e.type == Ev::Notice && l->notice != e.name) continue;
        auto fn = l->fn;  // the listener may unwire itself
        fn(e);
    }
    // Also sweeps out listeners that died without removeListener(). The loop ran over its own
    // copy, so nested dispatches may sweep here too.
    std::erase_if(listeners_, [](const std::shared_ptr<Listener>& l) { return !l->live(); });
}

void Node::dispatch(Event& e) {
    if (!e.target) e.target = this;
    if (!e.bubbles) {
        dispatchLocal(e);
        return;
    }
    // The chain is fixed before any listener runs: removing a node mid-dispatch is safe.
    Stage::Hold hold(stage_);
    std::vector<NodePtr> chain;
    // Every node on the way up must be owned by a shared_ptr here, or shared_from_this() throws.
    for (Node* n = this; n; n = n->parent_) chain.push_back(n->shared_from_this());
    for (auto& n : chain) {
        n->dispatchLocal(e);
        // Checked between nodes only: the other listeners on the node that stopped the event still
        // run.
        if (e.stopped) break;
    }
}

void Node::notify(const std::string& notice, double value) {
    Event e;
    e.type = Ev::Notice;
    e.name = notice;
    e.value = value;
    e.target = this;
    // Stays on this node: parents do not hear a notice sent this way.
    dispatchLocal(e);
}

void Node::markDirty() {
    // A change inside something hidden (a closed panel's pony still trotting) changes no pixel:
    // the stage stays clean and the window draws nothing for it. Whether it is drawn (as
    // drawnInTree() says) is found on the same way up that counts the ancestors' versions.
    ++version_;
    bool drawn = true, known = false;
    for (Node* p = this; p; p = p->parent_) {
        if (p != this) ++p->version_;
        // The nearest mask or hidden node decides. A hidden mask counts as drawn, while a hidden
        // node inside a mask does not. The walk goes on afterwards because every ancestor's
        // version must still rise.
        if (!known && (p->isMask() || !p->visible_)) {
            drawn = p->isMask();
            known = true;
        }
    }
    if (stage_ && drawn) stage_->markDirty();
}

std::string pathOf(const Node* n) {
    std::vector<std::string> parts;
    // Stops before the topmost node, whose name is left out: ok inside menu under the root gives
    // "menu/ok". The root itself and null give an empty path.
    for (; n && n->parent(); n = n->parent()) parts.push_back(n->name());
    std::string s;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!s.empty()) s += "/";
        s += *it;
    }
    return s;
}

}  // namespace stage
