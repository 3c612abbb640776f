#pragma once
// The display tree: nodes with a transform, ordered children, listeners and pointer flags.
//
// Ownership: a parent owns its children (shared_ptr). Everything else (tweens, timers, delayed
// calls, controllers' handles) refers to nodes by Ref<T>, a weak handle checked before use. A node
// removed while an event is dispatched stays alive until the dispatch that holds it is done.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "stage/events.h"
#include "stage/geom.h"

namespace stage {

class Stage;
class Node;
using NodePtr = std::shared_ptr<Node>;

/// A weak, checked handle to a node (or a subclass).
template <class T = Node>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(const std::shared_ptr<T>& p) : p_(p) {}
    T* get() const { return p_.lock().get(); }
    std::shared_ptr<T> lock() const { return p_.lock(); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return !p_.expired(); }
    void reset() { p_.reset(); }

private:
    std::weak_ptr<T> p_;
};

enum class Blend { Normal, Layer, Erase, Multiply, Add, Screen, Alpha };

/// What a node draws by itself, besides its children (the renderer switches on it).
enum class Kind { Container, Clip, Shape, Bitmap, Text, Art };

class Node : public Object, public std::enable_shared_from_this<Node> {
public:
    Node();
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    virtual Kind kind() const { return Kind::Container; }

    // --- identity and tree -------------------------------------------------------------------
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    Node* parent() const { return parent_; }
    /// The stage this node belongs to (set while attached, or by the factory that made it).
    Stage* stage() const { return stage_; }
    void setStage(Stage* s);
    bool onStage() const;

    int numChildren() const { return int(children_.size()); }
    Node* childAt(int i) const;
    const std::vector<NodePtr>& children() const { return children_; }
    Node* addChild(NodePtr child);
    /// Inserts at index i (clamped to 0..numChildren); a child already here moves.
    Node* addChildAt(NodePtr child, int i);
    /// Removes and returns the child (nullptr if it is not ours).
    NodePtr removeChild(Node* child);
    NodePtr removeChildAt(int i);
    void removeChildren();
    NodePtr removeFromParent();
    int childIndex(const Node* child) const;
    void setChildIndex(Node* child, int i);
    bool contains(const Node* n) const;  // itself or a descendant
    /// First direct child with this name, or nullptr.
    Node* getChildByName(std::string_view n) const;
    template <class T>
    T* child(std::string_view n) const { return dynamic_cast<T*>(getChildByName(n)); }
    /// Depth-first search in display order (itself excluded).
    Node* findDescendant(std::string_view n) const;

    /// A weak handle to this node. While the node is still being constructed there is nothing to
    /// point at yet, and the handle is empty (it never throws).
    template <class T = Node>
    Ref<T> ref() {
        NodePtr self = weak_from_this().lock();
        if constexpr (std::is_same_v<T, Node>) return Ref<Node>(self);
        else return Ref<T>(std::dynamic_pointer_cast<T>(self));
    }
    NodePtr self() { return shared_from_this(); }

