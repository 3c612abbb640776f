#include "rewards/lucky_wheel.h"

#include <cmath>

#include "core/data.h"
#include "core/screen.h"
#include "core/services.h"
#include "stage/content.h"
#include "stage/tween.h"

namespace glimmer {

const std::vector<int>& LuckyWheel::speedTable() {
    static const std::vector<int> t{42, 44, 44, 44, 46, 46, 48, 50, 50, 52, 52, 54, 56};
    return t;
}

LuckyWheel::Prize LuckyWheel::prizeOf(int speed) {
    switch (speed) {
        // clockwise from the pointer at rest, one prize every 45 degrees; each speed stops the
        // wheel within 2 degrees of its prize's middle, after three turns or so
        case 48: return {5000, 0};
        case 46: return {10, 0};
        case 44: return {0, 1};
        case 42: return {100, 0};
        case 56: return {50, 0};
        case 54: return {0, 5};
        case 52: return {300, 0};
        case 50: return {500, 0};
        default: return {};
    }
}

// Adds before it slows, in the same order as spinTick, so the sum matches angle_ at the stop. From
// 84 the loop runs 510 times and gives about 8350 degrees, which is 70 past 23 full turns.
double LuckyWheel::stoppingAngle(int speed) {
    double a = 0, s = speed;
    while (s >= kStopSpeed) {
        a += s;
        s *= kFriction;
    }
    return a;
}

std::vector<std::string> LuckyWheel::contract() {
    return {"luckywheel", "luckywheel/prize_1", "spin_button", "ad_button", "exit_button", "ticketsTxt"};
}

LuckyWheel::LuckyWheel() {
    stop();
    // Without an advertising service there is no advert to watch for a ticket: the button goes,
    // and tickets come from the runner's pickups alone.
    if (auto* b = getChildByName("ad_button")) b->setVisible(advertsOffered());
    onTap(getChildByName("ad_button"), this, &LuckyWheel::adTapped);
    showTickets();
    setSpinLook(Data::LOTTERY_TICKETS >= 1 ? 1 : 2);
    onTap(getChildByName("spin_button"), this, &LuckyWheel::spinTapped);
    onTap(getChildByName("exit_button"), this, &LuckyWheel::exitTapped);
    on(stage::Ev::EnterFrame, this, &LuckyWheel::keepPrizesUpright);
}

void LuckyWheel::keepPrizesUpright() {
    stage::Node* w = getChildByName("luckywheel");
    if (!w || w->rotation() == prizesTurned_) return;
    prizesTurned_ = w->rotation();
    for (int k = 1; k <= kPrizes; ++k)
        if (auto* p = w->getChildByName("prize_" + std::to_string(k))) p->setRotation(-prizesTurned_);
}

LuckyWheel::~LuckyWheel() = default;

// The draw happens as the spin starts (not when the panel is made, which happens at every change
// of screens): the panel takes nothing from the game's one random source until it is used.
void LuckyWheel::drawSpeed() {
    const auto& t = speedTable();
    // The pick counts from 1, hence the "- 1" below. With no stage it is 1, so the speed is 74.
    int pick = services().stage ? services().stage->random().between(1, int(t.size())) : 1;
    startingSpeed_ = t[std::size_t(pick - 1)];
    speed_ = startingSpeed_;
}

void LuckyWheel::showTickets() {
    if (auto* t = child<stage::TextField>("ticketsTxt")) t->setText(std::to_string(Data::LOTTERY_TICKETS));
}

void LuckyWheel::setSpinLook(int frame) {
    if (auto* b = child<stage::Clip>("spin_button")) b->gotoAndStop(frame);
}

void LuckyWheel::resetSpinButton() {
    showTickets();
    // A wheel still turning keeps its inactive look until it is back at rest.
    if (state_ == State::Ready) setSpinLook(Data::LOTTERY_TICKETS >= 1 ? 1 : 2);
}

void LuckyWheel::setBusyInput(bool busy) {
    for (const char* name : {"ad_button"})
        if (auto* n = getChildByName(name)) {
            n->setMouseEnabled(!busy);
            n->setMouseChildren(!busy);  // its pictures would pass a tap on to it
        }
}

void LuckyWheel::spinTapped() {
    auto* b = child<stage::Clip>("spin_button");
    if (state_ != State::Ready || !b || b->currentFrame() != 1) return;
    Data::playButtonSound();
    if (Data::LOTTERY_TICKETS < 1) {
        setSpinLook(2);
        return;
    }
    state_ = State::Spinning;
    drawSpeed();
    // The ticket and the prize it wins are kept together: both go into the game state and one save
    // now, so a game ended during the spin has both. The wheel only shows the prize when it stops.
    Prize p = prizeOf(startingSpeed_);
    moneyBefore_ = int(Data::TOTAL_MONEY);
    Data::LOTTERY_TICKETS = Data::addCount(Data::LOTTERY_TICKETS, -1);
    if (p.coins > 0) Data::TOTAL_MONEY = Data::addCount(Data::TOTAL_MONEY, p.coins);
    if (p.diamonds > 0) Data::DIAMONDS = Data::addCount(Data::DIAMONDS, double(p.diamonds));
    Data::saveData();
    showTickets();
    setSpinLook(2);
    setBusyInput(true);
    angle_ = 0;
    clickCounter_ = 0;
    on(stage::Ev::EnterFrame, this, &LuckyWheel::spinTick);
}

void LuckyWheel::spinTick() {
    if (state_ != State::Spinning) return;
    angle_ += speed_;
    if (auto* w = getChildByName("luckywheel")) w->setRotation(angle_);
    keepPrizesUpright();
    speed_ *= kFriction;
    double clickVolume = 0.7 * Data::effectsVolume * Session::effectsVolMultiplier;
    if (speed_ > kClickSpeed) {
        playSound("ClickSound", clickVolume);
    } else {
        clickCounter_ += speed_;
        if (clickCounter_ > kClickSpeed) {
            playSound("ClickSound", clickVolume);
            clickCounter_ = 0;
        }
    }
    if (speed_ < kStopSpeed) stopSpin();
}

void LuckyWheel::stopSpin() {
    off(stage::Ev::EnterFrame, this, &LuckyWheel::spinTick);
    state_ = State::Waiting;
    if (!rewards_) rewards_ = std::make_unique<RewardCounters>(*this);
    Prize p = prizeOf(startingSpeed_);
    if (p.coins > 0) rewards_->showMoneyGiven(moneyBefore_);
    if (p.diamonds > 0) rewards_->showDiamondsGiven();
    auto* st = services().stage;
    if (!st) return;
    wait_ = st->delay(this, kWaitSeconds, [this, st] {
        state_ = State::Returning;
        stage::Node* w = getChildByName("luckywheel");
        if (!w) {
            backAtRest();
            return;
        }
        // From the angle within one turn: the node keeps it between -180 and 180, so the way
        // back is never more than half a turn.
        w->setRotation(std::fmod(angle_, 360.0));
        st->tween(this, w, stage::Prop::Rotation, 0, stage::Duration::seconds(kReturnSeconds), stage::Ease::QuadOut)
            .onComplete([this] { backAtRest(); });
    });
}

void LuckyWheel::backAtRest() {
    angle_ = 0;
    state_ = State::Ready;
    setSpinLook(1);
    setBusyInput(false);
}

void LuckyWheel::adTapped() {
    if (!adArmed_ || state_ != State::Ready) return;
    if (auto* b = getChildByName("ad_button"); b && !b->visible()) return;
    Data::playButtonSound();
    adArmed_ = false;
    showInterstitialIfLoaded();
    if (auto* st = services().stage) st->delay(this, kAdTicketSeconds, [this] { adTicket(); });
}

void LuckyWheel::adTicket() {
    Data::LOTTERY_TICKETS = Data::addCount(Data::LOTTERY_TICKETS, 1);
    showTickets();
    // A spin may have started during the delay; its button then keeps the inactive look until
    // backAtRest.
    if (state_ == State::Ready) setSpinLook(1);
    Data::saveData();
    adArmed_ = true;
}

void LuckyWheel::exitTapped() {
    // The cross answers at every moment: a child who leaves while the wheel turns keeps the prize
    // it was turning to (paid as the spin started), and finds the wheel at rest next time.
    if (state_ != State::Ready) settleNow();
    setVisible(false);
}

void LuckyWheel::settleNow() {
    const bool stillTurning = state_ == State::Spinning;
    off(stage::Ev::EnterFrame, this, &LuckyWheel::spinTick);
    wait_.cancel();
    stage::Node* w = getChildByName("luckywheel");
    if (w) {
        if (auto* st = services().stage) st->killTweens(w);
        w->setRotation(0);
    }
    keepPrizesUpright();
    if (stillTurning) {
        // The prize shows now, in the status display, as it would have when the wheel stopped.
        if (!rewards_) rewards_ = std::make_unique<RewardCounters>(*this);
        Prize p = prizeOf(startingSpeed_);
        if (p.coins > 0) rewards_->showMoneyGiven(moneyBefore_);
        if (p.diamonds > 0) rewards_->showDiamondsGiven();
    }
    backAtRest();
    showTickets();
    setSpinLook(Data::LOTTERY_TICKETS >= 1 ? 1 : 2);
}

}  // namespace glimmer
