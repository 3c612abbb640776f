#pragma once
// Tweens, delayed calls and timers, all driven by the stage's virtual clock.
//
// A tween targets one property of one node. Starting another tween of the same property of the
// same node stops the running one, and the stopped tween's completion never runs. Tweens, delayed
// calls and timers hold their node and their owner weakly: once either is gone they do nothing
// and are dropped, so a completion never runs on a controller that has died (see Stage::tween).
#include <functional>
#include <memory>
#include <string>

#include "stage/node.h"

namespace stage {

enum class Ease {
    Linear,
    QuadOut, CubicOut, QuintOut,
    QuadIn, CubicIn, QuintIn,
    QuadInOut, CubicInOut, QuintInOut,
    BackOut, BackIn, BackInOut,
    SineInOut,
};
/// Eased progress for t in [0, 1] (back easings overshoot with the usual constant 1.70158).
double ease(Ease e, double t);

enum class Prop { X, Y, ScaleX, ScaleY, Scale, Rotation, Alpha, Custom };

/// Duration either in seconds of virtual time or in ticks.
struct Duration {
    double value = 0;
    bool ticks = false;
    static Duration seconds(double s) { return {s, false}; }
    static Duration frames(double n) { return {n, true}; }
};

struct TweenState;

/// Handle on a running tween (empty handles are harmless).
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> s) : s_(std::move(s)) {}
    void stop();
    void pause();
    void resume();
    bool running() const;   // started, not finished, not stopped (paused counts as running)
    bool paused() const;
    /// Current value of the tweened property.
    double value() const;
    Tween& onComplete(std::function<void()> fn);
    Tween& onUpdate(std::function<void(double)> fn);
    /// Jump to the end now (runs the last update and the completion).
    void finish();

private:
    std::shared_ptr<TweenState> s_;
};

class Timer;

}  // namespace stage
