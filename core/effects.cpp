/*
 * Holds the small animations that screens share and the rules by which calm mode tones them down.
 * The clips drive themselves through frame scripts: they wait on frame 1, and a burst starts at
 * frame 2 to get past the script that stops them. Calm mode is read at the moment of use, so a
 * change takes effect without rebuilding a screen.
 */
#include "core/effects.h"

#include <algorithm>
#include <cmath>

#include "core/data.h"
#include "core/services.h"
#include "stage/stage.h"

namespace glimmer {

PlayOnce::PlayOnce() {
    stop();
    int last = totalFrames();
    // A clip of a single frame gets no script, as it is already at its resting frame.
    if (last > 1) addFrameScript(last, [this] { gotoAndStop(1); });
}

DecorationDetail::DecorationDetail() {
    // A clip under construction may have no stage yet, so the game's own stage lends its random
    // numbers; without either, the first look is shown.
    stage::Stage* st = stage() ? stage() : services().stage;
    double r = st ? st->random().next() : 0;
    gotoAndStop(std::min(int(std::floor(r * kLooks)) + 1, totalFrames()));
}

EffectAnimation::EffectAnimation() {
    stop();
    setVisible(false);
    addFrameScript(1, [this] {
        stop();
        setVisible(false);
    });
    // The clip stops here still visible; it is frame 1 that hides it.
    addFrameScript(kEnd, [this] { stop(); });
}

void EffectAnimation::burst() {
    if (Data::calmMode) return;
    setVisible(true);
    gotoAndPlay(2);
}

PassingEffect::PassingEffect() {
    stop();
    setMouseEnabled(false);
    setMouseChildren(false);
    addFrameScript(1, [this] { stop(); });
    // The clip is hidden here but not stopped; the script on frame 1 does that.
    addFrameScript(kEnd, [this] { setVisible(false); });
}

void PassingEffect::burst() {
    if (Data::calmMode) return;
    setVisible(true);
    gotoAndPlay(2);
}

double panelSeconds(double seconds) { return Data::calmMode ? seconds * kCalmSlower : seconds; }

stage::Ease panelEase(stage::Ease usual) {
    if (!Data::calmMode) return usual;
    // Calm mode keeps only the direction: BackIn becomes QuadIn, and whatever else was asked for
    // becomes QuadOut.
    return usual == stage::Ease::BackIn ? stage::Ease::QuadIn : stage::Ease::QuadOut;
}

bool shakesAllowed() { return !Data::calmMode; }

void keepShadeWhole(stage::Node& panel) {
    stage::Node* dim = panel.getChildByName("dim");
    if (!dim) return;
    const double s = panel.scaleX();
    // Undo the panel's scale on the shade, round the panel's own point (where the shade is drawn
    // from): a panel scaled to nothing shows nothing, shade and all.
    dim->setScale(s > 1e-6 ? 1 / s : 1);
    // At scale 0.5 the shade is drawn at 2 and half opaque; an overshoot to 1.1 would give an
    // alpha above 1, hence the clamp.
    dim->setAlpha(std::clamp(s, 0.0, 1.0));
}

stage::Tween scaleQuestion(stage::Object* owner, stage::Node* panel, double to, double seconds, stage::Ease ease) {
    stage::Stage* st = panel ? panel->stage() : nullptr;
    if (!st) return {};
    // Sets the shade right at once, before the tween's first update.
    keepShadeWhole(*panel);
    return st->tween(owner, panel, stage::Prop::Scale, to, stage::Duration::seconds(seconds), ease)
        .onUpdate([ref = panel->ref()](double) {
            if (auto* p = ref.get()) keepShadeWhole(*p);
        });
}

Decoration::Decoration() {
    setMouseEnabled(false);
    setMouseChildren(false);
}

void Decoration::onAddedToStage() {
    // Coming back to a stage must not register a second watcher.
    if (watching_ || !stage()) return;
    watching_ = true;
    stage()->beforeTime(this, [this] { watch(); });
}

void Decoration::watch() {
    stage::Stage* st = stage();
    if (!st) return;
    const bool idle = double(st->tickCount() - st->lastInputTick()) > kRestSeconds * st->fps();
    if (!idle) {
        if (resting_) setHeld(false);
        resting_ = false;
    } else if (!resting_ && (!isPlaying() || currentFrame() == 1)) {
        // Rest begins only with the clip stopped or on frame 1, so that a movement is not frozen
        // halfway.
        resting_ = true;
        setHeld(true);
    }
}

CalmHidden::CalmHidden() {
    on(stage::Ev::EnterFrame, this, &CalmHidden::follow);
    follow();
}

void CalmHidden::follow() {
    // Acts only on a change; otherwise play() would be called on every tick.
    if (Data::calmMode == hidden_) return;
    hidden_ = Data::calmMode;
    setVisible(!hidden_);
    if (hidden_) stop();
    else play();
}

TapThroughOverlay::TapThroughOverlay() {
    setMouseEnabled(false);
    setMouseChildren(false);
}

void swing(stage::Node* n, stage::Prop p, std::initializer_list<double> values, double step) {
    stage::Stage* st = n ? n->stage() : nullptr;
    if (!st) return;
    double t = 0;
    for (double v : values) {
        // The legs start one step apart, each as the one before it ends, and the stage is asked
        // for again because the node may have left it meanwhile.
        st->delay(n, t, [n, p, v, step] {
            if (auto* s = n->stage()) s->tween(n, n, p, v, stage::Duration::seconds(step), stage::Ease::QuadInOut);
        });
        t += step;
    }
}

void ponyNods(stage::Node* pony) {
    if (!pony) return;
    // The pony turns about its hooves: leaning forward dips its head, twice, like a nod.
    swing(pony, stage::Prop::Rotation, {1.6, -0.4, 1.3, 0.0}, 0.16);
    swing(pony, stage::Prop::ScaleY, {0.985, 1.01, 0.99, 1.0}, 0.16);
    if (auto* ears = pony->child<stage::Clip>("ears")) ears->gotoAndPlay(2);
    playEffect("HorseSound");
}

}  // namespace glimmer
