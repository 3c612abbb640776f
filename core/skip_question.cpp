/*
 * Links three buttons to one panel, which is looked up by name at every use instead of being kept,
 * so a screen without it never asks.
 */
#include "core/skip_question.h"

#include "core/screen.h"
#include "core/shell.h"

namespace glimmer {

SkipQuestion::SkipQuestion(stage::Node& screen, std::function<void()> skip)
    : screen_(screen), skip_(std::move(skip)) {
    if (stage::Node* p = panel()) {
        p->setVisible(false);
        onTap(p->getChildByName("yes"), this, &SkipQuestion::accept);
        onTap(p->getChildByName("no"), this, &SkipQuestion::stay);
    }
    onTap(screen.getChildByName("skip"), this, &SkipQuestion::ask);
}

SkipQuestion::~SkipQuestion() = default;

stage::Node* SkipQuestion::panel() const {
    return screen_.getChildByName(kSkipPanel);
}

void SkipQuestion::ask() {
    if (stage::Node* p = panel()) {
        shell::statusUnder(*p);
        p->setVisible(true);
    }
}

void SkipQuestion::stay() {
    if (stage::Node* p = panel()) p->setVisible(false);
    shell::statusBack();
}

// The panel stays open here; the status pieces under it come home when shell::showStatusDisplay
// runs at the screen change.
void SkipQuestion::accept() {
    if (skip_) skip_();
}

}  // namespace glimmer
