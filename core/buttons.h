#pragma once
// Behaviour that small editor buttons carry: screen links, panel openers and closers, links out
// of the game, the audio buttons' base class.
#include <string>
#include <vector>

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

/// Opens the help panel.
class HelpButton : public TapButton {
public:
    void tapped() override;
};

/// Closes the help panel.
class HelpCloseButton : public TapButton {
public:
    void tapped() override;
};

/// Opens the shop menu panel.
class ShopMenuButton : public TapButton {
public:
    void tapped() override;
};

/// The shop menu panel: `close` and `close1` hide it; its screen links (`deco_stable_11`,
/// `dress_horse_3`, `make_makeup_5`) hide it and go to their shop.
class BuyMenu : public stage::Clip {
public:
    BuyMenu();
    static std::vector<std::string> contract();
    void open();
    void hide();
};

/// A link out of the game whose address is the setting `setting`: through the grown-up's gate.
/// Without an address the button is not shown at all, so a parent never meets a dead button.
class OutboundButton : public TapButton {
public:
    explicit OutboundButton(std::string setting);
    void tapped() override;
    std::string address() const;

private:
    std::string setting_;
};

/// The game maker's page in the social network (`social_url`).
class SocialButton : public OutboundButton {
public:
    SocialButton() : OutboundButton("social_url") {}
};

/// Another of our games in the app store (`download_url`).
class DownloadButton : public OutboundButton {
public:
    DownloadButton() : OutboundButton("download_url") {}
};

}  // namespace glimmer
