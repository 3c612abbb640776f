#pragma once
// The stage: the root of the display tree, the virtual clock and the tick.
//
// One tick = one displayed frame (30 per second by default). Its order is fixed:
//   1. queued pointer and key events are dispatched, in order; then the calls registered with
//      beforeTime run (they may hold subtrees, see Node::setHeld, for the rest of the tick);
//   2. due timers and delayed calls fire, then tweens advance (seconds by the tick's length,
//      ticks by one);
//   3. EnterFrame listeners run, in display order (collected before any of them runs);
//   4. playing clips advance one frame and the scripts of newly entered frames run
//      (clips created during this tick do not advance until the next);
//   5. the stage is rendered (by the caller, when something changed).
//
// Pointer semantics (one pointer; touch and mouse alike):
//   down   -> Down on the top-most visible, pointer-enabled node under the point, bubbling;
//             that node becomes the press target.
//   move   -> Move on the node under the point, bubbling; Out/Over when that node changes;
//             a dragged node follows the pointer.
//   up     -> Up on the node under the point, bubbling; then Click on the press target's chain
//             if the node under the point is the press target or inside it, before the Up or
//             after its listeners ran (a button shrunk while pressed is its own size again).
//   wheel  -> Wheel on the node under the point, bubbling, with the notches turned in `value`
//             (positive: towards the end of a page); the pointer does not move.
//   held   -> a press beginning within a hold (holdPresses) targets the root alone, down, moves
//             and up, and clicks nothing.
//   Stage-level listeners (on root) see every pointer event after the target chain; a pointer over
//   nothing targets the root itself.
//   Hit tests skip hidden nodes, masks and nodes whose mouse input is off, nothing else: opacity
//   is not visibility. A visible node at opacity 0 still takes the pointer, and its content counts
//   as if drawn opaque (a transparent hit zone is found under the tool). A transparent node that
//   must let taps through says so with mouse="false" / mouseChildren="false".
//
// Lifetimes: code never runs on, or in, a freed node.
//   - Tweens, delayed calls and timers take an owner and do nothing once it is gone; a property
//     tween also ends with its node.
//   - A node removed while code is running (an event handler, a timer or delayed call, a tween's
//     update or completion, a frame script, a goto) is not freed in the middle of that code: the
//     stage keeps it until the outermost such call returns, then lets go. So a handler may take
//     its own controller off the tree and still read its members. Removed and Added events, and
//     onRemovedFromStage, still happen at the moment of removal.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "stage/clip.h"
#include "stage/node.h"
#include "stage/tween.h"

namespace stage {

class Renderer;
struct TweenState;
struct TimerState;

/// Uniform reals in [0, 1) from one seeded source (every game random draw goes through it).
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : eng_(seed) {}
    void seed(std::uint64_t s) { eng_.seed(s); }
    double next();                       // [0, 1)
    int between(int a, int b);           // floor(r * (b - a + 1)) + a
private:
    std::mt19937_64 eng_;
};

/// A repeating timer on the virtual clock: fires every `delayMs`, `repeat` times (0 = forever),
/// then sends its completion. Bound to an owner node: dies with it.
class Timer {
public:
    Timer() = default;
    explicit Timer(std::shared_ptr<TimerState> s) : s_(std::move(s)) {}
    void start();
    void stop();
    /// Stops and sets the count back to 0.
    void reset();
    bool running() const;
    int currentCount() const;
    Timer& onTimer(std::function<void()> fn);
    Timer& onComplete(std::function<void()> fn);
    bool valid() const { return bool(s_); }

private:
    std::shared_ptr<TimerState> s_;
};

/// Cancellable delayed call.
class Delayed {
public:
    Delayed() = default;
    explicit Delayed(std::shared_ptr<TimerState> s) : s_(std::move(s)) {}
    void cancel();
    bool pending() const;

private:
    std::shared_ptr<TimerState> s_;
};

struct StageConfig {
    int width = 1280;
    int height = 800;
    int fps = 30;
    std::uint64_t seed = 1;
};

class Stage {
public:
    explicit Stage(StageConfig cfg = {});
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    Node& root() { return *root_; }
    int width() const { return cfg_.width; }
    int height() const { return cfg_.height; }
    int fps() const { return cfg_.fps; }
    double tickSeconds() const { return 1.0 / cfg_.fps; }
    /// Virtual time since the stage was made, in seconds / milliseconds.
    double now() const { return now_; }
    double nowMs() const { return now_ * 1000.0; }
    unsigned long long tickCount() const { return ticks_; }
    /// The tick whose input last held a pointer or key event (0 before any).
    unsigned long long lastInputTick() const { return lastInputTick_; }
    Random& random() { return random_; }

    /// One tick of the order above (without rendering).
    void tick();

    // --- input (queued; dispatched at the start of the next tick, or at once with flush) -----
    void pointerDown(double x, double y);
    void pointerMove(double x, double y);
    void pointerUp(double x, double y);
    /// A mouse wheel turned by `notches` over a stage point (positive: down the page).
    void pointerWheel(double x, double y, double notches);
    void key(KeyCode k, int raw = 0);
    void lifecycle(bool active);
    /// Dispatch queued input now (the driver uses it to report hits synchronously).
    void flushInput();
    Point pointer() const { return pointer_; }
    bool pointerIsDown() const { return pointerDown_; }
    /// Path of the node that received the last Down (for the driver).
    Node* lastDownTarget() const { return lastDown_.get(); }
    /// Top-most visible, pointer-enabled node under a stage point (root if none).
    Node* hitTest(Point p) const;
    /// Where the pointer last went down or up, and the tick it did (0 before any).
    Point lastTouchPoint() const { return lastTouch_; }
    unsigned long long lastTouchTick() const { return lastTouchTick_; }
    /// For the next `seconds` of virtual time a press that begins within `radius` of `near` goes
    /// to no node: its down, its moves and its up reach only the stage's own listeners, and it
    /// taps nothing. A caller that has just replaced what stands under a finger says so, so that
    /// the second half of a quick double tap does not land on something nobody saw yet. A later
    /// call replaces the hold.
    void holdPresses(double seconds, Point near, double radius);
    /// Whether a hold is in force (a press somewhere would be held).
    bool pressesHeld() const { return ticks_ < holdUntilTick_; }
    /// Whether a press beginning now at `p` would be held.
    bool pressHeldAt(Point p) const;
    /// Whether the hand cursor should show (pointer over a buttonMode node).
    bool handCursor() const;
    void setSystemPointerHidden(bool h) { pointerHidden_ = h; }
    bool systemPointerHidden() const { return pointerHidden_; }

