#pragma once
// The cannon at the bottom of the board: it turns towards the pointer while the pointer moves
// over the play area, and on a tap it announces a shot (CannonEvent) once it is loaded. A press
// turns it as well, so a tap on a touch screen, with no move before it, fires where it landed.
#include <functional>

#include "stage/clip.h"
#include "stage/geom.h"

namespace glimmer::bubbles {

class Cannon : public stage::Object {
public:
    /// `playArea` takes the pointer; `cannon` is the node turned, in the play area's space.
    /// A pointer this close to the cannon (the loaded ball's radius) keeps the last aim.
    static constexpr double kKeepAimRadius = 18;

    Cannon(stage::Node& playArea, stage::Node& cannon);
    ~Cannon() override;

    void activate();
    void deactivate();
    void setLoaded(bool armed) { loaded_ = armed; }
    bool loaded() const { return loaded_; }
    double xPos() const;
    double yPos() const;
    double rotation() const;
    /// The two points of the aim line: the last pointer position seen, then the cannon's.
    std::pair<stage::Point, stage::Point> getLinePoints() const;

    /// Turns towards a point of the play area (a point on the loaded ball keeps the last aim),
    /// then tells the game, which may turn the barrel to where the shot will really go.
    void aimAt(stage::Point p);
    void onAim(std::function<void()> fn) { onAim_ = std::move(fn); }
    /// Turns the barrel to `degrees` clockwise from straight up.
    void pointAlong(double degrees);
    /// The shot, if loaded: disarms, sends "fireCannon" and plays the barrel's kick.
    void fire();

    /// Degrees clockwise from straight up to the direction from `from` to `to` (0 up, 90 right).
    static double angleTo(stage::Point from, stage::Point to);

private:
    void pointerMoved(stage::Event& e);
    void pointerClicked(stage::Event& e);
    stage::Point local(const stage::Event& e) const;

    stage::Ref<stage::Node> area_, cannon_;
    stage::Point pointer_;
    bool loaded_ = false;
    std::function<void()> onAim_;
};

}  // namespace glimmer::bubbles
