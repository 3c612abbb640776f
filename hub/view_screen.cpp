/*
 * Dresses the stable and the horse from Data's decoration rows in the constructor, fades the dirt
 * by cleanliness, and leaves for the activity map on a play tap.
 */
#include "hub/view_screen.h"

#include <cmath>

#include "core/data.h"
#include "core/hud.h"
#include "core/services.h"
#include "core/dressing.h"

namespace glimmer {

std::vector<std::string> ViewScreen::contract() {
    return {"maps", "deco_mc", "deco_mc/dirt_stable", "decoHorse_mc", "play_button", "fluturi"};
}

ViewScreen::ViewScreen() {
    stop();
    if (auto* maps = child<stage::Clip>("maps")) {
        stage::Random* r = services().stage ? &services().stage->random() : nullptr;
        double u = r ? r->next() : 0;
        // A draw of 0.5 shows frame 4; without a stage u stays 0 and frame 1 shows.
        maps->gotoAndStop(int(std::floor(u * 6)) + 1);
    }
    dress(getChildByName("deco_mc"), Data::DECO_ARRAY[kStableRow]);
    dress(getChildByName("decoHorse_mc"), Data::DECO_ARRAY[kHorseRow]);
    onTap(getChildByName("play_button"), this, &ViewScreen::goLSS);
    // A cleanliness of 3 hides the dirt, 1 leaves it two thirds opaque; 3.0 keeps the division
    // fractional.
    if (auto* d = dirt()) d->setAlpha(1 - Data::STABLE_CLEAN / 3.0);
    after(0.1, [this] { initInterface(); });
}

stage::Node* ViewScreen::dirt() const {
    // The dirt is part of the stable's own picture, between the room and its decoration.
    if (auto* deco = getChildByName("deco_mc"))
        if (auto* d = deco->getChildByName("dirt_stable")) return d;
    return getChildByName("dirt_stable");
}

void ViewScreen::initInterface() { glimmer::initInterface(); }

void ViewScreen::goLSS() {
    if (auto* fl = child<stage::Clip>("fluturi")) fl->stop();
    // Unhooked first so that a second tap cannot open the map twice.
    offTap(getChildByName("play_button"), this, &ViewScreen::goLSS);
    openScreen("LS");
    Data::playButtonSound();
}

}  // namespace glimmer
