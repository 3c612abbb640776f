#include "hub/activity_map.h"

#include <string>

#include "core/data.h"
#include "core/hud.h"
#include "core/main_class.h"
#include "core/names.h"
#include "core/promo_buttons.h"
#include "core/shell.h"

namespace glimmer {

namespace {
// The map's button numbered 44 opens the decoration chooser, not frame 3 + 44.
constexpr int kDecorationButton = 44;
}  // namespace

std::vector<std::string> ActivityMap::contract() {
    return {"map/b_1",  "map/b_2",  "map/b_3",  "map/b_4",  "map/b_5",  "map/b_6",      "map/b_15",
            "map/b_16", "map/b_17", "map/b_18", "map/b_19", "map/b_44", "map/goPromo", "map/butterflies",
            "drag_area"};
}

ActivityMap::ActivityMap() {
    stop();
    stage::Clip* strip = map();
    if (!strip) return;
    if (auto* gift = strip->getChildByName("goPromo")) {
        // The gift sign leads to more games: without any on offer it is not shown.
        if (moreGamesOffered()) onTap(gift, this, &ActivityMap::goToPromo);
        else gift->setVisible(false);
    }
    for (const auto& c : strip->children())
        if (c->name().find("b_") != std::string::npos) onTap(c.get(), this, &ActivityMap::goPlayAnimal);
    // The map's pictures let taps through (only its buttons take them): a press on them lands on
    // the hit area behind the map, which starts a drag too. The scroller also puts the map where
    // the player left it.
    scroller_ = std::make_unique<DragScroller>(activityMapScroller(*strip, Session::LSX, getChildByName("drag_area")));
    after(0.1, [this] { init(); });
}

stage::Clip* ActivityMap::map() const { return child<stage::Clip>("map"); }

void ActivityMap::init() {
    initInterface();
    if (Data::FIRST_TIME) Data::FIRST_TIME = false;  // kept by the next save
    onOuterTap(shell::backButton(), this, &ActivityMap::goView);
}

void ActivityMap::goPlayAnimal(stage::Event& e) {
    if (scroller_ && scroller_->mouseMoved) return;
    stage::Node* button = e.current;
    MainClass* outer = MainClass::instance();
    if (!button || !outer || !map()) return;
    Session::LSX = map()->x();
    Data::saveData();
    const std::string& name = button->name();
    int n = nameNumber(std::string_view(name).substr(name.find("b_")));
    if (n < 0) return;
    int target = outer->currentFrame() + n;
    stopButterflies();
    if (n == kDecorationButton) openScreen("decoration");
    else openScreen(target);
    Data::playButtonSound();
}

void ActivityMap::goToPromo() {
    if (scroller_ && scroller_->mouseMoved) return;
    stopButterflies();
    openScreen("promo");
    Data::playButtonSound();
}

void ActivityMap::goView() {
    stopButterflies();
    openScreen("view");
    Data::playButtonSound();
}

void ActivityMap::stopButterflies() {
    if (stage::Clip* strip = map())
        if (auto* fl = strip->child<stage::Clip>("butterflies")) fl->stop();
}

}  // namespace glimmer
