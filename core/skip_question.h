#pragma once
// The offer to skip a care step for now: the screen's `skip` button shows its `skip_panel`,
// No hides it again, Yes skips as the screen says. While it shows, the panel stands above the
// status display (shell::statusUnder, and shell::statusBack once No has hidden it). The
// activities and the vet offer it this way.
//
//   class MyScreen : public Screen {
//       std::optional<SkipQuestion> skip_;
//       void build() { skip_.emplace(*this, [this] { skipForLater(step); leaveRouting(); }); }
//   };
#include <functional>

#include "stage/events.h"
#include "stage/node.h"

namespace glimmer {

class SkipQuestion : public stage::Object {
public:
    /// Hides `skip_panel` of `screen` and wires `skip` and the panel's `yes` and `no` (missing
    /// nodes are quietly skipped); `skip` runs on Yes. The screen holds the offer (a member).
    SkipQuestion(stage::Node& screen, std::function<void()> skip);
    ~SkipQuestion() override;
    SkipQuestion(const SkipQuestion&) = delete;
    SkipQuestion& operator=(const SkipQuestion&) = delete;

    /// `skip`: the panel shows, above the status display.
    void ask();
    /// No: the panel hides and the status display comes back on top.
    void stay();
    /// Yes: the screen's skipping runs.
    void accept();

    stage::Node* panel() const;

private:
    stage::Node& screen_;  // holds the offer: lives at least as long
    std::function<void()> skip_;
};

}  // namespace glimmer
