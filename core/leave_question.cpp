/*
 * Ties a screen's back, yes and no taps to a panel that scales between 0 and 1. Nodes are looked
 * up by name at each use, so no node pointer is kept except the screen itself. Back starts out
 * bound to ask(); nothingLeftToStop() swaps that for finishNow(), and cut() unbinds whichever is
 * in place.
 */
#include "core/leave_question.h"

#include "core/data.h"
#include "core/effects.h"
#include "core/screen.h"
#include "core/shell.h"
#include "stage/stage.h"

namespace glimmer {

namespace {
constexpr double kPanelSeconds = 0.3;
constexpr const char* kPanel = kLeavePanel;
}  // namespace

std::vector<std::string> LeaveQuestion::contract() {
    return {"back", kPanel, std::string(kPanel) + "/yes", std::string(kPanel) + "/no"};
}

LeaveQuestion::LeaveQuestion(stage::Node& screen, std::function<void()> leave)
    : screen_(screen), leave_(std::move(leave)) {
    onTap(screen.getChildByName("back"), this, &LeaveQuestion::ask);
    if (stage::Node* p = panel()) {
        // ask() only animates towards 1 and sets no start value, so the first grow depends on this
        // 0.
        p->setScale(0);
        p->setVisible(false);
    }
    onTap(in("yes"), this, &LeaveQuestion::leave);
    onTap(in("no"), this, &LeaveQuestion::stay);
}

LeaveQuestion::~LeaveQuestion() = default;

stage::Node* LeaveQuestion::panel() const {
    return screen_.getChildByName(kPanel);
}

stage::Node* LeaveQuestion::in(const char* name) const {
    stage::Node* p = panel();
    return p ? p->getChildByName(name) : nullptr;
}

void LeaveQuestion::ask() {
    stage::Node* p = panel();
    if (p && p->stage()) {
        shell::statusUnder(*p);  // the question stands above the status display
        p->setVisible(true);
        scaleQuestion(this, p, 1, panelSeconds(kPanelSeconds), panelEase(stage::Ease::BackOut));
    }
    Data::playPanelSound();
}

void LeaveQuestion::stay() {
    stage::Node* p = panel();
    if (p && p->stage())
        scaleQuestion(this, p, 0, panelSeconds(kPanelSeconds), panelEase(stage::Ease::BackIn))
            .onComplete([ref = p->ref()] {
                // The panel may be gone when the shrink ends, hence the ref; the status display is
                // put back either way.
                if (auto* q = ref.get()) q->setVisible(false);
                shell::statusBack();
            });
    Data::playPanelSound();
}

void LeaveQuestion::leave() {
    // Calling an empty std::function would throw.
    if (leave_) leave_();
}

void LeaveQuestion::cut() {
    offTap(screen_.getChildByName("back"), this, &LeaveQuestion::ask);
    offTap(screen_.getChildByName("back"), this, &LeaveQuestion::finishNow);
    offTap(in("yes"), this, &LeaveQuestion::leave);
    offTap(in("no"), this, &LeaveQuestion::stay);
}

void LeaveQuestion::nothingLeftToStop(std::function<void()> finish) {
    // Without this, back would still run ask() beside finishNow().
    cut();
    finish_ = std::move(finish);
    onTap(screen_.getChildByName("back"), this, &LeaveQuestion::finishNow);
}

void LeaveQuestion::finishNow() {
    if (finish_) finish_();  // the screen cuts the question as it goes: finish_ stays whole meanwhile
}

}  // namespace glimmer
