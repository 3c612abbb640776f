/*
 * Wires the back button of a one-frame chooser; a tap on it stops the butterflies, opens the map
 * screen and plays the button sound.
 */
#include "hub/decoration_menu.h"

#include "core/data.h"
#include "core/hud.h"

namespace glimmer {

std::vector<std::string> DecorationMenu::contract() {
    return {"goto_stable_1", "goto_horse_2", "goto_makeup_3", "goto_girl_4", "back"};
}

DecorationMenu::DecorationMenu() {
    stop();
    onTap(getChildByName("back"), this, &DecorationMenu::goBack);
}

void DecorationMenu::frameBuilt() { initInterface(); }

void DecorationMenu::goBack() {
    if (auto* fl = child<stage::Clip>("butterflies")) fl->stop();
    openScreen("LS");
    Data::playButtonSound();
}

}  // namespace glimmer
