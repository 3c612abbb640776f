/*
 * Turns pointer events on the play area into an aim and a shot. Between activate() and
 * deactivate(), moves and presses go through local() to aimAt(), while a click aims once more and
 * then calls fire(). Both nodes are held by refs that are checked before use. fire() clears
 * loaded_, so setLoaded(true) must come before each further shot.
 */
#include "bubbles/cannon/cannon.h"

#include <cmath>
#include <numbers>

#include "bubbles/events/cannon_event.h"

namespace glimmer::bubbles {

Cannon::Cannon(stage::Node& playArea, stage::Node& cannon) : area_(playArea.ref()), cannon_(cannon.ref()) {
    // Straight up until the child points somewhere.
    pointer_ = {cannon.x(), cannon.y() - 100};
    if (auto* pipe = dynamic_cast<stage::Clip*>(cannon.getChildByName("pipe"))) {
        // Frame 1 is the barrel's rest: a kick started at frame 2 ends when playback comes round
        // to this stop.
        pipe->addFrameScript(1, [ref = pipe->ref<stage::Clip>()] {
            if (auto* p = ref.get()) p->stop();
        });
        pipe->gotoAndStop(1);
    }
}

Cannon::~Cannon() { deactivate(); }

void Cannon::activate() {
    if (auto* a = area_.get()) {
        a->on(stage::Ev::Move, this, &Cannon::pointerMoved);
        a->on(stage::Ev::Down, this, &Cannon::pointerMoved);
        a->on(stage::Ev::Click, this, &Cannon::pointerClicked);
    }
}

void Cannon::deactivate() {
    if (auto* a = area_.get()) {
        a->off(stage::Ev::Move, this, &Cannon::pointerMoved);
        a->off(stage::Ev::Down, this, &Cannon::pointerMoved);
        a->off(stage::Ev::Click, this, &Cannon::pointerClicked);
    }
}

double Cannon::xPos() const { return cannon_ ? cannon_->x() : 0; }
double Cannon::yPos() const { return cannon_ ? cannon_->y() : 0; }
double Cannon::rotation() const { return cannon_ ? cannon_->rotation() : 0; }

std::pair<stage::Point, stage::Point> Cannon::getLinePoints() const { return {pointer_, {xPos(), yPos()}}; }

double Cannon::angleTo(stage::Point from, stage::Point to) {
    // Stage y grows downwards, so y is negated and x goes first to make 0 point up. A target 10 px
    // to the right gives 90; one 10 px to the left gives -90, returned as 270.
    double deg = std::atan2(to.x - from.x, from.y - to.y) * 180 / std::numbers::pi;
    return deg < 0 ? deg + 360 : deg;
}

void Cannon::aimAt(stage::Point p) {
    stage::Node* c = cannon_.get();
    if (!c) return;
    stage::Point at{c->x(), c->y()};
    // A tap on the ball in the cannon means "shoot", not "aim at me": the last aim stays.
    if (std::hypot(p.x - at.x, p.y - at.y) <= kKeepAimRadius) return;
    pointer_ = p;
    c->setRotation(angleTo(at, p));
    // Runs after the turn so that the listener can correct it with pointAlong(), which does not
    // call back here.
    if (onAim_) onAim_();
}

void Cannon::pointAlong(double degrees) {
    if (stage::Node* c = cannon_.get()) c->setRotation(degrees);
}

void Cannon::fire() {
    stage::Node* c = cannon_.get();
    if (!loaded_ || !c) return;
    // Disarmed before the notice goes out, so a listener that reloads the cannon at once is not
    // overruled.
    loaded_ = false;
    c->notify(CannonEvent::FIRE_CANNON, c->rotation());
    if (auto* pipe = dynamic_cast<stage::Clip*>(c->getChildByName("pipe"))) pipe->gotoAndPlay(2);
}

stage::Point Cannon::local(const stage::Event& e) const {
    stage::Node* a = area_.get();
    return a ? a->globalToLocal(e.stagePos) : e.stagePos;
}

void Cannon::pointerMoved(stage::Event& e) { aimAt(local(e)); }

void Cannon::pointerClicked(stage::Event& e) {
    aimAt(local(e));
    fire();
}

}  // namespace glimmer::bubbles
