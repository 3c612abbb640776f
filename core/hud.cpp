#include "core/hud.h"

#include <algorithm>
#include <cmath>

#include "core/data.h"
#include "core/services.h"
#include "core/shell.h"
#include "stage/content.h"

namespace glimmer {

namespace {
void setText(stage::TextField* t, const std::string& text) {
    if (t) t->setText(text);
}

void showFrame(stage::Clip* c, int frame) {
    if (c) c->gotoAndStop(std::min(frame, c->totalFrames()));
}

std::string whole(double v) { return std::to_string(static_cast<long long>(std::trunc(v))); }
}  // namespace

int barFrame(int value) { return value + 1; }

int feedFrame() { return (int(Data::FEED_HEALTH[1]) + int(Data::FEED_HEALTH[2]) + 1) * 20; }

std::string xpText() {
    int level = Data::getLevel(Data::PLAYER_XP);
    std::string goal = level < int(Data::levelsXp.size()) ? std::to_string(Data::levelsXp[level]) : "MAX";
    return std::to_string(Data::PLAYER_XP) + "/" + goal;
}

void initInterface() {
    shell::StatusDisplay s = shell::status();
    setText(s.level, std::to_string(Data::getLevel(Data::PLAYER_XP)));
    setText(s.xp, xpText());
    setText(s.coins, std::to_string(Data::TOTAL_MONEY));
    showFrame(s.stableBar, barFrame(Data::STABLE_HEALTH));
    showFrame(s.cleanBar, barFrame(Data::CLEAN_HEALTH));
    showFrame(s.horseshoeBar, barFrame(Data::HORSESHOE_HEALTH));
    showFrame(s.facialBar, barFrame(Data::FACIAL_HEALTH));
    showFrame(s.doctorBar, barFrame(Data::DOCTOR_HEALTH));
    showFrame(s.feedBar, feedFrame());
    setText(s.diamonds, whole(Data::DIAMONDS));
}

RewardCounters::RewardCounters(stage::Node& owner, Variant v) : owner_(owner), v_(std::move(v)) {
    if (auto* r = shell::status().rewardBurst) rewardAnim = r->ref<stage::Clip>();
}

void RewardCounters::restRewardAnim() {
    if (auto* r = rewardAnim.get()) r->gotoAndStop(1);
}

void RewardCounters::showScore() { setText(shell::status().coins, std::to_string(score)); }

void RewardCounters::addMoney(int n) {
    score = Data::TOTAL_MONEY;
    Data::TOTAL_MONEY += n;
    totalScore = Data::TOTAL_MONEY;
    if (v_.coinAnimation)
        if (auto* r = rewardAnim.get()) r->gotoAndPlay(2);
    playEffect("Bell");
    if (auto* st = owner_.stage()) {
        st->tweenValue(&owner_, "score", score, totalScore, stage::Duration::seconds(1), stage::Ease::Linear,
                       [this](double v) {
                           score = int(v);
                           showScore();
                       });
        if (v_.afterCoins) after_ = st->delay(&owner_, v_.afterCoinsDelay, v_.afterCoins);
    }
}

void RewardCounters::addDiamonds(int n) {
    if (!v_.diamondsEnabled) return;
    if (v_.diamondOnlyPositive && n <= 0) return;
    Data::DIAMONDS += n;
    if (v_.diamondFeedback) {
        if (auto* r = rewardAnim.get()) r->gotoAndPlay(2);
        playEffect("Bell");
    }
    setText(shell::status().diamonds, whole(Data::DIAMONDS));
}

}  // namespace glimmer
