#include "rewards/daily_reward.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/data.h"
#include "core/dressing.h"
#include "core/screen.h"
#include "core/services.h"
#include "core/words.h"
#include "stage/content.h"
#include "stage/library.h"
#include "stage/log.h"

namespace glimmer {

namespace {
// DECO_ARRAY's horse category of the wings; special prize k is its item k + 1.
constexpr int kWingCategory = 10;

std::string twoDigits(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

void show(stage::Node* n, int frame) {
    if (auto* c = dynamic_cast<stage::Clip*>(n)) c->gotoAndStop(frame);
}
}  // namespace

DailyReward::DayReward DailyReward::rewardOf(int day) {
    if (day < 1 || day > kDays || specialPrize(day)) return {};
    // From day 3 on the coins are 100 × the day; the diamonds climb in steps.
    static constexpr std::array<int, kDays + 1> diamonds{0,  20, 0,  30, 30, 30, 30, 0,  30, 30, 30,
                                                         30, 0,  40, 50, 50, 50, 60, 60, 60, 0,
                                                         60, 70, 70, 70, 80, 80, 100, 100};
    return {day * 100, diamonds[day]};
}

int DailyReward::specialPrize(int day) {
    for (std::size_t k = 0; k < kSpecialDays.size(); ++k)
        if (kSpecialDays[k] == day) return int(k) + 1;
    return 0;
}

std::vector<std::string> DailyReward::contract() {
    return {"card_holder", "ok", "time_left", "clock", "clock/hand", "gift"};
}

DailyReward::DailyReward() {
    stop();
    setVisible(false);
    onTap(getChildByName("ok"), this, &DailyReward::close);
    on(stage::Ev::EnterFrame, this, &DailyReward::watchVisibility);
    if (auto* st = services().stage) {
        timer_ = st->timer(this, 1000, 0);
        timer_.onTimer([this] { countdownStep(); });
    }
    buildCards();  // the seconds are not known yet: only a day-1 card can be claimed now
}

void DailyReward::startUp() {
    computeSecondsLeft();
    if (Data::DAILY_TIME == 0) {
        Data::DAILY_TIME = now();  // the first start: kept by the next save; nothing opens
        return;
    }
    if (!cardDue()) return;
    setVisible(true);
    buildCards();
    computeSecondsLeft();
    timer_.start();
}

void DailyReward::onAddedToStage() {
    stage::Clip::onAddedToStage();
    // The scroller hears releases on the panel, which it can hold only once the panel is made.
    if (scroller_) return;
    stage::Node* s = strip();
    if (!s) return;
    ScrollerSettings settings = dailyRewardScroller(*s, *this, kDays * kCardStep - 20, Data::DAY_NUMBER);
    // The last three cards would start the strip beyond its drag range: the first press would make
    // it jump under the finger and miss the card. They start where the strip may rest instead.
    settings.start = std::clamp(*settings.start, settings.softLo, settings.softHi);
    scroller_ = std::make_unique<DragScroller>(settings);
}

DailyReward::~DailyReward() = default;

double DailyReward::now() const {
    // In the saved claim's own range: a clock past the year 9999 would otherwise stand ever more
    // than a day after a claim saved as the end of that year.
    double t = deviceNowMs();
    return std::isnan(t) ? 0 : std::clamp(t, 0.0, Data::kLatestTimeMs);
}

stage::Node* DailyReward::strip() const { return getChildByName("card_holder"); }

void DailyReward::computeSecondsLeft() {
    // A claim that lies ahead of the clock (the clock was turned back) makes the wait longer: it
    // is never taken as made now, or turning the clock back and forth would give a card each time.
    secondsLeft_ = (Data::DAILY_TIME + kDayMs - now()) / 1000;
}

bool DailyReward::cardDue() const { return std::floor(secondsLeft_) <= 0 && Data::DAY_NUMBER <= kDays; }

void DailyReward::buildCards() {
    stage::Node* s = strip();
    auto* lib = services().library;
    if (!s || !lib) return;
    if (stage::Clip* old = claimable_.get()) offTap(old, this, &DailyReward::claim);
    claimable_.reset();
    while (s->numChildren() > 0) s->removeChildAt(s->numChildren() - 1);
    for (int i = 1; i <= kDays; ++i) {
        auto card = std::dynamic_pointer_cast<stage::Clip>(lib->create("DailyCard"));
        if (!card) {
            stage::logWarn("daily reward: the card DailyCard is missing");
            return;
        }
        card->setName("card_" + std::to_string(i));
        card->setX(kCardStep * (i - 1));
        card->setY(0);
        if (auto* day = card->child<stage::TextField>("day")) day->setText(std::to_string(i));
        int prize = specialPrize(i);
        stage::Node* prizeNode = card->getChildByName("prize");
        show(prizeNode, prize ? prize + 1 : 1);
        if (!prize && prizeNode) {
            DayReward r = rewardOf(i);
            if (auto* t = prizeNode->child<stage::TextField>("coins")) t->setText(std::to_string(r.coins));
            if (auto* t = prizeNode->child<stage::TextField>("diamonds")) t->setText(std::to_string(r.diamonds));
        }
        bool canClaim = i == Data::DAY_NUMBER && (std::floor(secondsLeft_) <= 0 || Data::DAY_NUMBER == 1);
        int plain = prize ? 3 : 1;
        if (i < Data::DAY_NUMBER) {
            show(card->getChildByName("bg"), 2);
            show(card->getChildByName("check"), 1);
        } else {
            show(card->getChildByName("bg"), plain);
            show(card->getChildByName("check"), canClaim ? 2 : 3);
        }
        if (auto* c = card->getChildByName("check")) c->setVisible(true);
        // The card's pictures pass taps to the card itself.
        card->setMouseChildren(false);
        if (canClaim) {
            onTap(card.get(), this, &DailyReward::claim);
            claimable_ = card->ref<stage::Clip>();
        }
        s->addChild(card);
    }
}

void DailyReward::watchVisibility() {
    if (!visible()) {
        seen_ = false;
        if (timer_.valid()) timer_.stop();
        return;
    }
    if (seen_) return;
    seen_ = true;
    computeSecondsLeft();
    if (cardDue()) buildCards();
    bringNextCardIntoView();
    countdownStep();
    if (timer_.valid()) timer_.start();
}

void DailyReward::bringNextCardIntoView() {
    // The strip was placed when the panel was made; days may have been claimed since.
    stage::Node* s = strip();
    if (!s || !scroller_ || scroller_->dragging() || scroller_->gliding()) return;
    const ScrollerSettings& set = scroller_->settings();
    s->setX(std::clamp(270 - (Data::DAY_NUMBER - 1) * kCardStep, set.softLo, set.softHi));
}

void DailyReward::countdownStep() {
    if (Data::DAY_NUMBER == 1) secondsLeft_ = 0;
    secondsLeft_ -= 1;
    double s = secondsLeft_;
    int h = int(std::floor(s / 3600));
    int m = int(std::floor((s - 3600.0 * h) / 60));
    int sec = int(std::floor(s - 3600.0 * h - 60.0 * m));
    auto* text = child<stage::TextField>("time_left");
    double whole = std::floor(s);
    if (whole > 0) {
        if (text) text->setText(twoDigits(h) + ":" + twoDigits(m) + ":" + twoDigits(sec));
    } else {
        if (text) text->setText(tr("Reward ready!"));
        if (whole == 0) buildCards();
    }
    showClock(whole > 0 ? s : 0);
}

void DailyReward::showClock(double secondsLeft) {
    // The wait as a clock face that fills up; once a card is ready, a gift in its place.
    const bool ready = secondsLeft <= 0 && Data::DAY_NUMBER <= kDays;
    auto* clock = child<stage::Clip>("clock");
    if (stage::Node* gift = getChildByName("gift")) gift->setVisible(ready);
    if (!clock) return;
    clock->setVisible(!ready);
    double gone = std::clamp(1 - secondsLeft * 1000 / kDayMs, 0.0, 1.0);
    if (Data::DAY_NUMBER > kDays) gone = 1;  // the calendar is over: a full face, no gift
    clock->gotoAndStop(1 + int(std::floor(gone * (clock->totalFrames() - 1))));
    if (stage::Node* hand = clock->getChildByName("hand")) hand->setRotation(360 * gone);
}

void DailyReward::claim() {
    if (scroller_ && scroller_->mouseMoved) return;  // the press slid the strip: not a tap
    payOut();
}

void DailyReward::payOut() {
    stage::Clip* card = claimable_.get();
    if (!card || Data::DAY_NUMBER > kDays) return;
    int day = Data::DAY_NUMBER;
    if (!rewards_) rewards_ = std::make_unique<RewardCounters>(*this);
    if (int prize = specialPrize(day)) {
        int item = prize + 1;
        Data::DECO_ARRAY[kHorseRow][kWingCategory] = item;
        auto& owned = Data::BUYED_ARRAY[kHorseRow][kWingCategory];
        if (std::find(owned.begin(), owned.end(), item) == owned.end()) owned.push_back(item);
        if (auto* r = rewards_->rewardAnim.get()) r->gotoAndPlay(2);
        playEffect("Bell");
    } else {
        DayReward r = rewardOf(day);
        rewards_->addMoney(r.coins);
        rewards_->addDiamonds(r.diamonds);
    }
    offTap(card, this, &DailyReward::claim);
    card->setButtonMode(false);
    claimable_.reset();
    Data::DAY_NUMBER = day + 1;
    card->nextFrame();
    Data::DAILY_TIME = now();
    computeSecondsLeft();
    show(card->getChildByName("bg"), 2);
    show(card->getChildByName("check"), 1);
    Data::saveData();
    hide();
}

void DailyReward::hide() {
    setVisible(false);
    // Shown again even within the same tick, the panel reads the clock afresh.
    seen_ = false;
    if (timer_.valid()) timer_.stop();
}

void DailyReward::close() {
    // The big tick with a card due gives the card, as a tap on it does (and that closes the panel).
    if (claimable_.get() && Data::DAY_NUMBER <= kDays) {
        payOut();
        return;
    }
    hide();
}

}  // namespace glimmer
