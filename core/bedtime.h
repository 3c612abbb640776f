#pragma once
// Bedtime: a play time a grown-up sets behind the gate (off, 15, 30, 45 or 60 minutes). When it is
// up, an activity in progress is let finish (it pays what was earned the usual way, at its own
// end) for at most kActivityGrace seconds; then every screen closes and the sleeping screen
// ("sleep") shows: the pony yawns, the stable's lights dim and the pony sleeps under the moon.
// It stays until the next day by the device's clock, or until a grown-up passes the gate there;
// a restart in between shows it again. Ten minutes and one minute before the end the pony yawns
// once in a corner of whatever screen is up, without words.
//
// Play time is counted on the stage's clock while the game runs (not while it waits in the
// background) and is the device's, whichever child plays; it starts over each day, when a
// grown-up sets a new play time, and when a grown-up wakes the pony.
// Kept in the store "glimmerpetbedtime": minutes, playedSeconds, day (YYYY-MM-DD, local),
// asleep.
#include <array>
#include <memory>
#include <string>

#include "stage/clip.h"
#include "stage/events.h"
#include "stage/stage.h"

namespace platform {
class Store;
}

namespace glimmer {

class Bedtime : public stage::Object {
public:
    /// The play times a grown-up may choose, in minutes (0: no bedtime).
    static constexpr std::array<int, 5> kChoices{0, 15, 30, 45, 60};
    /// Seconds before the end at which the pony yawns once.
    static constexpr std::array<int, 2> kWarnings{600, 60};
    /// Seconds an activity in progress when the time is up may still take to come to its end.
    static constexpr int kActivityGrace = 300;
    /// Seconds of play between saves of the count (and at every warning and at bedtime).
    static constexpr int kSaveEvery = 10;

    Bedtime();
    ~Bedtime() override;
    /// The running game's bedtime (made by the outer timeline; null before it exists).
    static Bedtime* current();

    int minutes() const { return minutes_; }
    /// A grown-up's choice (one of kChoices; anything else is taken as off). The count starts over.
    void setMinutes(int minutes);
    /// The choice after the current one (off after the longest): the settings' button steps so.
    static int nextChoice(int minutes);

    double playedSeconds() const { return played_; }
    /// Play time left today (a large number when there is no bedtime).
    double secondsLeft() const;
    /// The pony is asleep: the sleeping screen shows until the next day or the gate.
    bool asleep() const { return asleep_; }
    /// The time is up but an activity is still being finished.
    bool due() const { return dueFor_ >= 0; }
    /// Whether the sleeping screen has played its falling asleep already (it then shows the pony
    /// asleep at once: a restart, or the screen made again).
    bool fellAsleep() const { return fellAsleep_; }
    void markFellAsleep() { fellAsleep_ = true; }

    /// A grown-up passed the gate on the sleeping screen: the pony wakes, play time starts over.
    void wake();
    /// The start-up (the title's first entry): shows the sleeping screen if the pony is asleep.
    void atStartUp();

    /// One second of play (the stage's timer calls it; tests may too).
    void second();

private:
    std::string today() const;
    void newDayIfSo();
    void goToBed();
    void save();
    void warn();

    platform::Store* store_ = nullptr;  // Data's: every store is opened in core/data.cpp
    stage::Timer timer_;
    int minutes_ = 0;
    double played_ = 0;
    std::string day_;
    bool asleep_ = false;
    bool fellAsleep_ = false;
    int dueFor_ = -1;
    int sinceSave_ = 0;
};

/// The pony's yawn of warning: a pony face slides up in the bottom corner, yawns once and goes.
class YawnPony : public stage::Clip {
public:
    YawnPony();
    static std::vector<std::string> contract();
    void yawn();
};

}  // namespace glimmer
