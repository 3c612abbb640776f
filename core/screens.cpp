#include "core/screens.h"

#include <algorithm>

#include "core/data.h"
#include "core/dressing.h"
#include "core/effects.h"
#include "core/hud.h"
#include "core/main_class.h"
#include "core/names.h"
#include "core/places.h"
#include "core/services.h"
#include "stage/library.h"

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

std::vector<std::string> TitleScreen::contract() {
    return {"play_button", "pony", "ring"};
}

TitleScreen::TitleScreen() {
    // Frame 314 loops back to 1 by itself: a clip plays on from its last frame to its first.
    // The pony out on the meadow is the child's own, in the outfit it wears in the stable.
    dress(getChildByName("pony"), Data::DECO_ARRAY[kHorseRow]);
    onTap(getChildByName("play_button"), this, &TitleScreen::playPressed);
    showPlaces();
}

void TitleScreen::showPlaces() {
    const std::vector<int> used = places::inUse();
    if (used.size() < 2) return;  // one child: the title as it always was
    // Side by side across the meadow, as big as their number lets them be.
    struct Row {
        double first, step, scale;
    };
    static constexpr Row kRows[] = {{420, 440, 0.62}, {300, 340, 0.55}, {210, 290, 0.48}};
    const Row& row = kRows[std::min<std::size_t>(used.size(), 4) - 2];
    for (const char* n : {"pony", "play_button", "ring"})
        if (auto* node = getChildByName(n)) node->setVisible(false);
    offTap(getChildByName("play_button"), this, &TitleScreen::playPressed);
    // The ponies are made only when there is more than one: a title with one child's pony
    // animates no hidden others.
    stage::Library* lib = services().library;
    stage::Node* pony = getChildByName("pony");
    int at = pony ? childIndex(pony) + 1 : numChildren();
    for (std::size_t i = 0; i < used.size(); ++i) {
        stage::NodePtr made = lib ? lib->create("PlacePony") : nullptr;
        if (!made) continue;
        made->setName("place_" + std::to_string(used[i]));
        stage::Node* p = addChildAt(made, at++);
        p->setY(690);
        p->setX(row.first + row.step * double(i));
        p->setScaleX(row.scale);
        p->setScaleY(row.scale);
        dress(p->getChildByName("horse"), places::ponyLook(used[i]));
        if (auto* badge = p->child<stage::Clip>("badge")) badge->gotoAndStop(used[i]);
        onTap(p, this, &TitleScreen::ponyChosen);
    }
}

void TitleScreen::ponyChosen(stage::Event& e) {
    const int place = e.current ? nameNumber(e.current->name()) : 0;
    if (!places::choose(place)) return;
    for (int p = 1; p <= places::kMax; ++p) offTap(getChildByName("place_" + std::to_string(p)), this, &TitleScreen::ponyChosen);
    ponyNods(e.current->getChildByName("horse"));
    Data::playButtonSound();
    // Our house ad comes first; its next frame leaves the title by the routing rule.
    if (!openScreen("ad")) leaveRouting();
}

void TitleScreen::playPressed() {
    Data::playButtonSound();
    offTap(getChildByName("play_button"), this, &TitleScreen::playPressed);
    // Our house ad comes first; its next frame leaves the title by the routing rule.
    if (!openScreen("ad")) leaveRouting();
}

std::vector<std::string> ExitPanel::contract() {
    return {"Yes", "No"};
}

ExitPanel::ExitPanel() {
    stop();
    onTap(getChildByName("Yes"), this, &ExitPanel::pressYes);
    onTap(getChildByName("No"), this, &ExitPanel::pressNo);
}

void ExitPanel::pressYes() {
    Data::saveData();
    Data::flushSaves();  // on disk before the program ends
    if (services().exit) services().exit(0);
}

void ExitPanel::pressNo() { setVisible(false); }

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
