/*
 * Keeps a clip's children in step with the current frame of its timeline and runs the scripts
 * attached to frames. Jumps, single steps and the regular advance all go through one routine,
 * which places children first, then records the new frame, then runs that frame's script. Each
 * timeline child has a slot that remembers its live instance, so a node lasts as long as the
 * frames entered stay within its span. Setting a timeline fills frame 1 without running its
 * script; that takes a separate call.
 */
#include "stage/clip.h"

#include <algorithm>

#include "stage/log.h"
#include "stage/stage.h"
#include "stage/tween.h"

namespace stage {

namespace {
thread_local const ClipBuild* pending = nullptr;
}

const ClipBuild* Clip::pendingBuild() { return pending; }
const ClipBuild* Clip::swapPending(const ClipBuild* b) {
    const ClipBuild* old = pending;
    pending = b;
    return old;
}

// Taking the pending build also clears it. Setting the timeline below can construct further clips
// through the children's makers, and those would otherwise pick up this clip's name and timeline.
Clip::Clip() {
    const ClipBuild* b = swapPending(nullptr);
    if (!b) return;
    setName(b->name);
    if (b->stage) {
        setStage(b->stage);
        bornTick_ = b->stage->tickCount();
    }
    if (b->timeline) setTimeline(b->timeline);
}

Clip::Clip(std::shared_ptr<const Timeline> tl) { setTimeline(std::move(tl)); }

void Clip::setTimeline(std::shared_ptr<const Timeline> tl) {
    // Instances that code has moved to another parent are left there; only those still under this
    // clip are removed.
    for (auto& s : slots_)
        if (Node* n = s.get(); n && n->parent() == this) removeChild(n);
    tl_ = std::move(tl);
    slots_.assign(tl_ ? tl_->children.size() : 0, Ref<Node>());
    placed_.assign(slots_.size(), nullptr);
    frame_ = 1;
    setPlaying(tl_ && tl_->totalFrames > 1 && !tl_->stopped);
    syncChildren(1);
}

// The label in force is the one with the highest frame not past the current one: with labels at 1
// and 10, frame 12 gives the one at 10. If two share a frame, the later in the list wins.
std::string Clip::currentLabel() const {
    if (!tl_) return {};
    const FrameLabel* best = nullptr;
    for (auto& l : tl_->labels)
        if (l.frame <= frame_ && (!best || l.frame >= best->frame)) best = &l;
    return best ? best->name : std::string();
}

std::string Clip::currentFrameLabel() const {
    if (!tl_) return {};
    for (auto& l : tl_->labels)
        if (l.frame == frame_) return l.name;
    return {};
}

// Frames count from 1, so 0 can stand for "no such label".
int Clip::frameOfLabel(const std::string& label) const {
    if (!tl_) return 0;
    for (auto& l : tl_->labels)
        if (l.name == label) return l.frame;
    return 0;
}

void Clip::play() {
    if (totalFrames() > 1) setPlaying(true);  // a one-frame clip has nothing to play
}
void Clip::stop() { playing_ = false; }

void Clip::gotoAndStop(int frame) {
    playing_ = false;
    enter(frame);
}

void Clip::gotoAndPlay(int frame) {
    // Playing is set before entering, so a script on the target frame can still stop the clip.
    setPlaying(totalFrames() > 1);
    enter(frame);
}

bool Clip::gotoAndStop(const std::string& label) {
    int f = frameOfLabel(label);
    if (!f) return false;
    gotoAndStop(f);
    return true;
}

bool Clip::gotoAndPlay(const std::string& label) {
    int f = frameOfLabel(label);
    if (!f) return false;
    gotoAndPlay(f);
    return true;
}

void Clip::nextFrame() {
    playing_ = false;
    if (frame_ < totalFrames()) enter(frame_ + 1);
}

void Clip::addFrameScript(int frame, std::function<void()> fn) { scripts_[frame] = std::move(fn); }

void Clip::advance() {
    if (!playing_ || totalFrames() <= 1) return;
    // Wraps after the last frame: three frames run 1, 2, 3, 1.
    enter(frame_ == totalFrames() ? 1 : frame_ + 1);
}

void Clip::runCurrentFrameScript() {
    auto it = scripts_.find(frame_);
    if (it == scripts_.end()) return;
    auto fn = it->second;  // the script may replace itself
    NodePtr keep = weak_from_this().lock();  // null while still being constructed
    Stage::Hold hold(stage());
    fn();
}

void Clip::enter(int frame) {
    frame = std::clamp(frame, 1, totalFrames());
    // Going to the frame already shown neither places children again nor reruns its script.
    if (frame == frame_) return;
    // A forwarding frame may move again from its script; a cycle is a content bug, not a hang.
    static thread_local int depth = 0;
    // The count is shared by every clip on the thread, so clips that move each other in a circle
    // are caught too.
    if (depth > 64) {
        logOnce("timeline: frame scripts keep moving '" + name() + "' (stopped a cycle)");
        return;
    }
    ++depth;
    // Holds the clip until the script returns, even if the script drops the last other reference
    // to it.
    NodePtr keep = weak_from_this().lock();  // null while still being constructed
    frameChanging(frame);
    syncChildren(frame);
    frame_ = frame;
    markDirty();
    auto it = scripts_.find(frame);
    if (it != scripts_.end()) {
        auto fn = it->second;
        Stage::Hold hold(stage());
        fn();
    }
    --depth;
}

// Holds the first key before its frame and the last key after its own. Between a tweened key and
// the next it interpolates: x from 0 at frame 1 to 100 at frame 11, linear, gives t = 5/10 and x =
// 50 at frame 6.
Node::Transform Clip::transformAt(const ChildDef& def, int frame) const {
    if (def.keys.empty()) return {};
    const ChildDef::Key* k = &def.keys.front();
    const ChildDef::Key* next = nullptr;
    for (std::size_t i = 0; i < def.keys.size(); ++i) {
        if (def.keys[i].frame <= frame) {
            k = &def.keys[i];
            next = i + 1 < def.keys.size() ? &def.keys[i + 1] : nullptr;
        }
    }
    if (!k->tween || !next || next->frame <= k->frame) return k->t;
    double t = ease(Ease(k->ease), double(frame - k->frame) / double(next->frame - k->frame));
    auto lerp = [t](double a, double b) { return a + (b - a) * t; };
    return {lerp(k->t.x, next->t.x),           lerp(k->t.y, next->t.y),
            lerp(k->t.scaleX, next->t.scaleX), lerp(k->t.scaleY, next->t.scaleY),
            lerp(k->t.rotation, next->t.rotation), lerp(k->t.alpha, next->t.alpha)};
}

void Clip::syncChildren(int frame) {
    if (!tl_) return;
    const auto& defs = tl_->children;
    // Once code has taken one of the timeline's children off (here, or from a handler while this
    // runs), every instance is looked up by its weak reference and asked whether it is still
    // ours; until then each is known to be.
    const bool lookAll = timelineChildLeft();
    clearTimelineChildLeft();
    auto at = [this](std::size_t i) { return timelineChildLeft() ? slots_[i].get() : placed_[i]; };
    // Drop the instances whose span ends before this frame (or starts after it).
    for (std::size_t i = 0; i < defs.size(); ++i) {
        Node* live = placed_[i];
        if (lookAll || timelineChildLeft()) {
            live = slots_[i].get();
            if (live && live->parent() != this) {
                slots_[i].reset();
                live = nullptr;
            }
            placed_[i] = live;
        }
        bool want = defs[i].from <= frame && frame <= defs[i].to;
        if (live && !want) {
            live->setTimelineSlot(-1);
            removeChild(live);
            slots_[i].reset();
            placed_[i] = nullptr;
        }
    }
    bool created = false;
    for (std::size_t i = 0; i < defs.size(); ++i) {
        const ChildDef& def = defs[i];
        if (!(def.from <= frame && frame <= def.to)) continue;
        if (Node* live = at(i)) {
            // A child with one key is positioned only when created, and one that a script has
            // moved keeps its place.
            if (def.keys.size() > 1 && !live->scriptMoved()) live->applyTimelineTransform(transformAt(def, frame));
            continue;
        }
        if (!def.make) continue;
        NodePtr n = def.make();
        if (!n) continue;
        if (!def.name.empty()) n->setName(def.name);
        if (def.mouseEnabled) n->setMouseEnabled(*def.mouseEnabled);
        if (def.mouseChildren) n->setMouseChildren(*def.mouseChildren);
        if (def.blend) n->setBlend(*def.blend);
        n->applyTimelineTransform(transformAt(def, frame));
        n->setTimelineSlot(int(i));
        // Depth: above every timeline child of a lower layer, below those of higher layers.
        int pos = 0;
        // Children with slot -1 are passed over. With slots 0, -1, 3 in place, a new child of slot
        // 2 gets position 1, directly above slot 0.
        for (int k = 0; k < numChildren(); ++k) {
            int slot = childAt(k)->timelineSlot();
            if (slot > int(i)) break;
            if (slot >= 0) pos = k + 1;
        }
        addChildAt(n, pos);
        slots_[i] = n->ref();
        placed_[i] = n.get();
        created = true;
    }
    if (!created) return;
    // Masks are linked once all children exist, since a mask and its target may come in either
    // order and either may have just been recreated.
    for (std::size_t i = 0; i < defs.size(); ++i) {
        if (defs[i].maskOf.empty()) continue;
        Node* m = slots_[i].get();
        Node* target = m ? getChildByName(defs[i].maskOf) : nullptr;
        if (target && target->mask() != m) target->setMask(m);
    }
}

}  // namespace stage
