#pragma once
// Timelines: a clip has frames 1..N with labels, and children that live on frame spans.
//
// - gotoAndStop / gotoAndPlay / nextFrame are synchronous: when they return, the children of the
//   new frame exist and those that ended are gone.
// - A child whose span covers both the old and the new frame is the same object afterwards.
// - Frame scripts run each time their frame is entered (by play or by goto), after the children of
//   the frame exist; frameChanging() runs before they are made. A script that moves the timeline again takes effect at once.
// - A clip with more than one frame plays by default unless its timeline says stopped.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "stage/node.h"

namespace stage { class Stage; }

namespace stage {

enum class Ease;

/// One child instance on the timeline: lives from frame `from` to `to` (inclusive).
struct ChildDef {
    std::string name;
    int from = 1, to = 1;
    std::function<NodePtr()> make;        // creates the instance
    struct Key {
        int frame = 1;
        Node::Transform t;
        bool tween = false;               // interpolate towards the next key
        int ease = 0;                     // an Ease value
    };
    std::vector<Key> keys;                // sorted by frame; empty: identity transform
    std::optional<bool> mouseEnabled;     // content flags applied at creation
    std::optional<bool> mouseChildren;
    std::optional<Blend> blend;
    std::string maskOf;                   // this instance masks its sibling of that name
};

struct FrameLabel {
    int frame;
    std::string name;
};

/// Immutable timeline description shared by every instance of a symbol.
struct Timeline {
    int totalFrames = 1;
    std::vector<FrameLabel> labels;
    std::vector<ChildDef> children;      // in depth order (first = bottom)
    bool stopped = false;                 // the content marks the clip stopped
};

/// Set by the factory around construction of a clip so that the Clip base constructor can build
/// frame 1 before a subclass constructor body runs (the body can then look its children up).
struct ClipBuild {
    std::shared_ptr<const Timeline> timeline;
    Stage* stage = nullptr;
    std::string name;
};
/// Makes a clip of class T with a timeline: frame-1 children exist when T's constructor runs, and
/// the current frame's script runs once afterwards.
template <class T>
std::shared_ptr<T> makeClip(const ClipBuild& b);

class Clip : public Node {
public:
    /// Picks up the pending ClipBuild of makeClip (if any) and builds frame 1.
    Clip();
    explicit Clip(std::shared_ptr<const Timeline> tl);
    Kind kind() const override { return Kind::Clip; }

    /// Installs a timeline and builds frame 1 (used by the factory before a subclass body runs).
    void setTimeline(std::shared_ptr<const Timeline> tl);
    const Timeline* timeline() const { return tl_.get(); }

    int currentFrame() const { return frame_; }
    int totalFrames() const { return tl_ ? tl_->totalFrames : 1; }
    /// Label of the current frame, or of the nearest labelled frame before it ("" if none).
    std::string currentLabel() const;
    /// Label placed exactly on the current frame ("" if none).
    std::string currentFrameLabel() const;
    int frameOfLabel(const std::string& label) const;  // 0 if missing
    bool isPlaying() const { return playing_; }

    void play();
    void stop();
    void gotoAndStop(int frame);
    void gotoAndPlay(int frame);
    /// A missing label is ignored (returns false).
    bool gotoAndStop(const std::string& label);
    bool gotoAndPlay(const std::string& label);
    void nextFrame();

    /// One script per frame; registering again replaces it.
    void addFrameScript(int frame, std::function<void()> fn);

    /// Advance one frame if playing (called by the stage once per tick).
    void advance();
    /// Runs the current frame's script once (the factory calls it after construction).
    void runCurrentFrameScript();
    unsigned long long bornTick() const { return bornTick_; }

    static const ClipBuild* pendingBuild();
    static const ClipBuild* swapPending(const ClipBuild* b);

protected:
    /// Called as the clip moves to frame `to`, before the children of that frame are made: what
    /// they look up in their constructors is already as the new frame wants it.
    virtual void frameChanging(int to) { (void)to; }

private:
    void setPlaying(bool on) {
        if (on && !playing_) timeChanged();
        playing_ = on;
    }
    void enter(int frame);
    void syncChildren(int frame);
    Node::Transform transformAt(const ChildDef& def, int frame) const;

    std::shared_ptr<const Timeline> tl_;
    int frame_ = 1;
    bool playing_ = false;
    std::map<int, std::function<void()>> scripts_;
    std::vector<Ref<Node>> slots_;      // live instance per ChildDef index
    // The same instances, as long as none was taken off by code (timelineChildLeft_): each is
    // then one of this clip's children, alive, and a frame step need not ask its weak reference.
    std::vector<Node*> placed_;
    unsigned long long bornTick_ = 0;
};

template <class T>
std::shared_ptr<T> makeClip(const ClipBuild& b) {
    const ClipBuild* prev = Clip::swapPending(&b);
    std::shared_ptr<T> c;
    try {
        c = std::make_shared<T>();
    } catch (...) {
        Clip::swapPending(prev);
        throw;
    }
    Clip::swapPending(prev);
    c->runCurrentFrameScript();
    return c;
}

}  // namespace stage
