#pragma once
// The one interface between the step engine and a tool kind that is not the engine's own.
//
// The engine owns every step's life: it sets the step up, finds the tool node by the kind's name
// on the step's frame (prefix + step number), makes it currentTool, stores its home point, puts
// it on its frame 1 and hands it to the tool with begin(). From then on the tool only *reports*
// what the child does with it (picked up, released, done); the engine decides what that means:
// hint, cursor, held props, the return home, the 10 coins, the fade, the next step.
//
// A new kind (the facial spa's drop tool on animTool_<n>, its minigame tool on minigameTool_<n>)
// is a StepTool that the activity registers with CareToolEngine::addTool() in its constructor.
#include "grooming/care_settings.h"
#include "stage/clip.h"

namespace glimmer {

/// What a tool reports to the engine that runs its step (CareToolEngine implements it).
class StepHost {
public:
    /// The child took the tool (pointer down on it): the engine stops the tool's flight home,
    /// hides the hint and shows the custom cursor.
    virtual void toolPickedUp() = 0;
    /// The child took a tool that it carries by the point where it took it, with no custom cursor
    /// (the facial spa's dropper and magnifier): the engine stops the tool's flight home and hides
    /// the hint; the tool follows the pointer itself.
    virtual void toolGrabbed() = 0;
    /// The child let go before the work was done: cursor and hint back, the tool flies home.
    virtual void toolReleased() = 0;
    /// As toolReleased(), the tool flying home over `seconds`.
    virtual void toolReleased(double seconds) = 0;
    /// The work of the step is done: the engine takes the tool away, pays and moves on. A tool
    /// reports it once per step and listens to nothing afterwards.
    virtual void toolDone() = 0;

    /// Whether `tool` is the tool of the step now running (a stale press is ignored).
    virtual bool isCurrentTool(const stage::Node* tool) const = 0;
    /// The activity node: the step's nodes are its children; positions are in its space.
    virtual stage::Clip& activity() = 0;
    virtual const CareSettings& careSettings() const = 0;
    /// Where pointer moves and releases of a held tool are heard (the activity, or the whole
    /// screen where the settings say so).
    virtual stage::Node& pointerSurface() = 0;
    /// Where the release of a held tool is heard: the whole screen, so a tool let go over the
    /// status display or outside the window goes home all the same.
    virtual stage::Node& releaseSurface() = 0;

protected:
    ~StepHost() = default;
};

class StepTool : public stage::Object {
public:
    StepTool(StepHost& host, StepKind kind, const char* prefix) : host_(host), kind_(kind), prefix_(prefix) {}

    StepKind kind() const { return kind_; }
    /// The tool node's name without the step number ("drawTool_").
    const char* prefix() const { return prefix_; }

    /// Step `step` begins with `tool` as its tool.
    virtual void begin(int step, stage::Clip& tool) = 0;
    /// Stops listening to everything (the step is over or the activity is left).
    virtual void detach() = 0;

protected:
    StepHost& host_;

private:
    StepKind kind_;
    const char* prefix_;
};

}  // namespace glimmer
