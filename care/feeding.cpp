/*
 * Takes one portion at a time from press to mouth: a press starts grab, a release anywhere reaches
 * drop, and a drop inside the mouth zone goes on to eat, then to slotUsedUp at the tenth portion.
 * The counts live in Data, so the constructor can rebuild the bars, used-up foods and catch
 * buttons from them when the screen opens. held_ names the food in the hand and gates both grab
 * and the hint. Code that changes a count or held_ has to call showCount or showHint afterwards,
 * as no tick redraws them here.
 */
#include "care/feeding.h"

#include <algorithm>
#include <cmath>

#include "core/data.h"
#include "core/dressing.h"
#include "core/main_class.h"
#include "core/pony_needs.h"
#include "core/services.h"
#include "core/shell.h"
#include "core/well_done.h"
#include "stage/content.h"

namespace glimmer {

namespace {
stage::Clip* asClip(stage::Node* n) { return dynamic_cast<stage::Clip*>(n); }

// Turns the stored double into whole portions from 0 to kPortions: 3.0 reads as 3, an out-of-range
// 12 as 10.
int eaten(double count) { return std::clamp(int(std::lround(count)), 0, Feeding::kPortions); }
}  // namespace

std::vector<std::string> Feeding::contract() {
    return {"drag_1", "drag_2", "loading_1", "loading_2", "anim_1",     "anim_2",     "text_1",
            "text_2", "collect_1", "collect_2", "zone", "horse", "horse/faceanim", "back", "hint_mc"};
}

Feeding::Feeding() {
    stop();
    onTap(getChildByName("back"), this, &Feeding::goBack);
    if (auto* d = slotNode("drag_", 1)) d->on(stage::Ev::Down, this, &Feeding::grab1);
    if (auto* d = slotNode("drag_", 2)) d->on(stage::Ev::Down, this, &Feeding::grab2);
    showSlot(1);
    showSlot(2);
    dress(getChildByName("horse"), Data::DECO_ARRAY[kHorseRow]);
    showNeeds(getChildByName("horse"));
    showHint();
}

void Feeding::frameBuilt() {
    rewards_.emplace(*this);
    rewards_->restRewardAnim();
    initInterface();
}

void Feeding::initInterface() { glimmer::initInterface(); }

// Hands out a reference into Data, so the assignment in eat changes the stored count itself. Any
// slot other than 1 means food 2.
double& Feeding::count(int slot) { return slot == 1 ? Data::count_1 : Data::count_2; }

stage::Node* Feeding::slotNode(const char* prefix, int slot) const {
    return getChildByName(prefix + std::to_string(slot));
}

// A food already at ten when the screen opens loses its portion and gets its catch button here,
// without a second reward: the payment is made only in slotUsedUp.
void Feeding::showSlot(int slot) {
    showCount(slot);
    if (eaten(count(slot)) >= kPortions) {
        if (auto* d = slotNode("drag_", slot)) d->setVisible(false);
        offerCatch(slot);
    }
}

void Feeding::showCount(int slot) {
    int n = eaten(count(slot));
    if (auto* t = dynamic_cast<stage::TextField*>(slotNode("text_", slot)))
        t->setText(std::to_string(n) + "/" + std::to_string(kPortions));
    // A stock of ten shows frame 10 per portion eaten; nothing eaten is frame 1.
    int frame = std::max(1, 100 / kPortions * n);
    if (auto* bar = asClip(slotNode("loading_", slot))) bar->gotoAndStop(frame);
    if (auto* stock = asClip(slotNode("anim_", slot))) stock->gotoAndStop(frame);
}

void Feeding::showHint() {
    auto* hint = asClip(getChildByName("hint_mc"));
    if (!hint) return;
    // The hand carries the first food that is left to the mouth; none while a portion is held.
    int food = 0;
    for (int slot : {1, 2})
        if (!food && eaten(count(slot)) < kPortions) food = slot;
    hint->setVisible(food != 0 && held_ == 0);
    // The hint's frame number is the food number: with food 1 at 10 and food 2 at 4 it stops on
    // frame 2. While both are left, food 1 wins.
    if (food && hint->currentFrame() != food) hint->gotoAndStop(food);
}

void Feeding::offerCatch(int slot) {
    auto* c = slotNode("collect_", slot);
    if (!c) return;
    c->setVisible(true);
    if (slot == 1) onTap(c, this, &Feeding::collect1);
    else onTap(c, this, &Feeding::collect2);
}

void Feeding::grab(int slot) {
    auto* portion = asClip(slotNode("drag_", slot));
    // A second press during a drag is ignored; it would otherwise overwrite the home place and
    // depth that drop needs.
    if (!portion || held_ || eaten(count(slot)) >= kPortions) return;
    held_ = slot;
    stage::Stage* st = stage();
    portion->setAlpha(1);
    portion->gotoAndStop(st ? st->random().between(1, 2) : 1);
    // Place and depth are noted before the portion is raised and dragged, since both change from
    // here on.
    heldX_ = portion->x();
    heldY_ = portion->y();
    heldDepth_ = childIndex(portion);
    setChildIndex(portion, numChildren() - 1);
    portion->setMouseChildren(false);
    portion->startDrag();
    showHint();
    // A release anywhere lets go, also one outside the portion (it lags a tick behind the finger).
    if (st) st->root().on(stage::Ev::Up, this, &Feeding::drop);
}

void Feeding::drop() {
    stage::Stage* st = stage();
    // Removed before the early return below, so the listener added by a grab does not outlive its
    // release.
    if (st) st->root().off(stage::Ev::Up, this, &Feeding::drop);
    int slot = held_;
    auto* portion = slotNode("drag_", slot);
    held_ = 0;
    if (!portion || !st) return;
    portion->stopDrag();

    // What lies under the finger, looking past the held portion itself.
    portion->setMouseEnabled(false);
    stage::Node* under = st->hitTest(st->pointer());
    portion->setMouseEnabled(true);

    portion->setAlpha(0);
    portion->setPos(heldX_, heldY_);
    setChildIndex(portion, heldDepth_);

    // Climbs from the hit node to a direct child of the zone. A hit elsewhere runs out of parents
    // and ends as null, so the portion goes home uneaten; a hit on the zone node itself does not
    // count either.
    stage::Node* zone = getChildByName("zone");
    while (under && zone && under->parent() != zone) under = under->parent();
    if (zone && under) eat(slot);
    showHint();
}

void Feeding::eat(int slot) {
    double& c = count(slot);
    // grab refuses a food at ten, so this cannot pass ten: 9 becomes 10, and the check below then
    // calls slotUsedUp.
    c = eaten(c) + 1;
    showCount(slot);
    if (auto* horse = getChildByName("horse"))
        if (auto* face = asClip(horse->getChildByName("faceanim"))) face->gotoAndPlay(2);
    playEffect(slot == 1 ? "BiteSound" : "EyeDropSound");
    if (eaten(c) == kPortions) slotUsedUp(slot);
}

void Feeding::slotUsedUp(int slot) {
    if (auto* d = slotNode("drag_", slot)) {
        d->setVisible(false);
        if (slot == 1) d->off(stage::Ev::Down, this, &Feeding::grab1);
        else d->off(stage::Ev::Down, this, &Feeding::grab2);
    }
    offerCatch(slot);
    if (!rewards_) rewards_.emplace(*this);
    rewards_->addMoney(kReward);
    wellDone();
    // The feed state is written before the bar and the pony's needs are refreshed, and the save
    // comes last so that it takes in the tenth portion and this state.
    Data::FEED_HEALTH[std::size_t(slot)] = 3;
    if (auto* bar = shell::status().feedBar) bar->gotoAndStop(feedFrame());
    showNeeds(getChildByName("horse"));  // fed: no longer hungry
    Data::saveData();
}

void Feeding::goCatch(int slot) {
    Session::catchInstance = slot;
    openScreen("catch");
    Data::playButtonSound();
}

void Feeding::goBack() {
    Data::saveData();
    leaveRouting();
    Data::playButtonSound();
}

}  // namespace glimmer
