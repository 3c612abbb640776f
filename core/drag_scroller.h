#pragma once
// A strip of buttons that the finger slides: it follows the pointer inside a box, glides on with
// the speed it had when let go, slows by friction and settles (springs back inside its soft
// limits, or snaps to a grid). The same drag decides whether a release on a button of the strip
// is a tap: more than 8 pointer moves since the press, or a pointer gone more than 16 px from
// where it pressed, make it a drag, whatever the timing of the moves.
//
// States and what moves them:
//   idle      --down on strip-->                 dragging  (speed ticks)
//   dragging  --release / pointer leaves area--> gliding   (inertia ticks)
//   gliding   --slow enough / hits the box-->    settling  (tween) or idle
//   any       --down on strip-->                 dragging, from where the strip is
//
// The release is heard at the stage, so a finger or mouse let go anywhere (over the status
// display, outside the window) ends the drag.
//
// The scroller is owned by its screen's controller. Every listener it puts on a node is keyed to
// it, so once it is gone nothing of it runs; it also unwires itself from nodes still alive.
#include <optional>

#include "stage/node.h"
#include "stage/stage.h"

namespace glimmer {

struct ScrollerSettings {
    enum class Axis { Horizontal, Vertical };
    enum class EndRule { SpringBack, Grid };

    stage::Node* strip = nullptr;
    /// A hit area behind the strip where a press also starts a drag (for a strip whose pictures
    /// let taps through, so that only its buttons take them); nullptr: none.
    stage::Node* pressArea = nullptr;
    Axis axis = Axis::Horizontal;
    /// Where the strip's position may go while dragged (strip's parent space); a width or height
    /// of 0 fixes that axis.
    stage::Rect boundingBox;
    /// Where a glide may come to rest (SpringBack only).
    double softLo = 0, softHi = 0;
    double frictionInside = 0.85, frictionOutside = 0.3;
    /// Inertia stops at this speed or below (pixels per tick).
    double stopSpeed = 5;
    EndRule endRule = EndRule::SpringBack;
    double springSeconds = 0.3;
    /// Grid: lines at gridOrigin + k × gridStep; the snap takes settleSeconds.
    double gridOrigin = 0, gridStep = 125, settleSeconds = 0.5;
    /// A pointer off the display area ends the drag at once.
    bool leaveAreaEndsDrag = true;
    stage::Rect area{0, 0, 1280, 800};
    /// Put the strip here on its axis when the scroller is made.
    std::optional<double> start;
};

/// The activity map: the map node itself, 7227 px wide, resting between −5595 and −350; pressArea
/// is the screen's hit area behind the map, if it has one.
ScrollerSettings activityMapScroller(stage::Node& map, double rememberedX, stage::Node* pressArea = nullptr);
/// The running map's button strip on its screen.
ScrollerSettings runningMapScroller(stage::Node& buttons, stage::Node& screen, double stripWidth);
/// The daily reward's cards on their panel, starting on today's card.
ScrollerSettings dailyRewardScroller(stage::Node& cards, stage::Node& panel, double stripWidth, int dayNumber);
/// One of the decoration shop's vertical lists: listHeight is H, categoryHeight the shop's M for
/// the item list (0 for the category list). Settles on a 125 px grid from where it stands now.
ScrollerSettings decorationShopScroller(stage::Node& list, stage::Node& shop, double listHeight,
                                        double categoryHeight = 0);

class DragScroller : public stage::Object {
public:
    explicit DragScroller(const ScrollerSettings& s);
    ~DragScroller() override;
    DragScroller(const DragScroller&) = delete;
    DragScroller& operator=(const DragScroller&) = delete;

    void startDragLs(stage::Event& e);
    void handleMouseMove();
    void speedCalculator();
    void stopDragLs();
    void stopDragLsNoEvent();
    void handleInertia();

    bool dragging() const { return dragging_; }
    bool gliding() const { return gliding_; }
    const ScrollerSettings& settings() const { return s_; }

    bool mouseMoved = false;
    double mouseMoveCounter = 0;
    double menuVelocity = 0;
    double mousePosArray[2] = {0, 0};

private:
    double pos() const;
    void setPos(double v);
    void springBack();
    void settleOnGrid();
    void unwireAll();
    void wirePress(bool on);

    ScrollerSettings s_;
    stage::Ref<stage::Node> strip_, area_;
    stage::Stage* stage_ = nullptr;
    stage::Point pressedAt_;
    bool dragging_ = false, gliding_ = false, counting_ = false;
};

}  // namespace glimmer
