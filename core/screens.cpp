#include "core/screens.h"

#include "core/data.h"
#include "core/dressing.h"
#include "core/hud.h"
#include "core/main_class.h"
#include "core/services.h"

namespace glimmer {

Intro::Intro() {
    addFrameScript(170, [this] { goTitle(); });
    // A child who has seen it before need not wait: a tap anywhere goes straight on.
    on(stage::Ev::Click, this, &Intro::goTitle);
}

void Intro::goTitle() {
    stop();
    off(stage::Ev::Click, this, &Intro::goTitle);
    openScreen("TS");
}

std::vector<std::string> Titlescreen::contract() {
    return {"play_button", "pony"};
}

Titlescreen::Titlescreen() {
    // Frame 314 loops back to 1 by itself: a clip plays on from its last frame to its first.
    // The pony out on the meadow is the child's own, in the outfit it wears in the stable.
    dress(getChildByName("pony"), Data::DECO_ARRAY[kHorseRow]);
    onTap(getChildByName("play_button"), this, &Titlescreen::playPressed);
}

void Titlescreen::playPressed() {
    Data::playButtonSound();
    offTap(getChildByName("play_button"), this, &Titlescreen::playPressed);
    // Our house ad comes first; its next frame leaves the title by the routing rule.
    if (!openScreen("ad")) leaveRouting();
}

std::vector<std::string> ExitSubPanel::contract() {
    return {"Yes", "No"};
}

ExitSubPanel::ExitSubPanel() {
    stop();
    onTap(getChildByName("Yes"), this, &ExitSubPanel::pressYes);
    onTap(getChildByName("No"), this, &ExitSubPanel::pressNo);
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
    onTap(getChildByName("back"), this, &PlaceholderScreen::goBack);
}

void PlaceholderScreen::frameBuilt() { initInterface(); }

void PlaceholderScreen::goBack() {
    Data::playButtonSound();
    MainClass* m = MainClass::instance();
    if (!m) return;
    // The stable view is home; from home, back opens the map.
    openScreen(m->currentFrameLabel() == "view" ? "LS" : "view");
}

}  // namespace glimmer
