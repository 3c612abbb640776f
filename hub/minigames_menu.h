#pragma once
// The minigames menu (outer frame 20): one small game per frame of its own timeline, a column of
// tabs (goTo_<page>) that switch between them, and a back button that asks before leaving. It
// always opens on the bubble shooter. The games themselves are their pages' own classes, bound
// by their folders; the menu only turns its pages.
#include <optional>
#include <string>
#include <vector>

#include "core/leave_question.h"
#include "core/screen.h"

namespace glimmer {

class MinigamesMenu : public Screen {
public:
    static inline const std::vector<std::string> kPages{"bubbles", "albaneagra", "flappy", "match", "puzzle"};

    MinigamesMenu();
    static std::vector<std::string> contract();
    void frameBuilt() override;
    bool timedGame() const override { return true; }  // the flight, the bubbles

    void onGoToClick(stage::Event& e);
    /// back asks, No stays, Yes leaves the games (saved, by the shared leave routing).
    LeaveQuestion& leaveQuestion() { return *leaveQuestion_; }

private:
    /// Wires every tab on the current page (a tab wired already stays wired once).
    void wireTabs();
    void unwireTabs();
    std::vector<stage::Node*> tabs() const;
    void leaveUnfinished();

    std::optional<LeaveQuestion> leaveQuestion_;
};

}  // namespace glimmer
