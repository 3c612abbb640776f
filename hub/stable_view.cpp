#include "hub/stable_view.h"

#include <cmath>

#include "core/data.h"
#include "core/hud.h"
#include "core/services.h"
#include "core/dressing.h"
#include "core/effects.h"
#include "core/pony_needs.h"
#include "core/shell.h"

namespace glimmer {


std::vector<std::string> StableView::contract() {
    return {"maps",           "deco_mc",          "deco_mc/dirt_stable", "deco_mc/door", "deco_mc/horseshoe",
            "deco_mc/holder_1", "deco_mc/holder_2", "deco_mc/holder_5",  "decoHorse_mc", "play_button",
            "butterflies",    "shine",            "straw_puff",          "knock"};
}

StableView::StableView() {
    stop();
    if (auto* maps = child<stage::Clip>("maps")) {
        stage::Random* r = services().stage ? &services().stage->random() : nullptr;
        double u = r ? r->next() : 0;
        maps->gotoAndStop(int(std::floor(u * 6)) + 1);
        // Butterflies come in from a warm day only: not on a winter's day, not after dark.
        std::string outside = maps->currentFrameLabel();
        if (outside == "evening" || outside == "snow")
            if (auto* fl = child<stage::Clip>("butterflies")) {
                fl->stop();
                fl->setVisible(false);
            }
    }
    dress(getChildByName("deco_mc"), Data::DECO_ARRAY[kStableRow]);
    dress(getChildByName("decoHorse_mc"), Data::DECO_ARRAY[kHorseRow]);
    onTap(getChildByName("play_button"), this, &StableView::goLSS);
    // Everything a child is likely to touch answers, without changing the game.
    onTap(getChildByName("decoHorse_mc"), this, &StableView::patPony);
    if (auto* deco = getChildByName("deco_mc")) {
        onTap(deco->getChildByName("holder_4"), this, &StableView::swingLantern);
        onTap(deco->getChildByName("holder_3"), this, &StableView::bounceWindow);
        onTap(deco->getChildByName("holder_6"), this, &StableView::ruffleHay);
        // the room itself and what stands in it: no buttons, they answer a touch
        onTouch(deco->getChildByName("door"), this, &StableView::swingDoor);
        onTouch(deco->getChildByName("horseshoe"), this, &StableView::swingHorseshoe);
        onTouch(deco->getChildByName("holder_5"), this, &StableView::shakePlant);
        onTouch(deco->getChildByName("holder_2"), this, &StableView::puffStraw);
        onTouch(deco->getChildByName("holder_1"), this, &StableView::knockWall);
    }
    if (auto* d = dirt()) {
        d->setAlpha(1 - Data::STABLE_CLEAN / 3.0);
        // The cobwebs come with the dirt: in a clean stable there are none to touch.
        d->setMouseChildren(d->alpha() > 0);
        for (const char* web : {"cobweb_1", "cobweb_2", "cobweb_3"}) onTouch(d->getChildByName(web), this, &StableView::trembleCobweb);
    }
    showNeeds(getChildByName("decoHorse_mc"));
    showShine();
    after(0.1, [this] { initInterface(); });
}

stage::Node* StableView::dirt() const {
    // The dirt is part of the stable's own picture, between the room and its decoration.
    if (auto* deco = getChildByName("deco_mc"))
        if (auto* d = deco->getChildByName("dirt_stable")) return d;
    return getChildByName("dirt_stable");
}

void StableView::frameBuilt() {
    shell::StatusDisplay s = shell::status();
    auto counter = [](stage::Node* text) { return text ? text->parent() : nullptr; };
    for (stage::Node* piece : {counter(s.level), counter(s.coins), counter(s.diamonds),
                               static_cast<stage::Node*>(s.stableBar), static_cast<stage::Node*>(s.cleanBar),
                               static_cast<stage::Node*>(s.horseshoeBar), static_cast<stage::Node*>(s.facialBar),
                               static_cast<stage::Node*>(s.doctorBar), static_cast<stage::Node*>(s.feedBar)})
        onOuterTap(piece, this, &StableView::wiggleStatus);
}

void StableView::initInterface() { glimmer::initInterface(); }

void StableView::showShine() {
    auto* shine = child<stage::Clip>("shine");
    if (!shine) return;
    // The washing bar is full only after a wash (or the diamond that pays for one): the child sees
    // the clean coat glitter when the pony comes home, and then it settles.
    bool washed = Data::STABLE_HEALTH >= 100 && !Data::calmMode;  // glitter is for the lively
    shine->setVisible(washed);
    if (!washed) {
        shine->stop();
        return;
    }
    shine->setAlpha(1);
    shine->gotoAndPlay(1);
    after(kShineSeconds, [this] {
        auto* s = child<stage::Clip>("shine");
        if (!s || !stage()) return;
        stage()->tween(this, s, stage::Prop::Alpha, 0, stage::Duration::seconds(1)).onComplete([this] {
            if (auto* done = child<stage::Clip>("shine")) {
                done->setVisible(false);
                done->stop();
            }
        });
    });
}

void StableView::patPony() {
    stage::Node* pony = getChildByName("decoHorse_mc");
    if (!pony) return;
    // A nuzzle: the pony squashes a little, leans in and springs back, and its ears flick.
    swing(pony, stage::Prop::ScaleX, {1.05, 0.98, 1.0}, 0.12);
    swing(pony, stage::Prop::ScaleY, {0.94, 1.03, 1.0}, 0.12);
    swing(pony, stage::Prop::Rotation, {-2.5, 1.0, 0.0}, 0.12);
    if (auto* ears = pony->child<stage::Clip>("ears")) ears->gotoAndPlay(2);
    playEffect("HorseSound");
}

void StableView::wiggleStatus(stage::Event& e) {
    stage::Node* piece = e.current;
    swing(piece, stage::Prop::Rotation, {-4, 3.5, -2, 1, 0}, 0.06);
    playEffect("ClickSound");
}

void StableView::swingLantern(stage::Event& e) {
    swing(e.current, stage::Prop::Rotation, {9, -7, 4.5, -2, 0}, 0.16);
    playEffect("Sparkle");
}

void StableView::bounceWindow(stage::Event& e) {
    swing(e.current, stage::Prop::ScaleX, {1.05, 0.98, 1.0}, 0.1);
    swing(e.current, stage::Prop::ScaleY, {1.05, 0.98, 1.0}, 0.1);
    playEffect("Cui");
}

void StableView::ruffleHay(stage::Event& e) {
    swing(e.current, stage::Prop::ScaleY, {1.08, 0.96, 1.02, 1.0}, 0.09);
    swing(e.current, stage::Prop::Rotation, {1.5, -1.5, 0.5, 0}, 0.09);
    playEffect("TowelSound");
}

void StableView::swingDoor(stage::Event& e) {
    // The half door swings out on its hinges and bumps shut again.
    swing(e.current, stage::Prop::ScaleX, {0.72, 1.04, 0.97, 1.0}, 0.14);
    playEffect("DoorCreak");
}

void StableView::swingHorseshoe(stage::Event& e) {
    swing(e.current, stage::Prop::Rotation, {16, -12, 7, -3, 0}, 0.12);
    playEffect("Cui");
}

void StableView::trembleCobweb(stage::Event& e) {
    swing(e.current, stage::Prop::ScaleX, {1.06, 0.96, 1.03, 1.0}, 0.07);
    swing(e.current, stage::Prop::ScaleY, {0.94, 1.05, 0.98, 1.0}, 0.07);
    playEffect("Bing");
}

void StableView::shakePlant(stage::Event& e) {
    // What was tapped in the slot: the cactus on the sill turns about its own pot, the plant on
    // the floor about its pot.
    stage::Node* part = e.target;
    while (part && part->parent() != e.current) part = part->parent();
    if (!part) return;
    const bool cactus = part->name() == "cactus";
    swing(part, stage::Prop::Rotation, cactus ? std::initializer_list<double>{-10, 8, -4, 0} : std::initializer_list<double>{4, -3, 1.5, 0},
          0.1);
    swing(part, stage::Prop::ScaleY, {0.94, 1.04, 1.0}, 0.1);
    playEffect(cactus ? "JumpSound" : "TowelSound");
}

void StableView::playAt(const char* name, stage::Point at) {
    auto* c = child<stage::Clip>(name);
    if (!c) return;
    stage::Point p = globalToLocal(at);
    c->setPos(p.x, p.y);  // drawn round its own (0, 0)
    c->gotoAndPlay(2);
}

void StableView::puffStraw(stage::Event& e) {
    playAt("straw_puff", e.stagePos);
    playEffect("Broom");
}

void StableView::knockWall(stage::Event& e) {
    playAt("knock", e.stagePos);
    playEffect("HammerSound");
}

void StableView::goLSS() {
    if (auto* fl = child<stage::Clip>("butterflies")) fl->stop();
    offTap(getChildByName("play_button"), this, &StableView::goLSS);
    openScreen("LS");
    Data::playButtonSound();
}

}  // namespace glimmer
