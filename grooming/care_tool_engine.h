#pragma once
// The step engine of the grooming activities. The activity node's frame n is step n; the tool of
// the step is found by name on that frame (clickTool_n, tool_n, alphaTool_n, and each StepTool's
// prefix: drawTool_n …).
//
// The engine owns each step's life, in this order:
//   set up (initMove: hint shown, tool home)
//     -> held      (toolPickedUp: hint hidden, custom cursor, held props hidden)
//     -> released  (toolReleased: cursor and hint back, the tool flies home) -> held again …
//     -> done      (toolDone: the tool goes; completeStep: 10 coins)
//     -> 2 s later the transition (fadeToNextStep: 1 s, fade in) -> next frame, set up, fade out.
// The frame holding `done` pays a diamond and waits for the done button (the back button and the
// back key finish as it does too, asking nothing). Click, drag and rub are
// the engine's own kinds; any other kind is a StepTool (grooming/step_tool.h) that reports to the
// engine through StepHost and never touches the engine's state.
//
// An activity is this engine with its CareSettings; what an activity does beyond the settings
// goes into the hooks below (each does nothing, or the usual thing, unless overridden).
//
// Every position is in the activity's space, which is the stage's (the activity sits at the origin,
// unscaled), so tools, items, targets and the pointer compare directly.
#include <memory>
#include <string>
#include <vector>

#include "grooming/activity_frame.h"
#include "grooming/care_settings.h"
#include "grooming/step_tool.h"
#include "stage/geom.h"

namespace glimmer {

class PaintTool;

class CareToolEngine : public ActivityFrame, public StepHost {
public:
    explicit CareToolEngine(CareSettings s);
    ~CareToolEngine() override;

    const CareSettings& settings() const { return s_; }
    /// A step's coin roll and the fade to the next step run by themselves: under a question or a
    /// panel they hold still, and go on once it is answered or closed.
    bool timedGame() const override { return true; }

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
    void changeAlpha(int item, double steps = 1);
    /// The finger's travel one rub step stands for (px).
    static constexpr double kRubStep = 10;
    // cursor
    void setCustomMouse();
    void setDefaultMouse();
    void moveCursor(stage::Event& e);
    // rewards and transition
    void addMoney(int n);
    void addDiamonds(int n);
    void showScore();
    void fadeToNextStep();
    void showNextStep();
    void hideStepFade();
    void playHorseSound();

    /// Completes the current step, the one way every kind ends a step: 10 coins, then the
    /// transition 2 s later.
    void completeStep();
    void showHint(bool shown);

    // --- what a tool reports (StepHost) ----------------------------------------------------------
    void toolPickedUp() override;
    void toolGrabbed() override;
    void toolReleased() override;
    void toolReleased(double seconds) override;
    void toolDone() override;
    bool isCurrentTool(const stage::Node* tool) const override;
    stage::Clip& activity() override { return *this; }
    const CareSettings& careSettings() const override { return s_; }
    stage::Node& pointerSurface() override;
    stage::Node& releaseSurface() override;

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
    double fadeSeconds;
    double rubAlphaStep;

    PaintTool& paint() { return *paint_; }
    /// Steps completed so far (each paid once).
    int completedSteps() const { return completed_; }

protected:
    /// Adds a tool kind (call from the activity's constructor, before enterActivity()).
    void addTool(std::unique_ptr<StepTool> tool);

    // --- hooks for the activities ---------------------------------------------------------------
    /// The drag scan brought `item` within reach of the tool and attached it (horseshoe care
    /// plays Cui here).
    virtual void itemPickedUp(stage::Node& item) { (void)item; }
    /// The drag scan put `item` into `target` (which then shows its frame 2; stable cleaning
    /// shows the toy that went in).
    virtual void itemDropped(stage::Node& item, stage::Clip& target) {
        (void)item;
        (void)target;
    }
    /// Step `step` is set up (its frame shown, its tool ready).
    virtual void stepSetUp(int step) { (void)step; }
    /// How much opacity rubbing over reveal item i adds for every kRubStep px the finger moves
    /// over it (1 reveals it at the first move over it, as horseshoe care's hammer does). Rubbing
    /// counts the distance, not the pointer events: a fast rub in a window sends fewer of them.
    virtual double rubAmount(int item) {
        (void)item;
        return rubAlphaStep;
    }
    /// Reveal item i became fully shown (horseshoe care plays HammerSound here).
    virtual void itemRevealed(int item) { (void)item; }
    /// A held tool was let go before its work was done: the hint comes back (horseshoe care
    /// shows it only once the tool is in view, see showHintOnceHome).
    virtual void showHintAfterRelease() { showHint(true); }
    /// The hint comes back at once if the step's tool shows, otherwise once it has flown home
    /// into view, unless it is taken again first.
    void showHintOnceHome();
    /// Step `step` is complete, just before it pays (every kind ends here).
    virtual void stepDone(int step) { (void)step; }
    /// The done step is shown (horseshoe care shows its decorations here).
    virtual void doneStepShown() {}

    void startToolCheck() override;
    void setUpActivity() override;
    void onRemovedFromStage() override;

private:
    bool uses(StepKind k) const { return s_.kinds & unsigned(k); }
    void takeTool(stage::Clip& clip, int step);
    void sendToolHome(double seconds);
    void pointerMoved(stage::Event& e);
    void setHeldPropsShown(bool shown);
    void startDone();
    stage::Node* stepFade() const;

    CareSettings s_;
    std::vector<std::unique_ptr<StepTool>> tools_;
    PaintTool* paint_ = nullptr;
    bool following_ = false;     // moveCursor is wired
    bool checking_ = false;      // checkTool runs per tick
    bool hintWhenSeen_ = false;  // checkTool brings the hint back once the tool is home
    bool clickUsed_ = false;     // the click tool already went
    bool rubbing_ = false;       // reveal items listen to moves
    std::vector<bool> itemListening_;
    stage::Point lastRub_;       // where the finger was at the last move of a rub
    int completed_ = 0;
    int stepOfTool_ = 0;
};

}  // namespace glimmer