    // --- transform and look --------------------------------------------------------------------
    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return sx_; }
    double scaleY() const { return sy_; }
    double rotation() const { return rot_; }  // degrees, clockwise
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    void setX(double v);
    void setY(double v);
    void setPos(double x, double y) { setX(x); setY(y); }
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v) { setScaleX(v); setScaleY(v); }
    void setRotation(double deg);
    void setAlpha(double v);
    void setVisible(bool v);
    /// Width and height of the bounds in the parent's space.
    double width() const;
    double height() const;

    Blend blend() const { return blend_; }
    void setBlend(Blend b);
    /// The mask node (drawn nowhere itself); its per-pixel opacity clips this node.
    Node* mask() const { return mask_.get(); }
    void setMask(Node* m);
    bool isMask() const { return maskUser_; }
    /// Draw the subtree into a cached image and composite it once (refreshed when dirty).
    bool cacheAsBitmap() const { return cacheAsBitmap_; }
    void setCacheAsBitmap(bool v);

    // --- pointer flags ----------------------------------------------------------------------------
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }
    bool buttonMode() const { return buttonMode_; }  // shows the hand cursor
    void setButtonMode(bool v) { buttonMode_ = v; }

    // --- time -------------------------------------------------------------------------------------
    /// A held subtree's time stands still: its EnterFrame listeners do not run, its clips do not
    /// advance, and the tweens of its nodes and the tweens, timers and delayed calls its nodes own
    /// wait, each keeping what was left of it, until the hold ends. It is still drawn and still
    /// takes input.
    void setHeld(bool h);
    bool held() const { return held_; }
    /// This node or one of its ancestors is held (up to the nearest node with time of its own).
    bool heldInTree() const;
    /// A node with time of its own goes on inside a held subtree, with everything under it (a
    /// question asked over a game that waits for the answer).
    void setOwnTime(bool own);
    bool ownTime() const { return ownTime_; }
    /// Whether any node anywhere is held (lets the stage skip the checks when none is).
    static bool anyHeld();
    /// Counts every change that can change what the stage's tick walks to: a node added,
    /// removed or moved among its siblings, a hold or time of its own set or ended, an
    /// EnterFrame listener added, a clip set playing. While it stays the same, the nodes a tick
    /// ran for are, in the same order, all that can need it (those that stopped needing it
    /// dropped out); the stage keeps its lists instead of walking the whole tree every tick.
    static unsigned long long timeVersion();

protected:
    static void timeChanged();
    /// Whether a child the timeline placed (see timelineSlot) was taken off since the flag was
    /// last cleared; a clip asks before trusting what it placed.
    bool timelineChildLeft() const { return timelineChildLeft_; }
    void clearTimelineChildLeft() { timelineChildLeft_ = false; }

public:

    // --- geometry -------------------------------------------------------------------------------
    Matrix localMatrix() const;
    /// Node space to stage space.
    Matrix globalMatrix() const;
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;
    /// Bounds of the visible content in the space of `space` (nullptr: stage space).
    Rect bounds(const Node* space = nullptr) const;
    /// Bounds of what this node draws itself, in its own space (children excluded).
    virtual Rect contentBounds() const { return {}; }
    /// Is a stage point inside this node's bounds (or, with shape, on a drawn pixel)?
    bool hitTestPoint(Point stagePt, bool shape = false) const;
    /// Stage-space bounding boxes overlap.
    bool hitTestObject(const Node& other) const;
    /// Shape-accurate test of own content at a local point (implemented by the renderer).
    virtual bool hitContent(Point local) const;

    // --- dragging ---------------------------------------------------------------------------------
    /// Follow the pointer. lockCenter puts the node's origin on the pointer; otherwise the offset
    /// at the start is kept. Bounds are in the parent's space; width or height 0 fixes that axis.
    void startDrag(bool lockCenter = false, std::optional<Rect> bounds = std::nullopt);
    void stopDrag();

    // --- events -----------------------------------------------------------------------------------
    template <class O, class M>
    void on(Ev type, O* owner, M method) { addListener(type, {}, ListenerId::of(owner, method), tokenOf(owner), bindHandler(owner, method)); }
    template <class O, class M>
    void off(Ev type, O* owner, M method) { removeListener(type, {}, ListenerId::of(owner, method)); }
    template <class O, class M>
    void onNotice(std::string notice, O* owner, M method) { addListener(Ev::Notice, std::move(notice), ListenerId::of(owner, method), tokenOf(owner), bindHandler(owner, method)); }
    template <class O, class M>
    void offNotice(const std::string& notice, O* owner, M method) { removeListener(Ev::Notice, notice, ListenerId::of(owner, method)); }
    /// A callable keyed by (owner, key); the owner's death cuts it.
    template <class O, class F>
    void onKeyed(Ev type, O* owner, const void* key, F&& fn) {
        addListener(type, {}, ListenerId::key(owner, key), tokenOf(owner), wrap(std::forward<F>(fn)));
    }
    template <class O>
    void offKeyed(Ev type, O* owner, const void* key) { removeListener(type, {}, ListenerId::key(owner, key)); }
    /// Anonymous callable, never duplicated-checked; returns nothing to unwire (lives with this node).
    template <class F>
    void onAny(Ev type, F&& fn) {
        addListener(type, {}, ListenerId::key(this, reinterpret_cast<const void*>(std::uintptr_t(++anonCount_))), {},
                    wrap(std::forward<F>(fn)));
    }
    bool hasListener(Ev type) const;
    int listenerCount(Ev type, std::string_view notice = {}) const;
    void removeAllListeners();

    /// Sends an event to this node: pointer events bubble to the ancestors, others do not.
    void dispatch(Event& e);
    /// Sends a named notice to this node's own listeners.
    void notify(const std::string& notice, double value = 0);

    /// Called by the tree when the node joins or leaves the stage (after the Added/Removed event).
    virtual void onAddedToStage() {}
    virtual void onRemovedFromStage() {}

    /// Monotonic change counter of the subtree: bumps on every visual change (for redraw checks).
    /// The stage is told only when the node can show (it and its ancestors visible, or a mask).
    void markDirty();
    /// Whether the node and all its ancestors are visible (or one of them is a mask).
    bool drawnInTree() const;
    unsigned long long version() const { return version_; }

    // Used by the timeline: sets a transform without taking it away from the timeline.
    struct Transform {
        double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    };
    void applyTimelineTransform(const Transform& t);
    /// Code moved this node, so the timeline no longer animates it.
    bool scriptMoved() const { return scriptMoved_; }
    int timelineSlot() const { return timelineSlot_; }
    void setTimelineSlot(int s) { timelineSlot_ = s; }

    // Renderer cache hook: opaque per-node cache owned by the renderer.
    struct RenderCache { virtual ~RenderCache() = default; };
    std::unique_ptr<RenderCache>& renderCache() const { return renderCache_; }

