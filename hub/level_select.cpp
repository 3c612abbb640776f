#include "hub/level_select.h"

#include <string>

#include "core/data.h"
#include "core/hud.h"
#include "core/main_class.h"
#include "hub/dress_scene.h"

namespace glimmer {

namespace {
// The map's button numbered 44 opens the decoration chooser, not frame 3 + 44.
constexpr int kDecorationButton = 44;
}  // namespace

std::vector<std::string> LevelSelect::contract() {
    return {"map/b_1",  "map/b_2",  "map/b_3",  "map/b_4",  "map/b_5",  "map/b_6",      "map/b_15",
            "map/b_16", "map/b_17", "map/b_18", "map/b_19", "map/b_44", "map/goPromo", "map/fluturi",
            "drag_area"};
}

LevelSelect::LevelSelect() {
    stop();
    stage::Clip* strip = map();
    if (!strip) return;
    if (auto* promo = strip->getChildByName("goPromo")) {
        promo->setButtonMode(true);
        promo->on(stage::Ev::Click, this, &LevelSelect::goToPromo);
    }
    for (const auto& c : strip->children()) {
        if (c->name().find("b_") == std::string::npos) continue;
        c->on(stage::Ev::Click, this, &LevelSelect::goPlayAnimal);
        c->setButtonMode(true);
    }
    // The map's pictures let taps through (only its buttons take them): a press on them lands on
    // the hit area behind the map, which starts a drag too. The scroller also puts the map where
    // the player left it.
    scroller_ = std::make_unique<DragScroller>(activityMapScroller(*strip, Data::LSX, getChildByName("drag_area")));
    if (auto* s = stage()) s->delay(this, 0.1, [this] { init(); });
}

LevelSelect::~LevelSelect() { unwireBack(); }

stage::Clip* LevelSelect::map() const { return child<stage::Clip>("map"); }

void LevelSelect::init() {
    initInterface();
    if (Data::FIRST_TIME) Data::FIRST_TIME = false;  // kept by the next save
    if (auto* back = outerNode("back")) {
        back->setButtonMode(true);
        back->on(stage::Ev::Click, this, &LevelSelect::goView);
    }
}

void LevelSelect::goPlayAnimal(stage::Event& e) {
    if (scroller_ && scroller_->mouseMoved) return;
    stage::Node* button = e.current;
    MainClass* outer = MainClass::instance();
    if (!button || !outer || !map()) return;
    Data::LSX = map()->x();
    Data::saveData();
    const std::string& name = button->name();
    int n = slotNumber(std::string_view(name).substr(name.find("b_")));
    int target = outer->currentFrame() + n;
    stopButterflies();
    unwireBack();
    if (n == kDecorationButton) outer->gotoScreenLabel("decoration");
    else outer->gotoAndStop(target);
    Data::playButtonSound();
}

void LevelSelect::goToPromo() {
    if (scroller_ && scroller_->mouseMoved) return;
    unwireBack();
    stopButterflies();
    if (auto* outer = MainClass::instance()) outer->gotoScreenLabel("promo");
    Data::playButtonSound();
}

void LevelSelect::goView() {
    unwireBack();
    stopButterflies();
    if (auto* outer = MainClass::instance()) outer->gotoScreenLabel("view");
    Data::playButtonSound();
}

void LevelSelect::stopButterflies() {
    if (stage::Clip* strip = map())
        if (auto* fl = strip->child<stage::Clip>("fluturi")) fl->stop();
}

void LevelSelect::unwireBack() {
    if (auto* back = outerNode("back")) back->off(stage::Ev::Click, this, &LevelSelect::goView);
}

}  // namespace glimmer
