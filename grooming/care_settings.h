#pragma once
// What differs between the grooming activities: the step kinds they use and their settings. An
// activity is the step engine plus one of these (see horseWashingSettings()).
#include <array>
#include <string>
#include <vector>

namespace glimmer {

/// The kinds of step an activity uses. Click, drag and rub are the engine's own; every other kind
/// is a StepTool (grooming/step_tool.h): the paint tool, the facial spa's drop and minigame tools
/// (a new kind takes the next free bit).
enum class StepKind : unsigned { Click = 1, Drag = 2, Rub = 4, Paint = 8, Drop = 16, Minigame = 32 };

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
    double fadeSeconds = 0.5;                     // seconds of each fade of the transition
    double rubAlphaStep = 0.005;                  // opacity per pointer move in a rub step
    bool horseSoundAtDone = true;                 // HorseSound 0.5 s after the done step shows
    std::vector<std::string> hiddenWhileHeld;     // props hidden while a tool follows the pointer
    int skippedFrame = 0;                         // a frame the transition passes over (0: none)
    unsigned kinds = unsigned(StepKind::Paint);   // the step kinds the activity uses
    PaintSettings paint;
};

}  // namespace glimmer
