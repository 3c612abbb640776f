/*
 * Forwards what the screens ask of the platform to the ports held in one shared Services record.
 * Each call looks its port up at that moment and, while it is unset, does nothing or answers with
 * an empty, zero, false or fallback value.
 */
#include "core/services.h"

#include "core/data.h"
#include "platform/ads.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "stage/node.h"

namespace glimmer {

Services& services() {
    // Made on the first call, so it is ready even for code that runs before main.
    static Services s;
    return s;
}

void playSound(const std::string& name, double volume) {
    if (Data::quietMode) return;
    if (auto* a = services().audio) a->play(name, volume, 1);
}

Sound playSoundThen(stage::Object& owner, const std::string& name, double volume, std::function<void()> onEnd) {
    auto* a = services().audio;
    if (!a) return {};
    // The token is tested when the sound ends, not when it starts, so an owner destroyed meanwhile
    // gets no call.
    return Sound(a->play(name, volume, 1, [alive = owner.aliveToken(), fn = std::move(onEnd)] {
        if (!alive.expired() && fn) fn();
    }));
}

Sound playKept(const std::string& name, double volume, bool loop) {
    auto* a = services().audio;
    if (!a) return {};
    return Sound(a->play(name, volume, loop ? platform::kLoopForever : 1));
}

bool Sound::playing() const { return channel_ && channel_->playing(); }
double Sound::volume() const { return channel_ ? channel_->volume() : 0.0; }
void Sound::setVolume(double v) {
    if (channel_) channel_->setVolume(v);
}
void Sound::stop() {
    if (channel_) channel_->stop();
}

void preparePictures(stage::Node* node) {
    if (node && services().prepare) services().prepare(*node);
}

double deviceNowMs() { return services().clock ? services().clock->nowMs() : 0; }

std::string setting(const std::string& name) { return services().settings ? services().settings->get(name) : std::string(); }

double settingNumber(const std::string& name, double fallback) {
    return services().settings ? services().settings->getNumber(name, fallback) : fallback;
}

bool advertsOffered() { return services().ads && services().ads->offersAdverts(); }

bool showInterstitialIfLoaded() {
    auto* ads = services().ads;
    // The advert is asked to show only after it reports loaded; a refusal to show also gives
    // false.
    return ads && ads->interstitialLoaded() && ads->showInterstitial();
}

void playEffect(const std::string& name) { playSound(name, Data::effectsVolume * Session::effectsVolMultiplier); }

}  // namespace glimmer
