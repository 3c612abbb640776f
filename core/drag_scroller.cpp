/*
 * Slides a strip under the finger by swapping listeners: a press puts speedCalculator() on the
 * strip's ticks, and a release trades it for handleInertia(), which ends at rest or in a tween
 * from springBack() or settleOnGrid(). The functions at the top describe the strips of several
 * screens as settings for this one class. The press listener is off for the length of a drag, and
 * mouseMoved keeps its answer after the release until the next press.
 */
#include "core/drag_scroller.h"

#include <cmath>

#include "core/data.h"
#include "stage/tween.h"

namespace glimmer {

namespace {
constexpr double kMapWidth = 7227;
constexpr double kScreenWidth = 1280;
// More pointer moves than this since the press make a drag instead of a tap...
constexpr int kTapMoves = 8;
// ...and so does a pointer that has gone further than this from the press, however few moves
// brought it there: a window hands over the moves of a quick fling a few at a time, one per tick.
constexpr double kTapSlop = 16;
}  // namespace

// The box runs from 1280 − 7227 = −5947 to 0, wider than the soft limits, so the finger can pull
// the map past −350 and the release springs it back.
ScrollerSettings activityMapScroller(stage::Node& map, double rememberedX, stage::Node* pressArea) {
    return {
        .strip = &map,
        .pressArea = pressArea,
        .axis = ScrollerSettings::Axis::Horizontal,
        .boundingBox = {kScreenWidth - kMapWidth, 0, kMapWidth - kScreenWidth, 0},
        .softLo = -5595,
        .softHi = -350,
        .start = rememberedX == Data::kNoPosition ? -350 : rememberedX,
    };
}

ScrollerSettings runningMapScroller(stage::Node& buttons, stage::Node& /*screen*/, double stripWidth) {
    return {
        .strip = &buttons,
        .boundingBox = {640 - stripWidth, 215, stripWidth - 640, 0},
        .softLo = -2680,
        .softHi = -1280,
        .start = -1280,
    };
}

// Each later day starts the strip 209 px further left: day 1 at 270, day 3 at 270 − 2 × 209 =
// −148.
ScrollerSettings dailyRewardScroller(stage::Node& cards, stage::Node& /*panel*/, double stripWidth, int dayNumber) {
    return {
        .strip = &cards,
        .boundingBox = {760 - stripWidth, 355, stripWidth - 190, 0},
        .softLo = -4770,
        .softHi = 270,
        .start = 270 - (dayNumber - 1) * 209.0,
    };
}

ScrollerSettings decorationShopScroller(stage::Node& list, stage::Node& /*shop*/, double listHeight,
                                        double categoryHeight) {
    // 500 is four rows of 125 px: the part of the list the shop shows at once.
    double top = 465 - (listHeight - 500) / 2;
    // With listHeight 1000 and categoryHeight 600, top goes from 465 − 250 = 215 to 215 − 200 =
    // 15, and the box then reaches down to 15 + 500 = 515.
    if (categoryHeight > 0) top += (categoryHeight - listHeight) / 2;
    return {
        .strip = &list,
        .axis = ScrollerSettings::Axis::Vertical,
        .boundingBox = {list.x(), top, 0, listHeight - 500},
        .frictionInside = 0.8,
        .frictionOutside = 0.8,
        .stopSpeed = 0.4,
        .endRule = ScrollerSettings::EndRule::Grid,
        .gridOrigin = list.y(),
        .leaveAreaEndsDrag = false,
    };
}

// Without a strip the scroller stays inert. A strip that is not on a stage yet is accepted: stage_
// is then looked up at the first press.
DragScroller::DragScroller(const ScrollerSettings& s) : s_(s) {
    if (!s.strip) return;
    strip_ = s.strip->ref();
    stage_ = s.strip->stage();
    if (s.pressArea) area_ = s.pressArea->ref();
    if (s.start) setPos(*s.start);
    s_.strip = s_.pressArea = nullptr;  // held by the checked handles from here on
    wirePress(true);
}

DragScroller::~DragScroller() { unwireAll(); }

void DragScroller::unwireAll() {
    wirePress(false);
    if (stage::Node* strip = strip_.get()) {
        strip->off(stage::Ev::EnterFrame, this, &DragScroller::speedCalculator);
        strip->off(stage::Ev::EnterFrame, this, &DragScroller::handleInertia);
        // The stage may be dragging another node by now, and that drag is left alone.
        if (stage_ && stage_->dragged() == strip) strip->stopDrag();
    }
    if (stage_) {
        stage_->root().off(stage::Ev::Up, this, &DragScroller::stopDragLs);
        stage_->root().off(stage::Ev::Move, this, &DragScroller::handleMouseMove);
    }
}

void DragScroller::wirePress(bool on) {
    for (stage::Node* n : {strip_.get(), area_.get()}) {
        if (!n) continue;
        if (on) n->on(stage::Ev::Down, this, &DragScroller::startDragLs);
        else n->off(stage::Ev::Down, this, &DragScroller::startDragLs);
    }
}

double DragScroller::pos() const {
    stage::Node* n = strip_.get();
    if (!n) return 0;
    return s_.axis == ScrollerSettings::Axis::Horizontal ? n->x() : n->y();
}

void DragScroller::setPos(double v) {
    stage::Node* n = strip_.get();
    if (!n) return;
    if (s_.axis == ScrollerSettings::Axis::Horizontal) n->setX(v);
    else n->setY(v);
}

void DragScroller::startDragLs(stage::Event&) {
    stage::Node* strip = strip_.get();
    if (!strip) return;
    if (!stage_) stage_ = strip->stage();
    if (!stage_) return;
    mouseMoved = false;
    mouseMoveCounter = 0;
    counting_ = true;
    pressedAt_ = stage_->pointer();
    stage_->root().on(stage::Ev::Move, this, &DragScroller::handleMouseMove);
    // A second press must not restart the drag under way; stopDragLs() wires the press again.
    wirePress(false);
    stage_->root().on(stage::Ev::Up, this, &DragScroller::stopDragLs);
    // Both samples start at the strip's present place, or the first tick would measure its speed
    // from where an earlier drag ended.
    mousePosArray[0] = mousePosArray[1] = pos();
    menuVelocity = 0;
    // A settling tween, like a glide still running, would pull the strip against the finger.
    stage_->killTween(strip, s_.axis == ScrollerSettings::Axis::Horizontal ? stage::Prop::X : stage::Prop::Y);
    strip->off(stage::Ev::EnterFrame, this, &DragScroller::handleInertia);
    gliding_ = false;
    strip->on(stage::Ev::EnterFrame, this, &DragScroller::speedCalculator);
    strip->startDrag(false, s_.boundingBox);
    dragging_ = true;
}

void DragScroller::handleMouseMove() {
    if (!counting_) return;
    mouseMoveCounter += 1;
    stage::Point p = stage_ ? stage_->pointer() : pressedAt_;
    // The distance is measured straight from the press: 12 px across and 12 px down make about 17,
    // already a drag on the first move.
    bool far = std::hypot(p.x - pressedAt_.x, p.y - pressedAt_.y) > kTapSlop;
    if (mouseMoveCounter > kTapMoves || far) {
        mouseMoved = true;
        // Once it is a drag it stays one, even if the pointer returns to where it pressed, so
        // counting ends here.
        counting_ = false;
        mouseMoveCounter = 0;
        if (stage_) stage_->root().off(stage::Ev::Move, this, &DragScroller::handleMouseMove);
    }
}

// The speed is the distance covered in the last tick alone, so a finger that rests for a tick
// before letting go leaves no glide.
void DragScroller::speedCalculator() {
    mousePosArray[0] = mousePosArray[1];
    mousePosArray[1] = pos();
    menuVelocity = mousePosArray[1] - mousePosArray[0];
    if (s_.axis != ScrollerSettings::Axis::Horizontal || !s_.leaveAreaEndsDrag || !stage_) return;
    stage::Point p = stage_->pointer();
    const stage::Rect& a = s_.area;
    // The speed is already updated here, so a strip whose pointer leaves the area glides on as
    // after a release.
    if (p.x > a.right() || p.x < a.x || p.y > a.bottom() || p.y < a.y) stopDragLsNoEvent();
}

void DragScroller::stopDragLs() {
    stage::Node* strip = strip_.get();
    // Leaving the area may have ended the drag before the release comes; a second pass must not
    // start another glide.
    if (!dragging_ || !strip) return;
    dragging_ = false;
    strip->stopDrag();
    counting_ = false;
    if (stage_) {
        stage_->root().off(stage::Ev::Up, this, &DragScroller::stopDragLs);
        stage_->root().off(stage::Ev::Move, this, &DragScroller::handleMouseMove);
    }
    wirePress(true);
    strip->off(stage::Ev::EnterFrame, this, &DragScroller::speedCalculator);
    strip->on(stage::Ev::EnterFrame, this, &DragScroller::handleInertia);
    gliding_ = true;
}

void DragScroller::stopDragLsNoEvent() { stopDragLs(); }

void DragScroller::handleInertia() {
    stage::Node* strip = strip_.get();
    if (!strip) return;
    auto stopInertia = [&] {
        strip->off(stage::Ev::EnterFrame, this, &DragScroller::handleInertia);
        gliding_ = false;
    };
    // The ends of the box are sorted before use, since a shop list under 500 px high gives it a
    // negative height.
    const stage::Rect& box = s_.boundingBox;
    double v = pos() + menuVelocity;
    setPos(v);

    if (s_.endRule == ScrollerSettings::EndRule::Grid) {
        menuVelocity *= s_.frictionInside;
        if (std::abs(menuVelocity) <= s_.stopSpeed) {
            stopInertia();
            settleOnGrid();
        }
        // The list's ends are grid lines too: resting there needs no snap.
        double top = std::min(box.y, box.bottom()), bottom = std::max(box.y, box.bottom());
        if (v <= top || v >= bottom) {
            stopInertia();
            // settleOnGrid() may have started a tween just above; left running, it would carry the
            // strip away from the end set here.
            if (stage_) stage_->killTween(strip, stage::Prop::Y);
            setPos(v <= top ? top : bottom);
        }
        return;
    }

    bool outside = v > s_.softHi || v < s_.softLo;
    // Friction acts after the move. With the default values a speed of 20 lasts 9 ticks inside the
    // soft limits (20 × 0.85^9 is about 4.6, under 5) but only 2 outside (20 × 0.3 × 0.3 = 1.8).
    menuVelocity *= outside ? s_.frictionOutside : s_.frictionInside;
    if (std::abs(menuVelocity) <= s_.stopSpeed) {
        stopInertia();
        springBack();
    }
    double lo = s_.axis == ScrollerSettings::Axis::Horizontal ? std::min(box.x, box.right()) : std::min(box.y, box.bottom());
    double hi = s_.axis == ScrollerSettings::Axis::Horizontal ? std::max(box.x, box.right()) : std::max(box.y, box.bottom());
    // The glide may not leave the box either: it is cut at the end it reached, and the spring
    // starts from there.
    if (v <= lo || v >= hi) {
        stopInertia();
        setPos(v <= lo ? lo : hi);
        springBack();
    }
}

void DragScroller::springBack() {
    stage::Node* strip = strip_.get();
    if (!strip || !stage_) return;
    double p = pos();
    // A strip between the soft limits stays where it stopped; on the activity map −100 goes to
    // −350, while −2000 is kept.
    double to = p > s_.softHi ? s_.softHi : p < s_.softLo ? s_.softLo : p;
    if (to == p) return;
    auto prop = s_.axis == ScrollerSettings::Axis::Horizontal ? stage::Prop::X : stage::Prop::Y;
    stage_->tween(this, strip, prop, to, stage::Duration::seconds(s_.springSeconds), stage::Ease::CubicOut);
}

void DragScroller::settleOnGrid() {
    stage::Node* strip = strip_.get();
    if (!strip || !stage_) return;
    double p = pos();
    // Rounding down also holds above the origin. With origin 100 and step 125, a strip at 300 lies
    // between 225 and 350 and goes to 350; one at 50 lies between −25 and 100 and goes to 100.
    double up = s_.gridOrigin + std::floor((p - s_.gridOrigin) / s_.gridStep) * s_.gridStep;
    double down = up + s_.gridStep;
    // Exactly halfway goes down (the larger y).
    double to = p - up < down - p ? up : down;
    auto prop = s_.axis == ScrollerSettings::Axis::Horizontal ? stage::Prop::X : stage::Prop::Y;
    stage_->tween(this, strip, prop, to, stage::Duration::seconds(s_.settleSeconds), stage::Ease::CubicOut);
}

}  // namespace glimmer
