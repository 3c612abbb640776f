#pragma once
// The screen kit: what every screen of the game is made with.
//
//   class MyScreen : public Screen {
//       MyScreen() {                                   // frame-1 children exist here
//           onTap(getChildByName("back"), this, &MyScreen::goBack);
//           onOuterTap(shell::backButton(), this, &MyScreen::goBack);   // cut when the screen goes
//       }
//       void frameBuilt() override { initInterface(); }   // the status display exists now
//       void goBack() { openScreen("LS"); }
//   };
//
// A screen is the bottom child of its outer frame, under the shell (status display, overlay,
// panels), which lives for the whole run and is already as this frame shows it when the screen
// is made. frameBuilt() runs once the whole frame is made, before anything of it is drawn.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "stage/clip.h"
#include "stage/stage.h"

namespace glimmer {

/// Makes `button` tappable (hand cursor, pressed look) and runs owner->method on a tap. Nothing
/// happens for a missing button. Returns the button.
template <class O, class M>
stage::Node* onTap(stage::Node* button, O* owner, M method) {
    if (!button) return nullptr;
    button->setButtonMode(true);
    button->on(stage::Ev::Click, owner, method);
    return button;
}
/// A thing of a scene that answers a touch without being a button (a wall, the floor, a plant in
/// the room): owner->method runs on a tap, with no hand cursor and no pressed look, so it neither
/// shrinks under the finger nor slips away from it before the finger lifts. Returns the thing.
template <class O, class M>
stage::Node* onTouch(stage::Node* thing, O* owner, M method) {
    if (!thing) return nullptr;
    thing->on(stage::Ev::Click, owner, method);
    return thing;
}
/// Undoes onTap's handler (the button stays tappable looking).
template <class O, class M>
void offTap(stage::Node* button, O* owner, M method) {
    if (button) button->off(stage::Ev::Click, owner, method);
}

/// The one call that changes screens: moves the outer timeline to a label ("LS", "view" …) or a
/// frame number. The screen being left first cuts its connections to outer nodes. A label the
/// outer timeline lacks is ignored (and logged); returns false then.
bool openScreen(const std::string& label);
bool openScreen(int frame);

class Screen : public stage::Clip {
public:
    Screen();
    ~Screen() override;

    /// Runs once, when the outer frame that holds this screen is complete.
    virtual void frameBuilt() {}
    /// A screen that plays against the clock (a game that runs by itself): while a panel of the
    /// shell lies over it the shell holds its time still, and it goes on where it stood once the
    /// panel closes.
    virtual bool timedGame() const { return false; }
    /// The back key (Escape) on this screen: does what the screen's own way back does, as a tap
    /// on it would. By default: a question the screen asks (`leave_panel`, `skip_panel`) is
    /// answered No; otherwise its `back` (or `done`, or the shell's back button) is pressed.
    /// Returns false only for a screen without any way back: then the exit question shows.
    virtual bool backKey();

    /// A tap on a node of the shell (not this screen's) runs method; the connection belongs to the
    /// screen and is cut when the screen is left or removed.
    template <class O, class M>
    void onOuterTap(stage::Node* outer, O* owner, M method) {
        if (!onTap(outer, owner, method)) return;
        cuts_.push_back([ref = outer->ref(), owner, method] {
            if (auto* n = ref.get()) n->off(stage::Ev::Click, owner, method);
        });
    }
    /// Cuts every connection made with onOuterTap (leaving calls it; safe to call again).
    void cutOuterConnections();

    /// The shell tells the screen of the current frame that the frame is complete (once).
    void notifyFrameBuilt();

protected:
    /// Runs fn after `seconds` of game time, unless the screen is gone by then.
    void after(double seconds, std::function<void()> fn);
    void onRemovedFromStage() override;

private:
    std::vector<std::function<void()>> cuts_;
    bool built_ = false;
};

/// The panels of its own a screen may ask a question in (stop? skip?), by name: the back key
/// answers them No, and a timed game waits under them.
inline constexpr const char* kLeavePanel = "leave_panel";
inline constexpr const char* kSkipPanel = "skip_panel";
inline constexpr std::array<const char*, 2> kQuestionPanels = {kLeavePanel, kSkipPanel};

/// The screen of the current outer frame (its bottom child), if it is one.
Screen* currentScreen();

/// The children of `parent` that are a T, in their order (none for a missing parent).
template <class T>
std::vector<T*> childrenOf(const stage::Node* parent) {
    std::vector<T*> out;
    if (parent)
        for (const auto& c : parent->children())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

/// Presses `button` as a tap at its middle would: only when it shows and nothing covers it there;
/// the tap goes to what it hits (the button or a part of it). Returns whether it was pressed.
bool pressAsTapped(stage::Node* button);
/// Whether `n` and every node above it show.
bool showing(const stage::Node* n);

/// The band at the top of the stage where the status display stands (stage y below this).
constexpr double kStatusBand = 175;
/// Whether something dragged and let go at this stage point may stay there: on the stage, and
/// below the status display unless `statusBandToo`. In a window the pointer reaches beyond the
/// stage (the bars beside the picture, a drag out of the window); a thing let go where it may not
/// stay goes home, so it can always be taken again.
bool mayStayAt(stage::Point stagePoint, bool statusBandToo = false);

}  // namespace glimmer
