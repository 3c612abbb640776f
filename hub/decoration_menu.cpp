#include "hub/decoration_menu.h"

#include "core/data.h"
#include "core/hud.h"
#include "core/main_class.h"

namespace glimmer {

std::vector<std::string> DecorationMenu::contract() {
    return {"goto_stable_1", "goto_horse_2", "goto_makeup_3", "goto_girl_4", "back"};
}

DecorationMenu::DecorationMenu() {
    stop();
    if (auto* back = getChildByName("back")) {
        back->setButtonMode(true);
        back->on(stage::Ev::Click, this, &DecorationMenu::goBack);
    }
    // The status display of this frame exists once the whole frame is built.
    if (auto* s = stage()) s->delay(this, 0.1, [] { initInterface(); });
}

void DecorationMenu::goBack() {
    if (auto* fl = child<stage::Clip>("fluturi")) fl->stop();
    if (auto* outer = MainClass::instance()) outer->gotoScreenLabel("LS");
    Data::playButtonSound();
}

}  // namespace glimmer
