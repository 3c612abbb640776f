#pragma once
// Behaviour that small editor buttons carry: screen links, panel openers and closers, the audio
// buttons' base class.
#include "stage/clip.h"

namespace glimmer {

/// Base of the toggle buttons: stops on its current frame at set-up.
class GeneralButton : public stage::Clip {
public:
    GeneralButton();
    virtual void initGeneralButton();
};

/// A button named prefix_label_number: a tap moves the outer timeline to that label.
class ScreenLink : public stage::Clip {
public:
    ScreenLink();
    void tapped(stage::Event& e);
};

/// A stopped clip with the hand cursor whose tap runs tapped().
class TapButton : public stage::Clip {
public:
    TapButton();
    virtual void tapped() = 0;

private:
    void tappedHere() { tapped(); }
};

/// Opens the settings panel (with the button sound), after the grown-up's gate.
class SettingsButton : public TapButton {
public:
    void tapped() override;
};

/// Closes the settings panel.
class SettingsCloseButton : public TapButton {
public:
    void tapped() override;
};

/// The settings panel's exit button: the exit confirmation replaces the settings panel.
class SettingsExitButton : public TapButton {
public:
    void tapped() override;
};

}  // namespace glimmer
