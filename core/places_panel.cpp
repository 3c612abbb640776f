/*
 * Lets the family add and remove places on a card of numbered slots. Opening the card, and a
 * change that leaves it up, go through draw(), which sets the slots afresh from the places module,
 * so the card keeps no list of its own. What it does remember is asking_, set by askRemove and
 * read by confirmRemove, with 0 for no question. Removing the place in play leaves the card for
 * the title.
 */
#include "core/places_panel.h"

#include "core/data.h"
#include "core/effects.h"
#include "core/names.h"
#include "core/places.h"
#include "core/pony_face.h"
#include "core/screen.h"
#include "core/shell.h"
#include "stage/stage.h"

namespace glimmer {

namespace {
constexpr double kGrowSeconds = 0.3;

// A missing panel is passed over without a sound. The scale drops to 0 in the same call that shows
// the panel, so it is not seen at full size before it grows.
void grow(stage::Object* owner, stage::Node* panel) {
    if (!panel) return;
    panel->setVisible(true);
    Data::playPanelSound();
    panel->setScale(0);
    scaleQuestion(owner, panel, 1, panelSeconds(kGrowSeconds), panelEase(stage::Ease::BackOut));
}
}  // namespace

std::vector<std::string> PlacesPanel::contract() {
    std::vector<std::string> names{"close", "confirm/yes", "confirm/no", "confirm/face/pony", "confirm/badge"};
    for (int p = 1; p <= places::kMax; ++p) {
        const std::string s = "slot_" + std::to_string(p);
        for (const char* part : {"/face/pony", "/add", "/badge", "/remove"}) names.push_back(s + part);
    }
    return names;
}

PlacesPanel::PlacesPanel() {
    stop();
    for (int p = 1; p <= places::kMax; ++p) {
        stage::Node* slot = getChildByName("slot_" + std::to_string(p));
        if (!slot) continue;
        onTap(slot->getChildByName("add"), this, &PlacesPanel::addPlace);
        onTap(slot->getChildByName("remove"), this, &PlacesPanel::askRemove);
    }
    onTap(getChildByName("close"), this, &PlacesPanel::close);
    if (auto* c = getChildByName("confirm")) {
        onTap(c->getChildByName("yes"), this, &PlacesPanel::confirmRemove);
        onTap(c->getChildByName("no"), this, &PlacesPanel::keepPlace);
    }
}

void PlacesPanel::open() {
    asking_ = 0;
    // close() does not hide the question, so a card closed in the middle of one would come back
    // with it still up.
    if (auto* c = getChildByName("confirm")) c->setVisible(false);
    draw();
    grow(this, this);
}

void PlacesPanel::close() {
    Data::playButtonSound();
    asking_ = 0;
    setVisible(false);
}

void PlacesPanel::draw() {
    // With places 1 and 3 in use, slots 1 and 3 show a face and a minus, slots 2 and 4 a plus and
    // a faded rosette; with one place left no slot has a minus.
    const bool lastOne = places::inUse().size() <= 1;
    for (int p = 1; p <= places::kMax; ++p) {
        stage::Node* slot = getChildByName("slot_" + std::to_string(p));
        if (!slot) continue;
        const bool used = places::isInUse(p);
        auto show = [slot](const char* n, bool on) {
            if (auto* x = slot->getChildByName(n)) x->setVisible(on);
        };
        show("face", used);
        show("badge", true);
        show("add", !used);
        show("remove", used && !lastOne);
        if (auto* b = slot->child<stage::Clip>("badge")) {
            b->gotoAndStop(p);
            b->setAlpha(used ? 1 : 0.35);  // a free place's rosette waits, faded
        }
        if (used)
            if (auto* face = dynamic_cast<PonyFace*>(slot->getChildByName("face"))) face->showLook(places::ponyLook(p));
    }
}

void PlacesPanel::addPlace(stage::Event& e) {
    stage::Node* slot = e.current ? e.current->parent() : nullptr;
    // The button learns its place from its slot's name; without a slot p is 0, which add() takes
    // as the lowest free number.
    const int p = slot ? nameNumber(slot->name()) : 0;
    if (!places::add(p)) return;
    Data::playButtonSound();
    draw();
}

void PlacesPanel::askRemove(stage::Event& e) {
    stage::Node* slot = e.current ? e.current->parent() : nullptr;
    const int p = slot ? nameNumber(slot->name()) : 0;
    if (!places::isInUse(p) || places::inUse().size() <= 1) return;
    Data::playButtonSound();
    asking_ = p;
    stage::Node* c = getChildByName("confirm");
    if (!c) return;
    if (auto* face = dynamic_cast<PonyFace*>(c->getChildByName("face"))) face->showLook(places::ponyLook(p));
    if (auto* b = c->child<stage::Clip>("badge")) b->gotoAndStop(p);
    grow(this, c);
}

void PlacesPanel::keepPlace() {
    Data::playButtonSound();
    asking_ = 0;
    if (auto* c = getChildByName("confirm")) c->setVisible(false);
}

void PlacesPanel::confirmRemove() {
    const int p = asking_;
    asking_ = 0;
    if (auto* c = getChildByName("confirm")) c->setVisible(false);
    Data::playButtonSound();
    // Asked before remove(), which may put another place in play: with 1 and 2 in use and 2
    // playing, current() is 1 afterwards and the comparison would miss it.
    const bool wasPlaying = p == places::current();
    if (!places::remove(p)) return;
    if (wasPlaying) {
        // The screens showed the child whose place went: the children choose again on the title.
        setVisible(false);
        shell::showPanel(shell::Panel::Settings, false);
        openScreen("TS");
        return;
    }
    draw();
}

}  // namespace glimmer
