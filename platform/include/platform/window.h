#pragma once
// The desktop window and the game loop.
//
// The stage is drawn on the CPU and copied into the window's own framebuffer (no OpenGL context:
// on machines without a GPU, software OpenGL burns whole cores just to show a still picture).
// The picture keeps the stage's aspect ratio; the bars around it are a warm dark colour. At the
// stage's own size the given Renderer draws it; at any other size (and on HiDPI screens) the
// stage is drawn directly at the window's scale with the stage's quality, so it stays sharp and
// no full-screen scaling filter runs per frame.
//
// Loop: the window is a backend. It pumps events into the stage, runs the caller's frame step at
// the stage's rate, and draws and presents what the stage shows; it does not know what a step
// contains. Real time accumulates; each whole tick length in it runs one step (at most
// kMaxCatchUp in a row; a longer stall is dropped, not replayed), then the loop sleeps until the
// next step is due. A frame is drawn only after a step and only when the stage reports a change.
// A screen at rest (no frame drawn and no event for kRestTicks ticks) is woken less often: the
// loop waits for an event or until kRestBatch ticks are due and runs them together, so the game's
// clock, timers and steps are as before while the process wakes a third as often; any event
// wakes it at once and ends the rest, and so does the next frame that draws anything.
// While the window is minimised or hidden no step runs: the game stands still (and the stage is
// told, so it can fall silent) until the window is back.
//
// Input: mouse and touch drive the same single pointer (the first finger down owns it; SDL's
// mouse events synthesised from touch are ignored). Back = Escape or the Back button, Menu = the
// Menu/Application key, Home = the Home button; F11 toggles fullscreen and is not passed on.
// Each picture is laid out for the framebuffer it is copied into, so however full-screen
// switches and window-manager resizes interleave with their events, the whole stage shows
// inside its bars, never cropped.
// Lifecycle: minimised/hidden or sent to the background deactivates; restored or back in front
// activates. Focus changes alone do neither.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "stage/geom.h"

namespace stage {
class Stage;
class Renderer;
}  // namespace stage

namespace platform {

/// Where the stage sits in the drawable (pixel) area, and how window points map onto it.
struct Letterbox {
    double scale = 1;              // drawable pixels per stage unit
    int x = 0, y = 0, w = 0, h = 0;// the stage's rectangle in drawable pixels
    double pixelsPerPointX = 1;    // drawable size over window size (2 on a "retina" display)
    double pixelsPerPointY = 1;
    friend bool operator==(const Letterbox&, const Letterbox&) = default;
};

/// Fits a stageW x stageH stage into a drawW x drawH drawable, centred, aspect kept. winW/winH
/// are the window's size in points (mouse coordinates), which differ from the drawable on HiDPI.
Letterbox computeLetterbox(int winW, int winH, int drawW, int drawH, int stageW, int stageH);
/// A window point (mouse coordinates) to stage coordinates. Points on the bars map outside
/// 0..stage size; the stage decides what a tap there means.
stage::Point windowToStage(const Letterbox& lb, double winX, double winY);

struct WindowConfig {
    std::string title = "Glimmer Pet";
    /// Initial size in points; 0 picks the largest stage-shaped size that fits the screen.
    int width = 0, height = 0;
    bool fullscreen = false;
    std::uint32_t barColor = 0xFF2B1D16;  // warm dark brown
    std::uint32_t stageColor = 0xFF000000; // under the stage's own content
};

class Window {
public:
    static constexpr int kMaxCatchUp = 4;
    static constexpr int kRestTicks = 30;
    static constexpr int kRestBatch = 3;

    explicit Window(WindowConfig cfg = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// The window exists (false: no display; run() returns 1 at once).
    bool ok() const;
    /// Runs until the window is closed or requestQuit() is called; returns the exit code.
    /// `step` is the game's whole frame step (it ticks the stage); it runs once per tick.
    int run(stage::Stage& stage, stage::Renderer& renderer, std::function<void()> step);
    void requestQuit(int code = 0);
    /// Whether the last run() ended because the window was closed (its close button, the window
    /// manager, a logout), rather than by requestQuit().
    bool closedByUser() const;

    void setFullscreen(bool on);
    bool fullscreen() const;
    /// Called after F11 switched full screen on or off (the game keeps the choice).
    void onFullscreenToggled(std::function<void(bool on)> fn);

    /// Where the stage is drawn now, and the size of the window's framebuffer it is drawn into.
    struct Layout {
        Letterbox box;
        int surfaceW = 0, surfaceH = 0;
    };
    Layout layout() const;

    struct Stats {
        unsigned long long ticks = 0;     // stage ticks run
        unsigned long long frames = 0;    // frames rendered by the stage renderer
        unsigned long long presents = 0;  // times the window was repainted (frames + exposes)
        unsigned long long dropped = 0;   // ticks skipped after stalls
        unsigned long long pausedWakeups = 0;  // waits for events while minimised or hidden
        unsigned long long restingWaits = 0;   // waits at rest that let several ticks fall due
    };
    Stats stats() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
