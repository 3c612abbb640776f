/*
 * Runs property and value tweens: each step turns elapsed time into a progress from 0 to 1, eases
 * it, and writes the result to a node property or just hands it to a callback. The handle methods
 * share one state object with whoever steps it, so stopping or pausing only sets flags that the
 * next step reads. A step that returns false means the tween is over, by completion, by a stop or
 * by the loss of its owner.
 */
#include "stage/tween.h"

#include <cmath>

#include "stage/stage.h"
#include "tween_state.h"

namespace stage {

double ease(Ease e, double t) {
    t = std::clamp(t, 0.0, 1.0);
    constexpr double s = 1.70158;
    // Builds an in-out curve from an ease-in: the first half runs it at double speed and half
    // height, the second half is its mirror image. With the quadratic at t = 0.75 this gives 1 -
    // 0.5 * 0.5 / 2 = 0.875.
    auto inOut = [t](auto in) { return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; };
    switch (e) {
        case Ease::Linear: return t;
        case Ease::QuadOut: return 1 - (1 - t) * (1 - t);
        case Ease::CubicOut: return 1 - std::pow(1 - t, 3);
        case Ease::QuintOut: return 1 - std::pow(1 - t, 5);
        case Ease::QuadIn: return t * t;
        case Ease::CubicIn: return t * t * t;
        case Ease::QuintIn: return std::pow(t, 5);
        case Ease::QuadInOut: return inOut([](double u) { return u * u; });
        case Ease::CubicInOut: return inOut([](double u) { return u * u * u; });
        case Ease::QuintInOut: return inOut([](double u) { return std::pow(u, 5); });
        case Ease::BackOut: {
            double u = t - 1;
            // Overshoots before settling: at t = 0.6, u is -0.4 and the result is about 1.099.
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::BackIn: return t * t * ((s + 1) * t - s);
        case Ease::BackInOut: return inOut([](double u) { return u * u * ((s + 1) * u - s); });
        case Ease::SineInOut: return -(std::cos(M_PI * t) - 1) / 2;
    }
    return t;
}

double readProp(const Node& n, Prop p) {
    switch (p) {
        case Prop::X: return n.x();
        case Prop::Y: return n.y();
        case Prop::ScaleX: return n.scaleX();
        case Prop::ScaleY: return n.scaleY();
        // Reads the horizontal scale alone, although writing this property goes through setScale.
        case Prop::Scale: return n.scaleX();
        case Prop::Rotation: return n.rotation();
        case Prop::Alpha: return n.alpha();
        case Prop::Custom: return 0;
    }
    return 0;
}

void writeProp(Node& n, Prop p, double v) {
    switch (p) {
        case Prop::X: n.setX(v); break;
        case Prop::Y: n.setY(v); break;
        case Prop::ScaleX: n.setScaleX(v); break;
        case Prop::ScaleY: n.setScaleY(v); break;
        case Prop::Scale: n.setScale(v); break;
        case Prop::Rotation: n.setRotation(v); break;
        case Prop::Alpha: n.setAlpha(v); break;
        case Prop::Custom: break;
    }
}

bool TweenState::ownerAlive() const {
    if (ownerTracked && owner.expired()) return false;
    return prop == Prop::Custom || bool(node);
}

/// Advances by one tick; returns false once the tween is over.
bool TweenState::step(double dt) {
    if (stopped || done) return false;
    if (!ownerAlive()) {
        // Ending as stopped, not done, skips onComplete. This comes before the pause check, so a
        // paused tween also ends with its owner.
        stopped = true;
        return false;
    }
    if (paused) return true;
    // When counting ticks, dt is ignored and the duration is a number of steps.
    elapsed += ticks ? 1.0 : dt;
    double p = duration <= 0 ? 1.0 : elapsed / duration;
    if (p > 1.0 - 1e-9) p = 1.0;  // 30 steps of 1/30 s must end exactly
    apply(p);
    if (stopped || !ownerAlive()) return false;  // the update stopped it, or took its owner down
    if (p >= 1.0) {
        done = true;
        if (onComplete) {
            // Runs a copy, because the callback may replace onComplete through a handle while it
            // is executing.
            auto fn = onComplete;
            fn();
        }
        return false;
    }
    return true;
}

void TweenState::apply(double p) {
    // The end value is assigned directly, so rounding in the easing cannot leave it slightly off.
    value = p >= 1.0 ? to : from + (to - from) * ease(easing, p);
    if (prop != Prop::Custom) {
        if (Node* n = node.get()) writeProp(*n, prop, value);
    }
    if (onUpdate) {
        auto fn = onUpdate;
        fn(value);
    }
}

void Tween::stop() {
    if (s_) s_->stopped = true;
}
void Tween::pause() {
    if (s_) s_->paused = true;
}
void Tween::resume() {
    if (s_) s_->paused = false;
}
// A paused tween still counts as running.
bool Tween::running() const { return s_ && !s_->stopped && !s_->done && s_->ownerAlive(); }
bool Tween::paused() const { return s_ && s_->paused; }
double Tween::value() const { return s_ ? s_->value : 0; }
Tween& Tween::onComplete(std::function<void()> fn) {
    if (s_) s_->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::onUpdate(std::function<void(double)> fn) {
    if (s_) s_->onUpdate = std::move(fn);
    return *this;
}
void Tween::finish() {
    if (!running()) return;
    s_->elapsed = s_->duration;
    s_->paused = false;
    // Keeps the state alive if a callback drops or reassigns this handle.
    auto keep = s_;
    Stage::Hold hold(keep->stage);
    // Elapsed already equals the duration, so this single step applies the end value and then
    // completes, unless the update callback stops it.
    keep->step(0);
}

}  // namespace stage
