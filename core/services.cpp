#include "core/services.h"

#include "core/data.h"
#include "platform/audio.h"
#include "stage/node.h"

namespace glimmer {

Services& services() {
    static Services s;
    return s;
}

void playSound(const std::string& name, double volume) {
    if (Data::quietMode) return;
    if (auto* a = services().audio) a->play(name, volume, 1);
}

std::shared_ptr<platform::Channel> playSoundThen(stage::Object& owner, const std::string& name, double volume,
                                                 std::function<void()> onEnd) {
    auto* a = services().audio;
    if (!a) return nullptr;
    return a->play(name, volume, 1, [alive = owner.aliveToken(), fn = std::move(onEnd)] {
        if (!alive.expired() && fn) fn();
    });
}

void playEffect(const std::string& name) { playSound(name, Data::effectsVolume * Session::effectsVolMultiplier); }

}  // namespace glimmer
