#include "core/buttons.h"

#include "core/data.h"
#include "core/grown_up_gate.h"
#include "core/main_class.h"

namespace glimmer {

namespace {
void show(const char* name, bool shown) {
    if (auto* n = outerNode(name)) n->setVisible(shown);
}
}  // namespace

GeneralButton::GeneralButton() {
    setButtonMode(true);
    initGeneralButton();
}

void GeneralButton::initGeneralButton() { stop(); }

ScreenLink::ScreenLink() {
    stop();
    setButtonMode(true);
    on(stage::Ev::Click, this, &ScreenLink::tapped);
}

void ScreenLink::tapped(stage::Event& e) {
    if (auto* m = MainClass::instance()) {
        e.current = this;
        m->gotoScreen(e);
    }
}

TapButton::TapButton() {
    stop();
    setButtonMode(true);
    on(stage::Ev::Click, this, &TapButton::onTap);
}

void SettingsButton::tapped() {
    Data::playButtonSound();
    // The settings are the family's: volumes, quiet mode, starting over.
    askGrownUp([] { show("settingsScreen", true); });
}

void SettingsCloseButton::tapped() {
    Data::playButtonSound();
    show("settingsScreen", false);
}

void SettingsExitButton::tapped() {
    Data::playButtonSound();
    show("mcExitAnim", true);
    show("settingsScreen", false);
}

}  // namespace glimmer
