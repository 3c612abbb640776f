#include "core/services.h"

#include "core/data.h"
#include "platform/audio.h"

namespace glimmer {

Services& services() {
    static Services s;
    return s;
}

void playSound(const std::string& name, double volume) {
    if (Data::quietMode) return;
    if (auto* a = services().audio) a->play(name, volume, 1);
}

void playEffect(const std::string& name) { playSound(name, Data::effectsVolume * Data::effectsVolMultiplier); }

}  // namespace glimmer
