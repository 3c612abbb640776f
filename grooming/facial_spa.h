#pragma once
// The facial spa: seven paint steps on the pony's face (wipe, foam on, foam off, cream on, cream
// and cucumbers off, mist on, mist dried), the eye drops, the squish game behind the magnifier;
// the done button fills the facial bar (FACIAL_HEALTH).
//
// The paint steps update their strokes every tick while the tool is held (holding still still
// counts as an update), and the tool shows its busy frame from the moment it is taken.
#include "grooming/care_tool_engine.h"
#include "grooming/spa_tools.h"

namespace glimmer {

/// The spa settings: reveal steps 2, 4 and 6, the towel's sound but the spray's on step 6.
CareSettings facialSpaSettings();

class FacialSpa : public CareToolEngine {
public:
    FacialSpa();
    static std::vector<std::string> contract();
    bool timedGame() const override { return true; }  // the squish game
    void loadItems();

    DropTool& drops() { return *drops_; }
    MinigameTool& minigame() { return *minigame_; }

protected:
    void setUpActivity() override;

private:
    DropTool* drops_ = nullptr;
    MinigameTool* minigame_ = nullptr;
};

/// A drop animation of the spa (anim_1, anim_2): waits on frame 1; played from frame 2, it stops
/// at its frame 26 and sends the activity's dropper home from there (unless the child holds it).
class EyeDropAnim : public stage::Clip {
public:
    static constexpr int kHandBack = 26;
    EyeDropAnim();

private:
    void handBack();
};

}  // namespace glimmer
