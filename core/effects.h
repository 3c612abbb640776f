#pragma once
// Small animation behaviours of editor clips, and the little looks that answer a tap.
#include <initializer_list>

#include "stage/clip.h"
#include "stage/tween.h"

namespace glimmer {

/// A burst that plays once when asked and comes back to rest on frame 1 (the reward animations).
class PlayOnce : public stage::Clip {
public:
    PlayOnce();
};

/// A decoration with a few looks (its frames 1 to 5) that shows one of them at random each time
/// it is made, so the room looks a little different on every visit.
class DecorationDetail : public stage::Clip {
public:
    static constexpr int kLooks = 5;
    DecorationDetail();
};

/// An effect that waits hidden on frame 1 until code shows it and plays it from frame 2; it
/// stops on frame 49, its last look.
class EffectAnimation : public stage::Clip {
public:
    static constexpr int kEnd = 49;
    EffectAnimation();
    /// Shows it and plays it from the start (again, if it is already playing).
    void burst();
};

/// An effect that never takes a tap: it waits on frame 1, plays when told and hides itself on
/// frame 30.
class PassingEffect : public stage::Clip {
public:
    static constexpr int kEnd = 30;
    PassingEffect();
    void burst();
};

/// Calm mode (Data::calmMode, the family's, for children who are easily overwhelmed): panels come
/// and go this much slower, growing without an overshoot; nothing shakes; the passing sparkles
/// and the twinkles that only decorate stay away. Rules and rewards are the same.
inline constexpr double kCalmSlower = 2;
/// How long a panel's grow or shrink takes (`seconds` outside calm mode).
double panelSeconds(double seconds);
/// The ease a panel grows in with (`usual` outside calm mode; no overshoot in calm mode).
stage::Ease panelEase(stage::Ease usual);
/// Whether a shake (a "no" wobble, a wrong answer's jolt) may play: never in calm mode.
bool shakesAllowed();

/// A question's panel (leave? a new game? remove this pony?) grows to `to` (or shrinks away to 0)
/// over `seconds`, while its shade, the panel's child named "dim", keeps covering the whole screen
/// and only fades: the shade is there from the first frame, never a dark box growing with the
/// panel. Returns the panel's scale tween (its completion is the caller's).
stage::Tween scaleQuestion(stage::Object* owner, stage::Node* panel, double to, double seconds, stage::Ease ease);
/// The shade of a question as its panel stands now: full size whatever the panel's scale, and
/// as opaque as the panel is grown (the panel at full size: the shade as drawn).
void keepShadeWhole(stage::Node& panel);

/// A loop that only decorates (butterflies, twinkles): it plays while the child plays, and once
/// nothing has been touched for kRestSeconds it comes to rest at the start of its loop, its whole
/// subtree held still, until the next touch; a screen where only decorations moved is then still
/// and the window draws nothing.
class Decoration : public stage::Clip {
public:
    static constexpr double kRestSeconds = 8;
    Decoration();
    bool resting() const { return resting_; }

protected:
    void onAddedToStage() override;

private:
    void watch();
    bool watching_ = false;
    bool resting_ = false;
};

/// A twinkle that only decorates: it rests out of sight while calm mode is on (and rests as any
/// decoration does).
class CalmHidden : public Decoration {
public:
    CalmHidden();

private:
    void follow();
    bool hidden_ = false;
};

/// A picture laid over buttons that lets every tap through to what is below, children included.
class TapThroughOverlay : public stage::Clip {
public:
    TapThroughOverlay();
};

/// A few swings of one property of `n`, `step` seconds each, through `values` (the last is where
/// it rests). The swings belong to the node itself: they outlive the screen that started them and
/// end with the node.
void swing(stage::Node* n, stage::Prop p, std::initializer_list<double> values, double step);

/// The pony is pleased: a nod, its ears flick, a happy whinny (no game state changes).
void ponyNods(stage::Node* pony);

}  // namespace glimmer
