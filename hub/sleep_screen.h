#pragma once
// The sleeping screen ("sleep"): bedtime has come. The pony yawns in its stable, the lights dim
// and it sleeps under the moon in the window, Zs rising. Nothing here leads anywhere: the screen
// stays until the next day (core/bedtime.h looks at the device's clock) or until a grown-up taps
// the key in the corner and passes the gate. Found asleep (after a restart) the pony is already
// sleeping in the dark.
#include <string>
#include <vector>

#include "core/screen.h"

namespace glimmer {

class SleepScreen : public Screen {
public:
    SleepScreen();
    static std::vector<std::string> contract();

    /// The frames of falling asleep: the yawn starts on 1, the eyes close on kEyesClose, the last
    /// frame (kAsleep) is the sleeping picture the screen then holds.
    static constexpr int kEyesClose = 46;
    static constexpr int kAsleep = 120;

    /// The key in the corner: a grown-up may wake the pony through the gate.
    void askToWake();

private:
    void closeEyes();
    void fallAsleep();
};

}  // namespace glimmer
