#include "minigames/running_maps.h"

#include "core/data.h"
#include "core/dressing.h"
#include "core/hud.h"
#include "core/main_class.h"
#include "core/names.h"
#include "core/shell.h"
#include "stage/content.h"
#include "stage/log.h"

namespace glimmer {

namespace {
std::string nth(const char* prefix, int n) { return prefix + std::to_string(n); }
}  // namespace

std::vector<std::string> RunningMaps::contract() {
    std::vector<std::string> c{"back", "buttons_mc", "hint_mc", "hint_mc/next", "hint_mc/watchVideo"};
    for (int n = 1; n <= kMaps; ++n) {
        c.push_back("buttons_mc/" + nth("b_", n));
        c.push_back("buttons_mc/" + nth("play_", n));
        c.push_back("buttons_mc/" + nth("diamonds_", n) + "/txt");
        c.push_back("buttons_mc/" + nth("small_", n) + "/mult_mc");
    }
    return c;
}

RunningMaps::RunningMaps() {
    stop();
    onTap(getChildByName("back"), this, &RunningMaps::goBack);
    if (auto* hint = getChildByName("hint_mc")) {
        onTap(hint->getChildByName("next"), this, &RunningMaps::closePanel);
        onTap(hint->getChildByName("watchVideo"), this, &RunningMaps::watchVideo);
        hint->setVisible(false);
    }
    loadLevels();
}

RunningMaps::~RunningMaps() = default;

void RunningMaps::frameBuilt() {
    // The scroller holds this screen weakly (it hears the release here), which it can only once
    // the screen is on the outer timeline; every visit starts on the first map.
    if (auto* s = strip()) {
        scroller_ = std::make_unique<DragScroller>(runningMapScroller(*s, *this, kStripWidth));
        on(stage::Ev::EnterFrame, this, &RunningMaps::watchDrag);
    }
    if (auto* burst = shell::status().rewardBurst) burst->gotoAndStop(1);
    initInterface();
}

stage::Node* RunningMaps::strip() const { return getChildByName("buttons_mc"); }

void RunningMaps::loadLevels() {
    stage::Node* s = strip();
    if (!s) return;
    for (int n = 1; n <= kMaps; ++n) {
        if (auto* price = s->getChildByName(nth("diamonds_", n))) {
            price->setVisible(false);
            price->setScale(0);
            if (auto* t = dynamic_cast<stage::TextField*>(price->getChildByName("txt")))
                t->setText(std::to_string(Data::playLevelsPrice[std::size_t(n)]));
            price->setMouseChildren(false);
            onTap(price, this, &RunningMaps::goPlayAnimal);
        }
        if (auto* play = s->getChildByName(nth("play_", n))) {
            play->setVisible(Data::unlockedLevels[std::size_t(n - 1)]);
            play->setMouseChildren(false);
            onTap(play, this, &RunningMaps::showDiamondButton);
        }
        // the pony on each card is the child's own, in its outfit
        if (auto* card = s->getChildByName(nth("b_", n)))
            if (auto* look = card->getChildByName(nth("map_", n))) dress(look->getChildByName("pony"), Data::DECO_ARRAY[kHorseRow]);
        if (auto* badge = s->getChildByName(nth("small_", n)))
            if (auto* mult = dynamic_cast<stage::Clip*>(badge->getChildByName("mult_mc"))) {
                mult->gotoAndStop(n);
                mult->setVisible(true);
            }
    }
    Data::saveData();
}

void RunningMaps::watchDrag() {
    // Hide the prices once, the moment a press turns into a drag.
    bool moved = scroller_ && scroller_->mouseMoved;
    if (moved && !pricesHidden_) hidePrices();
    pricesHidden_ = moved;
}

void RunningMaps::hidePrices() {
    stage::Node* s = strip();
    if (!s) return;
    for (int n = 1; n <= kMaps; ++n)
        if (auto* price = s->getChildByName(nth("diamonds_", n))) {
            if (stage::Stage* st = stage()) st->killTweens(price);
            price->setVisible(false);
            price->setScale(0);
        }
}

void RunningMaps::showDiamondButton(stage::Event& e) {
    int n = e.current ? nameNumber(e.current->name()) : -1;
    stage::Node* s = strip();
    stage::Node* price = s && n >= 1 && n <= kMaps ? s->getChildByName(nth("diamonds_", n)) : nullptr;
    if (!price) return;
    price->setVisible(true);
    if (stage::Stage* st = stage())
        st->tween(nullptr, price, stage::Prop::Scale, 1, stage::Duration::seconds(0.2), stage::Ease::QuadOut);
}

void RunningMaps::goPlayAnimal(stage::Event& e) {
    if (scroller_ && scroller_->mouseMoved) return;
    // The price grows under the finger that opened it: only grown does it take a tap, so the
    // second tap of a double tap on the card spends nothing.
    if (e.current && e.current->scaleX() < 1) return;
    int n = e.current ? nameNumber(e.current->name()) : -1;
    if (n < 1 || n > kMaps) return;
    int price = Data::playLevelsPrice[std::size_t(n)];
    Data::playButtonSound();
    if (price > Data::DIAMONDS) {
        if (auto* hint = getChildByName("hint_mc")) hint->setVisible(true);
        return;
    }
    Data::DIAMONDS = Data::addCount(Data::DIAMONDS, -price);
    Data::saveData();
    Session::currentLevel = n;
    Session::showEndMc = false;
    openScreen("game");
}

void RunningMaps::closePanel() {
    Data::playButtonSound();
    if (auto* hint = getChildByName("hint_mc")) hint->setVisible(false);
}

void RunningMaps::watchVideo() {
    Data::playButtonSound();
    Session::skipStep = true;
    Session::stepToSkip = 6;
    if (Session::firstTime) {
        Session::firstTime = false;
        openScreen("view");
        return;
    }
    Data::DIAMONDS = Data::addCount(Data::DIAMONDS, 10);
    Data::saveData();
    reopen();
}

void RunningMaps::reopen() {
    Session::frameToGo = kFrame;
    openScreen("Replay");
}

void RunningMaps::goBack() {
    offTap(getChildByName("back"), this, &RunningMaps::goBack);
    if (Session::fromRunning) {
        Session::fromRunning = false;
        // The shared routing may send the child back here; this very frame must then be made
        // anew (a fresh screen with the new balance), which only the replay frame does.
        if (!Session::firstTime && Session::skipStep && Session::stepToSkip == 6) {
            Data::DIAMONDS = Data::addCount(Data::DIAMONDS, 1);
            Data::saveData();
            reopen();
            return;
        }
        leaveRouting();
        return;
    }
    openScreen("view");
}

}  // namespace glimmer
