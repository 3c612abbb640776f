/*
 * Plays the pony's falling asleep, or shows it already asleep, and holds that picture until it is
 * woken. On a first visit the timeline runs and its frame scripts close the eyes and then stop the
 * screen; the shared Bedtime object records that sleep was reached. A later visit finds that
 * record and jumps to the end.
 */
#include "hub/sleep_screen.h"

#include "core/bedtime.h"
#include "core/data.h"
#include "core/dressing.h"
#include "core/grown_up_gate.h"
#include "core/notices.h"
#include "core/services.h"
#include "core/shell.h"

namespace glimmer {

namespace {
// The Horse's frame whose lids are down (its blink).
constexpr int kLidsDown = 71;
}  // namespace

std::vector<std::string> SleepScreen::contract() {
    return {"maps", "deco_mc", "deco_mc/dirt_stable", "pony", "pony/horse", "wake_button"};
}

SleepScreen::SleepScreen() {
    if (auto* maps = child<stage::Clip>("maps")) maps->gotoAndStop("evening");
    dress(getChildByName("deco_mc"), Data::DECO_ARRAY[kStableRow]);
    if (auto* pony = getChildByName("pony")) dress(pony->getChildByName("horse"), Data::DECO_ARRAY[kHorseRow]);
    // STABLE_CLEAN 0 leaves the dirt fully opaque, 1 gives about 0.67 and 3 hides it; dividing by
    // 3.0 avoids integer division.
    if (auto* deco = getChildByName("deco_mc"))
        if (auto* d = deco->getChildByName("dirt_stable")) d->setAlpha(1 - Data::STABLE_CLEAN / 3.0);
    onTap(getChildByName("wake_button"), this, &SleepScreen::askToWake);
    addFrameScript(kEyesClose, [this] { closeEyes(); });
    addFrameScript(kAsleep, [this] { fallAsleep(); });
    // The music rests while the pony sleeps.
    if (auto* music = shell::music()) music->notify(notices::musicRest);
    Bedtime* b = Bedtime::current();
    // The jump passes over kEyesClose, so the lids are lowered by hand here. Returning early skips
    // the yawn and the final play(), which would set the held picture moving.
    if (b && b->fellAsleep()) {
        gotoAndStop(kAsleep);
        closeEyes();
        fallAsleep();
        return;
    }
    if (auto* horse = getChildByName("pony") ? getChildByName("pony")->getChildByName("horse") : nullptr)
        if (auto* c = dynamic_cast<stage::Clip*>(horse)) c->gotoAndStop(1);
    if (auto* pony = child<stage::Clip>("pony")) pony->gotoAndPlay(2);
    playEffect("YawnSound");
    play();
}

void SleepScreen::closeEyes() {
    if (auto* pony = getChildByName("pony"))
        if (auto* horse = pony->child<stage::Clip>("horse")) horse->gotoAndStop(kLidsDown);
}

void SleepScreen::fallAsleep() {
    stop();
    if (auto* b = Bedtime::current()) b->markFellAsleep();
}

void SleepScreen::askToWake() {
    Data::playButtonSound();
    // The callback captures nothing and looks up the music and Bedtime afresh when it runs, so it
    // does not rely on this screen or on either still being there.
    askGrownUp(this, [] {
        if (auto* music = shell::music()) music->notify(notices::musicBack);
        if (auto* b = Bedtime::current()) b->wake();
    });
}

}  // namespace glimmer
