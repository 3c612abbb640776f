#pragma once
// The step engine of the grooming activities. The activity node's frame n is step n; the tool of
// the step is found by name on that frame (clickTool_n, tool_n, alphaTool_n, drawTool_n) and the
// step completes once, paying 10 coins, after which a fade over tranz_mc brings the next frame.
// The frame holding `done` pays a diamond and waits for the done button.
//
// Every position is in the activity's space, which is the stage's (the activity sits at the origin,
// unscaled), so tools, items, targets and the pointer compare directly.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "grooming/activity_frame.h"
#include "stage/geom.h"

namespace glimmer {

class PaintTool;

enum class StepKind : unsigned { Click = 1, Drag = 2, Rub = 4, Paint = 8 };

/// How the paint tool's sound keeps going after one playback ends.
enum class SoundRepeat {
    WhileActiveFrame,   // while the tool shows its frame 2 (the pointer is over hitZone)
    WhileInsideHitZone, // while the tool's position lies inside the bounds of hitZone
};

struct PaintSettings {
    int canvasWidth = 1200;                       // the canvas is canvasWidth x 750
    std::array<double, 14> percentVar{2, 4, 2, 2, 8, 8, 2, 2, 2, 2, 2, 2, 2, 2};  // by step number
    std::vector<int> revealSteps;                 // every other paint step erases
    int refreshEvery = 8;                         // composition refresh every N stroke updates
    bool strokeOnTick = false;                    // stroke updates per tick while held, not per move
    bool strokeOnScreen = false;                  // pointer moves and releases anywhere on the screen
    bool activeWhileHeld = false;                 // the tool shows frame 2 whenever held
    std::array<std::string, 14> toolSound{};      // by step number ("" = no sound)
    SoundRepeat repeat = SoundRepeat::WhileActiveFrame;
};

struct CareSettings {
    int skipCode = 0;
    double delayNr = 0.5;                         // seconds of each fade of the transition
    double alphaAddVal = 0.005;                   // opacity per pointer move in a rub step
    bool horseSoundAtDone = true;                 // HorseSound 0.5 s after the done step shows
    std::vector<std::string> hiddenWhileHeld;     // props hidden while a tool follows the pointer
    int skippedFrame = 0;                         // a frame the transition passes over (0: none)
    unsigned kinds = unsigned(StepKind::Paint);   // the step kinds the activity uses
    bool hasFluturi = false;
    PaintSettings paint;
};

class CareToolEngine : public ActivityFrame {
public:
    explicit CareToolEngine(CareSettings s);
    ~CareToolEngine() override;

    const CareSettings& settings() const { return s_; }

    // --- steps ----------------------------------------------------------------------------------
    void initMove();
    void checkTool();
    void removeCheck() override;
    // click
    void startClickTool();
    void finishClick();
    // drag
    void startDragTool();
    void stopDragTool();
    void checkDistance();
    void backListeners();
    // rub
    void startDragAlphaTool();
    void stopDragAlphaTool();
    void changeAlpha(int item);
    // cursor
    void setCustomMouse();
    void setDefaultMouse();
    void moveCursor(stage::Event& e);
    // rewards and transition
    void addMoney(int n);
    void addDiamonds(int n);
    void showScore();
    void startTranzAfterTime();
    void startTranzAnim();
    void nextFr();
    void tranzInv();
    void playHorseSound();

    /// Completes the current step: 10 coins, then the transition 2 s later.
    void completeStep();
    void showHint(bool shown);

    // --- engine state ---------------------------------------------------------------------------
    int currentMoveNr = 1;
    int moveIteration = 0;
    int currentIteration = 0;
    int totalIteration = 0;
    stage::Ref<stage::Clip> currentTool;
    stage::Point originalToolPoint;
    stage::Ref<stage::Node> selectedMove;
    stage::Point originalMovePoint;
    bool canSelectTool = true;
    stage::Ref<stage::Clip> hint;
    double delayNr;
    double alphaAddVal;

    PaintTool& paint() { return *paint_; }
    /// Steps completed so far (each paid once).
    int completedSteps() const { return completed_; }

protected:
    void startToolCheck() override;
    void setUpActivity() override;
    RewardCounters::Variant rewardVariant() override;
    void onRemovedFromStage() override;

private:
    bool uses(StepKind k) const { return s_.kinds & unsigned(k); }
    stage::Node* pointerSurface();
    void pointerMoved(stage::Event& e);
    void setHeldPropsShown(bool shown);
    void startDone();
    stage::Node* tranz() const;

    CareSettings s_;
    std::unique_ptr<PaintTool> paint_;
    bool following_ = false;     // moveCursor is wired
    bool checking_ = false;      // checkTool runs per tick
    bool clickUsed_ = false;     // the click tool already went
    bool rubbing_ = false;       // reveal items listen to moves
    std::vector<bool> itemListening_;
    int completed_ = 0;
    int stepOfTool_ = 0;
};

}  // namespace glimmer
