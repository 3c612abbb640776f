#include "core/hud.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/data.h"
#include "core/main_class.h"
#include "core/services.h"
#include "core/shell.h"
#include "stage/content.h"

namespace glimmer {

namespace {
// Counts are shown within their sane range whatever a screen left in them: a child never
// sees a negative balance or a wrapped one.
int inRange(double v) { return std::isfinite(v) ? int(std::clamp(std::trunc(v), 0.0, double(Data::kMaxCount))) : 0; }

std::string whole(double v) { return std::to_string(inRange(v)); }

// What the status display showed last. Most screens have their own copy of the display on their
// frames, so a screen change makes a new one: it starts from these values instead of its
// authoring look, until the screen's own refresh.
struct Shown {
    const void* game = nullptr;  // the outer timeline the values belong to
    std::string level, xp, coins, diamonds;
    int stable = 1, clean = 1, horseshoe = 1, facial = 1, doctor = 1, feed = 1;
};

/// Everything a refresh shows, from the game state.
Shown fromState() {
    return {.level = std::to_string(Data::getLevel(inRange(Data::PLAYER_XP))),
            .xp = xpText(),
            .coins = whole(Data::TOTAL_MONEY),
            .diamonds = whole(Data::DIAMONDS),
            .stable = barFrame(Data::STABLE_HEALTH),
            .clean = barFrame(Data::CLEAN_HEALTH),
            .horseshoe = barFrame(Data::HORSESHOE_HEALTH),
            .facial = barFrame(Data::FACIAL_HEALTH),
            .doctor = barFrame(Data::DOCTOR_HEALTH),
            .feed = feedFrame()};
}

Shown& shown() {
    static Shown s;
    const void* game = MainClass::instance();
    if (s.game != game) {
        // A new game (or the first display of this one) starts from what the refresh would show.
        s = fromState();
        s.game = game;
    }
    return s;
}

void setText(stage::TextField* t, std::string& record, const std::string& text) {
    record = text;
    if (t) t->setText(text);
}

void showFrame(stage::Clip* c, int& record, int frame) {
    record = frame;
    if (c) c->gotoAndStop(std::clamp(frame, 1, c->totalFrames()));
}

void show(const Shown& v) {
    Shown& r = shown();
    shell::StatusDisplay s = shell::status();
    // A level reached is celebrated where the level shows: the star grows, with a fanfare.
    const int before = std::atoi(r.level.c_str()), after = std::atoi(v.level.c_str());
    if (before > 0 && after > before) {
        if (s.levelUp) s.levelUp->gotoAndPlay(2);
        playEffect("Tada");
    }
    setText(s.level, r.level, v.level);
    setText(s.xp, r.xp, v.xp);
    setText(s.coins, r.coins, v.coins);
    showFrame(s.stableBar, r.stable, v.stable);
    showFrame(s.cleanBar, r.clean, v.clean);
    showFrame(s.horseshoeBar, r.horseshoe, v.horseshoe);
    showFrame(s.facialBar, r.facial, v.facial);
    showFrame(s.doctorBar, r.doctor, v.doctor);
    showFrame(s.feedBar, r.feed, v.feed);
    setText(s.diamonds, r.diamonds, v.diamonds);
}
}  // namespace

int barFrame(int value) { return std::clamp(value, 0, 100) + 1; }

int feedFrame() { return (std::clamp(Data::FEED_HEALTH[1], 0, 3) + std::clamp(Data::FEED_HEALTH[2], 0, 3) + 1) * 20; }

std::string xpText() {
    int xp = inRange(Data::PLAYER_XP);
    int level = Data::getLevel(xp);
    std::string goal = level < int(Data::levelsXp.size()) ? std::to_string(Data::levelsXp[level]) : "MAX";
    return std::to_string(xp) + "/" + goal;
}

void initInterface() { show(fromState()); }

StatusPiece::StatusPiece() { stop(); }

void StatusPiece::onAddedToStage() {
    // The pieces already on show hold these values too; a new one takes them on.
    Shown last = shown();
    show(last);
}

RewardCounters::RewardCounters(stage::Node& owner, Variant v) : owner_(owner), v_(std::move(v)) {
    if (auto* r = shell::status().rewardBurst) rewardAnim = r->ref<stage::Clip>();
}

void RewardCounters::restRewardAnim() {
    if (auto* r = rewardAnim.get()) r->gotoAndStop(1);
}

void RewardCounters::showScore() { setText(shell::status().coins, shown().coins, whole(score)); }

void RewardCounters::addMoney(int n) {
    int from = inRange(Data::TOTAL_MONEY);
    Data::TOTAL_MONEY = Data::addCount(from, n);
    showMoneyGiven(from);
}

void RewardCounters::showMoneyGiven(int from) {
    score = from;
    totalScore = inRange(Data::TOTAL_MONEY);
    if (v_.coinAnimation)
        if (auto* r = rewardAnim.get()) r->gotoAndPlay(2);
    playEffect("Bell");
    if (auto* st = owner_.stage()) {
        st->tweenValue(&owner_, "score", score, totalScore, stage::Duration::seconds(1), stage::Ease::Linear,
                       [this](double v) {
                           score = int(v);
                           showScore();
                       });
    }
}

void RewardCounters::addDiamonds(int n) {
    if (!v_.diamondsEnabled) return;
    if (v_.diamondOnlyPositive && n <= 0) return;
    Data::DIAMONDS = Data::addCount(Data::DIAMONDS, double(n));
    showDiamondsGiven();
}

void RewardCounters::showDiamondsGiven() {
    if (!v_.diamondsEnabled) return;
    if (v_.diamondFeedback) {
        if (auto* r = rewardAnim.get()) r->gotoAndPlay(2);
        playEffect("Bell");
    }
    setText(shell::status().diamonds, shown().diamonds, whole(Data::DIAMONDS));
}

}  // namespace glimmer
