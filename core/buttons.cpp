/*
 * Sets up small clips as buttons. TapButton hooks the tap and passes it to the virtual tapped,
 * which the settings buttons override to play the sound and switch panels; ScreenLink hands its
 * tap to MainClass instead.
 */
#include "core/buttons.h"

#include "core/data.h"
#include "core/grown_up_gate.h"
#include "core/main_class.h"
#include "core/screen.h"
#include "core/shell.h"

namespace glimmer {

using shell::Panel;

GeneralButton::GeneralButton() {
    setButtonMode(true);
    // Called from a constructor, so this runs GeneralButton's own version even where a derived
    // class overrides it.
    initGeneralButton();
}

void GeneralButton::initGeneralButton() { stop(); }

ScreenLink::ScreenLink() {
    stop();
    onTap(this, this, &ScreenLink::tapped);
}

void ScreenLink::tapped(stage::Event& e) {
    if (auto* m = MainClass::instance()) {
        e.current = this;
        m->gotoScreen(e);
    }
}

TapButton::TapButton() {
    stop();
    onTap(this, this, &TapButton::tappedHere);
}

void SettingsButton::tapped() {
    Data::playButtonSound();
    // The settings are the family's: volumes, quiet mode, starting over.
    askGrownUp([] { shell::showPanel(Panel::Settings, true); });
}

void SettingsCloseButton::tapped() {
    Data::playButtonSound();
    shell::showPanel(Panel::Settings, false);
}

void SettingsExitButton::tapped() {
    Data::playButtonSound();
    shell::showPanel(Panel::Exit, true);
    shell::showPanel(Panel::Settings, false);
}

}  // namespace glimmer
