#pragma once
// The device's calendar clock. Only the daily reward reads it; everything else runs on the stage's
// virtual clock, so a headless run can pin the date and still be deterministic.
#include <functional>

namespace platform {

/// Real wall-clock time: milliseconds since the Unix epoch (UTC).
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual double nowMs() const;
};

/// A wall clock pinned to a chosen moment that then moves with virtual time, so a scripted run
/// sees "the next day" exactly when its virtual clock says so.
class SettableClock : public WallClock {
public:
    /// `virtualSeconds` reports the external virtual time (e.g. the stage's now()); without it the
    /// clock only moves through advance().
    explicit SettableClock(double unixMs = 0, std::function<double()> virtualSeconds = {});
    /// From now on nowMs() reads `unixMs` plus the virtual time elapsed since this call.
    void set(double unixMs);
    /// Moves the clock by hand (adds to whatever the virtual source reports).
    void advance(double seconds);
    double nowMs() const override;

private:
    double virtualNow() const;
    std::function<double()> virtualSeconds_;
    double baseMs_ = 0;
    double virtualAtSet_ = 0;
    double manual_ = 0;
};

}  // namespace platform
