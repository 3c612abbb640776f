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

/// The dropper's steps: 0 spots used, 1, 2 (done). A used spot never reacts again.
class DropTool : public StepTool {
public:
    static constexpr double kHomeSeconds = 0.5;

    explicit DropTool(StepHost& host);

    void begin(int step, stage::Clip& tool) override;
    void detach() override;

    void startDragAnimTool(stage::Event& e);
    void stopDragAnimTool();
    void changeToolByOrigin();

    int animsPlayed = 0;
    bool held() const { return held_; }

private:
    void follow(stage::Event& e);
    bool useSpot(int i);
    void stopFollowing();

    stage::Ref<stage::Clip> tool_;
    stage::Point grab_;
    bool held_ = false;
};

class MinigameTool : public StepTool {
public:
    static constexpr double kHomeSeconds = 0.5;
    static constexpr double kWaitSeconds = 1;    // over hitZone until the game opens
    static constexpr double kOpenSeconds = 1;    // the veil and the panel, in and out

    explicit MinigameTool(StepHost& host);

    void begin(int step, stage::Clip& tool) override;
    void detach() override;

    void startDragMinigameTool(stage::Event& e);
    void stopDragMinigameTool();
    void checkMinigameReady();
    void goMinigame();
    void initMinigame();
    void finishMinigame();
    void finishStep();

    bool locked() const { return locked_; }

private:
    void follow(stage::Event& e);
    void stopFollowing();

    stage::Ref<stage::Clip> tool_;
    stage::Point grab_;
    bool held_ = false;
    bool locked_ = false;
};

}  // namespace glimmer