    // --- dragging (used by Node::startDrag) -------------------------------------------------
    void beginDrag(Node* n, bool lockCenter, std::optional<Rect> bounds);
    void endDrag(Node* n);
    Node* dragged() const { return drag_.node.get(); }

    // --- tweens and time --------------------------------------------------------------------
    /// Tweens a property of `n` on behalf of `owner` (the controller whose code runs in the
    /// completion or update): once either is gone the tween stops, writes nothing and its
    /// callbacks never run. A null owner ties the tween to its node alone (fine for a tween
    /// without callbacks, or whose callbacks touch nothing but the node).
    Tween tween(Object* owner, Node* n, Prop p, double to, Duration d, Ease e = Ease::QuadOut);
    Tween tweenFromTo(Object* owner, Node* n, Prop p, double from, double to, Duration d, Ease e = Ease::QuadOut);
    /// A tween of a value that is not a node property (e.g. a counter). Keyed by (owner, key).
    Tween tweenValue(Object* owner, const std::string& key, double from, double to, Duration d, Ease e,
                     std::function<void(double)> onUpdate);
    /// Stops every tween of this node (or of one property).
    void killTweens(Node* n);
    void killTween(Node* n, Prop p);
    int activeTweens() const;

    /// Runs fn every tick between the input and the timers (until `owner` is gone).
    void beforeTime(Object* owner, std::function<void()> fn);

    Delayed delay(Object* owner, double seconds, std::function<void()> fn);
    Delayed delayTicks(Object* owner, int ticks, std::function<void()> fn);
    Timer timer(Object* owner, double delayMs, int repeat);

    // --- display quality --------------------------------------------------------------------
    enum class Quality { Low = 1, Medium = 2, High = 3 };
    void setQuality(Quality q);
    Quality quality() const { return quality_; }

    /// Something visible changed since the last call to takeDirty().
    bool takeDirty();
    void markDirty() { dirty_ = true; }

    // --- deferred freeing ---------------------------------------------------------------------
    /// While any Hold lives, nodes taken off the tree are kept alive; the last Hold to end lets
    /// them go. The stage holds around every callback it makes; code that calls out and then
    /// goes on using itself may hold too.
    class Hold {
    public:
        explicit Hold(Stage* s) : s_(s) { if (s_) ++s_->holds_; }
        ~Hold() { if (s_ && --s_->holds_ == 0) s_->releaseRemoved(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    private:
        Stage* s_;
    };
    /// Called by the tree for each node it removes: kept until the current Hold ends.
    void keepRemoved(NodePtr n) {
        if (holds_ > 0 && n) removed_.push_back(std::move(n));
    }

private:
    struct QueuedInput {
        enum Kind { Down, Move, Up, Key, Life, Wheel } kind;
        Point p;
        KeyCode key = KeyCode::Other;
        int raw = 0;
        bool active = false;
        double notches = 0;
    };
    void dispatchInput(const QueuedInput& in);
    void pointerEvent(Ev type, Point p);
    void updateOver(Point p);
    void updateDrag();
    void advanceTimers();
    void advanceTweens();
    void runEnterFrames();
    void advanceClips();
    struct TimeWalk {
        bool walked = false;
        unsigned long long version = 0;
        std::vector<Ref<Node>> found;
    };
    void walkFor(TimeWalk& w, bool (*want)(Node&), std::vector<Ref<Node>>& out);
    TimeWalk frameWalk_, clipWalk_;
    Tween startTween(std::shared_ptr<TweenState> s);
    void releaseRemoved();

    StageConfig cfg_;
    NodePtr root_;
    double now_ = 0;
    unsigned long long ticks_ = 0;
    unsigned long long lastInputTick_ = 0;
    Random random_;
    std::deque<QueuedInput> input_;
    Point pointer_;
    bool pointerDown_ = false;
    bool pointerHidden_ = false;
    unsigned long long holdUntilTick_ = 0;
    Point holdNear_;
    double holdRadius_ = 0;
    bool pressHeld_ = false;  // the press under way was held
    Point lastTouch_;
    unsigned long long lastTouchTick_ = 0;
    Ref<Node> pressTarget_, overTarget_, lastDown_;
    struct Drag {
        Ref<Node> node;
        bool lockCenter = false;
        std::optional<Rect> bounds;
        Point offset;
    } drag_;
    std::vector<std::shared_ptr<TweenState>> tweens_;
    std::vector<std::shared_ptr<TimerState>> timers_;
    struct BeforeTime {
        std::weak_ptr<void> owner;
        std::function<void()> fn;
    };
    std::vector<BeforeTime> beforeTime_;
    Quality quality_ = Quality::High;
    bool dirty_ = true;
    int holds_ = 0;
    std::vector<NodePtr> removed_;
};

}  // namespace stage
