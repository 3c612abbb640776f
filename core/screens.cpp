#include "core/screens.h"

#include "core/data.h"
#include "core/hud.h"
#include "core/main_class.h"
#include "core/services.h"

namespace glimmer {

Intro::Intro() {
    addFrameScript(170, [this] {
        stop();
        if (auto* outer = dynamic_cast<stage::Clip*>(parent())) outer->nextFrame();
    });
}

std::vector<std::string> Titlescreen::contract() {
    return {"play_button"};
}

Titlescreen::Titlescreen() {
    // Frame 314 loops back to 1 by itself: a clip plays on from its last frame to its first.
    if (auto* b = getChildByName("play_button")) {
        b->setButtonMode(true);
        b->on(stage::Ev::Click, this, &Titlescreen::playPressed);
    }
}

void Titlescreen::playPressed() {
    Data::playButtonSound();
    if (auto* b = getChildByName("play_button")) b->off(stage::Ev::Click, this, &Titlescreen::playPressed);
    leaveRouting();
}

std::vector<std::string> ExitSubPanel::contract() {
    return {"Yes", "No"};
}

ExitSubPanel::ExitSubPanel() {
    stop();
    if (auto* y = getChildByName("Yes")) {
        y->setButtonMode(true);
        y->on(stage::Ev::Click, this, &ExitSubPanel::pressYes);
    }
    if (auto* n = getChildByName("No")) {
        n->setButtonMode(true);
        n->on(stage::Ev::Click, this, &ExitSubPanel::pressNo);
    }
}

void ExitSubPanel::pressYes() {
    Data::saveData();
    Data::flushSaves();  // on disk before the program ends
    if (services().exit) services().exit(0);
}

void ExitSubPanel::pressNo() { setVisible(false); }

std::vector<std::string> PlaceholderScreen::contract() {
    return {"back"};
}

PlaceholderScreen::PlaceholderScreen() {
    stop();
    // The status display above is made after this screen on the same frame: refresh it just after.
    if (auto* st = stage()) st->delay(this, 0.1, [] { initInterface(); });
    if (auto* b = getChildByName("back")) {
        b->setButtonMode(true);
        b->on(stage::Ev::Click, this, &PlaceholderScreen::goBack);
    }
}

void PlaceholderScreen::goBack() {
    Data::playButtonSound();
    MainClass* m = MainClass::instance();
    if (!m) return;
    // The stable view is home; from home, back opens the map.
    m->gotoAndStop(m->currentFrameLabel() == "view" ? "LS" : "view");
}

}  // namespace glimmer
