#include "core/buttons.h"

#include "core/data.h"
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

SettingsButton::SettingsButton() {
    stop();
    setButtonMode(true);
    on(stage::Ev::Click, this, &SettingsButton::tapped);
}

void SettingsButton::tapped() {
    Data::playButtonSound();
    show("settingsScreen", true);
}

SettingsCloseButton::SettingsCloseButton() {
    stop();
    setButtonMode(true);
    on(stage::Ev::Click, this, &SettingsCloseButton::tapped);
}

void SettingsCloseButton::tapped() {
    Data::playButtonSound();
    show("settingsScreen", false);
}

SettingsExitButton::SettingsExitButton() {
    stop();
    setButtonMode(true);
    on(stage::Ev::Click, this, &SettingsExitButton::tapped);
}

void SettingsExitButton::tapped() {
    Data::playButtonSound();
    show("mcExitAnim", true);
    show("settingsScreen", false);
}

}  // namespace glimmer
