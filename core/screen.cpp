#include "core/screen.h"

#include "core/main_class.h"
#include "core/services.h"
#include "core/shell.h"

namespace glimmer {

bool openScreen(const std::string& label) {
    MainClass* m = MainClass::instance();
    if (!m) return false;
    if (Screen* s = currentScreen()) s->cutOuterConnections();
    return m->gotoScreenLabel(label);
}

bool openScreen(int frame) {
    MainClass* m = MainClass::instance();
    if (!m) return false;
    if (Screen* s = currentScreen()) s->cutOuterConnections();
    m->gotoAndStop(frame);
    return true;
}

bool mayStayAt(stage::Point p, bool statusBandToo) {
    const stage::Stage* st = services().stage;
    double w = st ? st->width() : 1280, h = st ? st->height() : 800;
    if (p.x < 0 || p.y < 0 || p.x > w || p.y > h) return false;
    return statusBandToo || p.y >= kStatusBand;
}

Screen* currentScreen() {
    MainClass* m = MainClass::instance();
    // The cast gives nullptr when the bottom child is not a Screen, so callers must check.
    return m && m->numChildren() > 0 ? dynamic_cast<Screen*>(m->childAt(0)) : nullptr;
}

bool showing(const stage::Node* n) {
    if (!n || !n->onStage()) return false;
    for (; n; n = n->parent())
        if (!n->visible()) return false;
    return true;
}

bool pressAsTapped(stage::Node* button) {
    if (!showing(button) || !button->stage()) return false;
    stage::Point at = button->bounds().center();
    stage::Node* hit = button->stage()->hitTest(at);
    bool inside = false;
    for (stage::Node* n = hit; n && !inside; n = n->parent()) inside = n == button;
    if (!inside) return false;  // under a panel, or off the stage: a tap there would not reach it
    stage::Event click;
    click.type = stage::Ev::Click;
    click.stagePos = at;
    click.bubbles = true;
    click.target = hit;
    hit->dispatch(click);
    return true;
}

bool Screen::backKey() {
    for (const char* question : kQuestionPanels)
        if (stage::Node* q = getChildByName(question); showing(q)) {
            pressAsTapped(q->getChildByName("no"));
            return true;
        }
    bool anyWayBack = false;
    for (stage::Node* b : {getChildByName("back"), getChildByName("done"), shell::backButton()}) {
        if (!showing(b)) continue;
        // A way back not listening yet (the screen opened within this tick, its buttons wired on
        // its first frame) is still a way back: the key does nothing rather than ask about leaving
        // the game over a screen that has one.
        if (b->hasListener(stage::Ev::Click) && pressAsTapped(b)) return true;
        anyWayBack = true;  // covered by something of the screen's own: the key does nothing
    }
    return anyWayBack;
}

Screen::Screen() = default;
// A subclass that overrides onRemovedFromStage and forgets to call ours still lets go here.
Screen::~Screen() { cutOuterConnections(); }

void Screen::cutOuterConnections() {
    // The list is emptied before any cut runs, so a second or nested call finds nothing left to
    // do.
    auto cuts = std::move(cuts_);
    cuts_.clear();
    for (auto& cut : cuts) cut();
}

void Screen::notifyFrameBuilt() {
    if (built_) return;
    // Set before the call, so a notification from inside frameBuilt() cannot run it twice.
    built_ = true;
    frameBuilt();
}

void Screen::after(double seconds, std::function<void()> fn) {
    stage::Stage* st = stage() ? stage() : services().stage;
    if (st) st->delay(this, seconds, std::move(fn));
}

void Screen::onRemovedFromStage() { cutOuterConnections(); }

}  // namespace glimmer
