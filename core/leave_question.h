#pragma once
// The question a screen asks before it is left unfinished ("leave now?"): the screen's `back`
// button grows its `leave_panel` from nothing with a small overshoot, No shrinks it away again,
// Yes leaves as the screen says. The activities, the vet, the catching game and the minigames
// menu all ask it this way.
//
//   class MyScreen : public Screen {
//       LeaveQuestion leave_{*this, [this] { Data::saveData(); leaveRouting(); }};
//       static std::vector<std::string> contract() { return LeaveQuestion::contract(); }
//   };
//
// The panel starts hidden at scale 0. Growing and shrinking take 0.3 s each (slower in calm
// mode); a grow replaces a running shrink, whose end then never runs, and a finished shrink
// hides the panel. Its shade (`dim`) covers the whole screen all the while and only fades
// (scaleQuestion, core/effects.h). While it shows, the panel stands above the status display
// (shell::statusUnder, and shell::statusBack once it has shrunk away). The back key answers No
// through the panel's own button (Screen::backKey).
#include <functional>
#include <string>
#include <vector>

#include "stage/events.h"
#include "stage/node.h"

namespace glimmer {

class LeaveQuestion : public stage::Object {
public:
    /// The nodes the question looks up in its screen.
    static std::vector<std::string> contract();

    /// Wires `back` and `leave_panel` of `screen` (missing nodes are quietly skipped); `leave`
    /// runs on Yes. The screen holds the question (a member): it may be still in the making.
    LeaveQuestion(stage::Node& screen, std::function<void()> leave);
    ~LeaveQuestion() override;
    LeaveQuestion(const LeaveQuestion&) = delete;
    LeaveQuestion& operator=(const LeaveQuestion&) = delete;

    /// `back`: the panel grows (with the panel sound).
    void ask();
    /// No: the panel shrinks away (with the panel sound).
    void stay();
    /// Yes: the screen's leaving runs.
    void leave();
    /// Back, Yes and No no longer answer taps (the screen is on its way out).
    void cut();
    /// The work is all done: from now on `back` (and so the back key) runs `finish` at once,
    /// asking nothing, for there is nothing left to stop. cut() ends that too.
    void nothingLeftToStop(std::function<void()> finish);

    stage::Node* panel() const;

private:
    stage::Node* in(const char* name) const;
    void finishNow();

    stage::Node& screen_;  // holds the question: lives at least as long
    std::function<void()> leave_;
    std::function<void()> finish_;
};

}  // namespace glimmer
