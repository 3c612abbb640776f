#include "core/buttons.h"

#include "core/data.h"
#include "core/effects.h"
#include "core/grown_up_gate.h"
#include "core/help_panel.h"
#include "core/main_class.h"
#include "core/screen.h"
#include "core/services.h"
#include "core/shell.h"
#include "platform/settings.h"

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

void HelpButton::tapped() {
    Data::playButtonSound();
    // The pages are one per thing to do on the map, the title's and the map's help both begin
    // with the first; where the last look stopped does not matter.
    if (auto* help = dynamic_cast<HelpPanel*>(shell::panel(Panel::Help))) help->showPage(0);
    shell::showPanel(Panel::Help, true);
}

void HelpCloseButton::tapped() {
    Data::playButtonSound();
    shell::showPanel(Panel::Help, false);
}

void ShopMenuButton::tapped() {
    // No button sound here: the panel's own sound says it opened.
    Data::playPanelSound();
    if (auto* menu = dynamic_cast<BuyMenu*>(shell::panel(Panel::BuyMenu))) menu->open();
}

std::vector<std::string> BuyMenu::contract() { return {"close", "close1", "deco_stable_11", "dress_horse_3", "make_makeup_5"}; }

BuyMenu::BuyMenu() {
    stop();
    for (const char* closer : {"close", "close1"}) onTap(getChildByName(closer), this, &BuyMenu::hide);
    // The links go to their shop themselves (with the button sound); the menu only steps aside.
    for (const char* link : {"deco_stable_11", "dress_horse_3", "make_makeup_5"})
        if (auto* n = getChildByName(link)) n->on(stage::Ev::Click, this, &BuyMenu::hide);
}

void BuyMenu::open() {
    setVisible(true);
    if (auto* t = dynamic_cast<PassingEffect*>(getChildByName("twinkle"))) t->burst();
}

void BuyMenu::hide() {
    if (!visible()) return;
    Data::playPanelSound();
    setVisible(false);
}

OutboundButton::OutboundButton(std::string setting) : setting_(std::move(setting)) {
    if (address().empty()) setVisible(false);
}

std::string OutboundButton::address() const {
    return services().settings ? services().settings->get(setting_) : std::string();
}

void OutboundButton::tapped() {
    std::string url = address();
    if (url.empty()) return;
    Data::playButtonSound();
    openOutside(url);
}

}  // namespace glimmer
