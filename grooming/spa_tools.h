#pragma once
// The facial spa's two tool kinds. Both are carried by the point where the child took them (no
// custom cursor) and fly home over 0.5 s when let go too soon, wherever that happens.
//
// DropTool (animTool_<n>): the dropper is brought to two spots, zone_1 and zone_2. Over a spot the
// spot goes for good, its drop animation (anim_1, anim_2) plays from frame 2 with EyeDropSound and
// the dropper stops at the animation's place (it shows again there on the next tick while it is
// still the step's tool); at the animation's frame 26 the dropper flies home, unless the child has
// taken it again meanwhile (then it goes home only when let go). The second spot ends
// the step.
//
// MinigameTool (minigameTool_<n>): the magnifier is brought over hitZone and stays there; 1 s
// later the veil (overlay) fades in and the squish game (minigame_panel) grows open over 1 s, then
// starts. When the game says "finished" both fade and shrink away over 1 s and the step ends.
#include <string>

#include "grooming/step_tool.h"
#include "stage/geom.h"

namespace glimmer {

/// A tool the child carries by the point where they took it: the facial spa's dropper and
/// magnifier. Taken (when mayTake()), it follows the pointer and whileHeld() runs every tick; let
/// go too soon it shows its frame 1 and flies home over kHomeSeconds, ready to be taken again.
class CarriedTool : public StepTool {
public:
    static constexpr double kHomeSeconds = 0.5;

    using StepTool::StepTool;

    void begin(int step, stage::Clip& tool) override;
    void detach() override;

    /// A press on the tool.
    void take(stage::Event& e);
    /// The pointer let go anywhere while the tool is held.
    void letGo();

    bool held() const { return held_; }

protected:
    /// The step begins again: the kind's own state starts afresh.
    virtual void restart() {}
    virtual bool mayTake() const { return true; }
    /// Just taken: the kind's own look of a held tool.
    virtual void taken(stage::Clip&) {}
    /// Every tick while held (and followed).
    virtual void whileHeld() = 0;

    stage::Clip* tool() const { return tool_.get(); }
    /// The tool no longer follows the pointer, nor is whileHeld() run.
    void stopFollowing();
    /// The tool is no longer held: a release is not heard any more (it does not fly home).
    void holdEnds();

private:
    void follow(stage::Event& e);
    void tick() { whileHeld(); }

    stage::Ref<stage::Clip> tool_;
    stage::Point grab_;
    bool held_ = false;
};

/// The dropper's steps: 0 spots used, 1, 2 (done). A used spot never reacts again.
class DropTool : public CarriedTool {
public:
    explicit DropTool(StepHost& host);

    int animsPlayed = 0;

protected:
    void restart() override { animsPlayed = 0; }
    void whileHeld() override;

private:
    bool useSpot(int i);
};

class MinigameTool : public CarriedTool {
public:
    static constexpr double kWaitSeconds = 1;    // over hitZone until the game opens
    static constexpr double kOpenSeconds = 1;    // the veil and the panel, in and out

    explicit MinigameTool(StepHost& host);

    void goMinigame();
    void initMinigame();
    void finishMinigame();
    void finishStep();

    bool locked() const { return locked_; }

protected:
    void restart() override { locked_ = false; }
    bool mayTake() const override { return !locked_; }
    /// Held, the magnifier shows its frame 2.
    void taken(stage::Clip& tool) override;
    /// Over hitZone the magnifier stays there, and the game opens a second later.
    void whileHeld() override;

private:
    bool locked_ = false;
};

}  // namespace glimmer
