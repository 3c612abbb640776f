#include "core/help_panel.h"

#include <algorithm>
#include <cmath>

#include "core/data.h"
#include "core/dressing.h"
#include "core/effects.h"
#include "stage/stage.h"

namespace glimmer {

namespace {
constexpr double kStripY = 215;
double restX(int page) { return page * -HelpPanel::kPageWidth + HelpPanel::kWindow.x; }
}  // namespace

std::vector<std::string> HelpPanel::contract() {
    std::vector<std::string> c{"_container", "indicator", "close"};
    for (int i = 1; i <= kPages; ++i) c.push_back("_container/page_" + std::to_string(i) + "/pony");
    return c;
}

HelpPanel::HelpPanel() {
    stop();
    // The dim and the frame never change while the panel shows: one picture of both, composited
    // once where the screen behind moves, instead of each drawn again there.
    if (auto* backdrop = getChildByName("backdrop")) backdrop->setCacheAsBitmap(true);
    if (auto* strip = container()) {
        strip->setX(kWindow.x);
        strip->setY(kStripY);
        // Every page shows the player's own pony, dressed as it is in the stable.
        for (int i = 1; i <= kPages; ++i)
            if (auto* page = strip->getChildByName("page_" + std::to_string(i)))
                if (auto* pony = page->getChildByName("pony")) dress(pony, Data::DECO_ARRAY[kHorseRow]);
    }
    showPage(0);
    on(stage::Ev::Down, this, &HelpPanel::startSwipe);
    // Only the page in view moves, and only while the panel shows: a hidden panel costs no redraws.
    on(stage::Ev::EnterFrame, this, &HelpPanel::watchShown);
}

stage::Node* HelpPanel::container() const { return getChildByName("_container"); }

double HelpPanel::pointerX() const {
    stage::Stage* s = stage();
    return s ? globalToLocal(s->pointer()).x : 0;
}

void HelpPanel::showPage(int i) {
    int was = page_;
    page_ = std::clamp(i, 0, kPages - 1);
    if (auto* dots = dynamic_cast<stage::Clip*>(getChildByName("indicator"))) dots->gotoAndStop(page_ + 1);
    if (auto* strip = container()) {
        if (stage()) stage()->killTween(strip, stage::Prop::X);
        strip->setX(restX(page_));
    }
    if (shown_ && was != page_) {
        animatePage(was, false);
        animatePage(page_, true);
    }
}

void HelpPanel::animatePage(int i, bool on) {
    stage::Node* strip = container();
    stage::Node* page = strip ? strip->getChildByName("page_" + std::to_string(i + 1)) : nullptr;
    if (!page) return;
    for (const char* part : {"hand", "pony"}) {
        auto* c = dynamic_cast<stage::Clip*>(page->getChildByName(part));
        if (!c) continue;
        if (on) c->play();
        else c->gotoAndStop(1);
    }
}

void HelpPanel::watchShown() {
    bool now = visible() && onStage();
    if (now == shown_) return;
    shown_ = now;
    animatePage(page_, now);
}

void HelpPanel::startSwipe(stage::Event&) {
    stage::Stage* s = stage();
    stage::Node* strip = container();
    if (!s || !strip || swiping_) return;
    if (!kWindow.contains(globalToLocal(s->pointer()))) return;
    s->killTween(strip, stage::Prop::X);
    newer_ = older_ = {pointerX(), s->nowMs()};
    pressX_ = newer_.x;
    grabOffset_ = strip->x() - newer_.x;
    swiping_ = true;
    s->root().on(stage::Ev::Move, this, &HelpPanel::followPointer);
    s->root().on(stage::Ev::Up, this, &HelpPanel::endSwipe);
    on(stage::Ev::EnterFrame, this, &HelpPanel::takeSample);
}

void HelpPanel::followPointer() {
    if (auto* strip = container()) {
        strip->setX(grabOffset_ + pointerX());
        strip->setY(kStripY);
    }
}

void HelpPanel::takeSample() {
    older_ = newer_;
    if (stage()) newer_ = {pointerX(), stage()->nowMs()};
}

double HelpPanel::releaseSpeed() const {
    stage::Stage* s = stage();
    if (!s) return 0;
    double dt = (s->nowMs() - older_.ms) / 1000.0;
    // Two samples of the same instant (a release before any tick) tell nothing of the speed.
    if (dt <= 0) return 0;
    return (pointerX() - older_.x) / dt;
}

void HelpPanel::endSwipe() {
    stage::Stage* s = stage();
    if (!swiping_ || !s) return;
    swiping_ = false;
    s->root().off(stage::Ev::Move, this, &HelpPanel::followPointer);
    s->root().off(stage::Ev::Up, this, &HelpPanel::endSwipe);
    off(stage::Ev::EnterFrame, this, &HelpPanel::takeSample);
    followPointer();

    double speed = releaseSpeed();
    stage::Node* strip = container();
    double c = strip ? strip->x() : restX(page_);
    int i = page_;
    int next = i;
    if (i > 0 && (speed > kFlickSpeed || c > restX(i) + kPageWidth / 2)) next = i - 1;
    else if (i < kPages - 1 && (speed < -kFlickSpeed || c < restX(i) - kPageWidth / 2)) next = i + 1;

    int was = page_;
    page_ = next;
    if (auto* dots = dynamic_cast<stage::Clip*>(getChildByName("indicator"))) dots->gotoAndStop(page_ + 1);
    if (was != page_) {
        Data::playPanelSound();
        if (auto* fx = dynamic_cast<EffectAnimation*>(getChildByName("page_fx"))) fx->burst();
        animatePage(was, false);
        animatePage(page_, true);
    } else if (std::abs(pointerX() - pressX_) < kTapSlop) {
        // A tap on a page: its hand shows the tap again, so the tap is answered.
        Data::playButtonSound();
        animatePage(page_, false);
        animatePage(page_, true);
    }
    if (strip) s->tween(this, strip, stage::Prop::X, restX(page_), stage::Duration::seconds(kSnapSeconds), stage::Ease::QuintOut);
}

}  // namespace glimmer
