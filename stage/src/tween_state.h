#pragma once
// Internal state of tweens and timers (shared by stage.cpp and tween.cpp).
#include <functional>
#include <memory>
#include <string>

#include "stage/node.h"
#include "stage/tween.h"

namespace stage {

class Stage;

double readProp(const Node& n, Prop p);
void writeProp(Node& n, Prop p, double v);

struct TweenState {
    Stage* stage = nullptr;
    Ref<Node> node;                 // property tweens
    std::weak_ptr<void> owner;      // whoever started it (always set for value tweens)
    bool ownerTracked = false;
    const Object* ownerObject = nullptr;  // read only while the owner is alive
    const void* ownerKey = nullptr;
    Prop prop = Prop::X;
    std::string key;
    double from = 0, to = 0, duration = 0, elapsed = 0, value = 0;
    bool ticks = false, paused = false, done = false, stopped = false;
    Ease easing = Ease::QuadOut;
    std::function<void()> onComplete;
    std::function<void(double)> onUpdate;

    bool ownerAlive() const;
    bool step(double dt);
    void apply(double p);
    bool sameTarget(const TweenState& o) const {
        if (prop == Prop::Custom || o.prop == Prop::Custom)
            return prop == o.prop && ownerKey == o.ownerKey && key == o.key;
        return prop == o.prop && node.get() == o.node.get();
    }
};

struct TimerState {
    Stage* stage = nullptr;
    std::weak_ptr<void> owner;
    bool tracked = false;
    const Object* ownerObject = nullptr;  // read only while the owner is alive
    bool inTicks = false;
    double delay = 0;               // seconds, or ticks when inTicks
    double due = 0;                 // stage time (or tick count) of the next firing
    int repeat = 0;                 // 0: forever
    int count = 0;
    bool running = false;
    bool cancelled = false;
    bool oneShot = false;           // a delayed call
    std::function<void()> onTimer;
    std::function<void()> onComplete;
    bool alive() const { return !cancelled && (!tracked || !owner.expired()); }
};

}  // namespace stage
