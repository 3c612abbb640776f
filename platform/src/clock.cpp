/*
 * Gives the time in Unix milliseconds, either from the system clock or from a settable base that
 * moves on with virtual and manually added seconds.
 */
#include "platform/clock.h"

#include <chrono>

namespace platform {

double WallClock::nowMs() const {
    using namespace std::chrono;
    return double(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()) / 1000.0;
}

SettableClock::SettableClock(double unixMs, std::function<double()> virtualSeconds)
    : virtualSeconds_(std::move(virtualSeconds)) {
    set(unixMs);
}

double SettableClock::virtualNow() const { return (virtualSeconds_ ? virtualSeconds_() : 0.0) + manual_; }

void SettableClock::set(double unixMs) {
    baseMs_ = unixMs;
    virtualAtSet_ = virtualNow();
}

void SettableClock::advance(double seconds) { manual_ += seconds; }

// With the virtual source standing at 2, set(5000) and then advance(3) give 5000 + (5 - 2) * 1000
// = 8000.
double SettableClock::nowMs() const { return baseMs_ + (virtualNow() - virtualAtSet_) * 1000.0; }

}  // namespace platform