protected:
    void dispatchLocal(Event& e);

private:
    friend class Stage;
    void addListener(Ev type, std::string notice, ListenerId id, std::weak_ptr<void> owner, std::function<void(Event&)> fn);
    void removeListener(Ev type, std::string_view notice, ListenerId id);
    template <class O>
    static std::weak_ptr<void> tokenOf(O* o) {
        if constexpr (std::is_base_of_v<Object, O>) return o ? o->aliveToken() : std::weak_ptr<void>{};
        else return {};
    }
    template <class F>
    static std::function<void(Event&)> wrap(F&& fn) {
        if constexpr (std::is_invocable_v<F, Event&>) return std::function<void(Event&)>(std::forward<F>(fn));
        else return [f = std::forward<F>(fn)](Event&) mutable { f(); };
    }
    void attachTo(Node* parent, int index);
    void propagateStage(Stage* s, bool added);
    void setTransformField(double& field, double v);

    std::string name_;
    Node* parent_ = nullptr;
    Stage* stage_ = nullptr;
    std::vector<NodePtr> children_;
    double x_ = 0, y_ = 0, sx_ = 1, sy_ = 1, rot_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true, mouseChildren_ = true, buttonMode_ = false;
    bool cacheAsBitmap_ = false;
    bool held_ = false;
    bool ownTime_ = false;
    bool scriptMoved_ = false;
    bool maskUser_ = false;  // this node masks another one: drawn nowhere, hit by nothing
    Blend blend_ = Blend::Normal;
    Ref<Node> mask_;
    int timelineSlot_ = -1;
    bool timelineChildLeft_ = false;  // a child placed by the timeline was taken off this node
    std::vector<std::shared_ptr<Listener>> listeners_;
    unsigned anonCount_ = 0;
    unsigned long long version_ = 0;
    mutable std::unique_ptr<RenderCache> renderCache_;
};

template <class T, class... A>
std::shared_ptr<T> make(A&&... a) { return std::make_shared<T>(std::forward<A>(a)...); }

/// A node's path from the root, names joined by "/" (for logs and the driver).
std::string pathOf(const Node* n);

}  // namespace stage
