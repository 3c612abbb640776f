#include "core/hud.h"

#include <algorithm>
#include <cmath>

#include "core/data.h"
#include "core/main_class.h"
#include "core/services.h"
#include "stage/content.h"

namespace glimmer {

namespace {
void setText(stage::Node* parent, const char* child, const std::string& text) {
    if (!parent) return;
    if (auto* t = parent->child<stage::TextField>(child)) t->setText(text);
}

void showFrame(const char* name, int frame) {
    if (auto* c = dynamic_cast<stage::Clip*>(outerNode(name))) c->gotoAndStop(std::min(frame, c->totalFrames()));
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
    stage::Node* xp = outerNode("xp_mc");
    setText(xp, "level_text", std::to_string(Data::getLevel(Data::PLAYER_XP)));
    setText(xp, "xp_text", xpText());
    setText(outerNode("coins_mc"), "money_text", std::to_string(Data::TOTAL_MONEY));
    showFrame("stable_mc", barFrame(Data::STABLE_HEALTH));
    showFrame("clean_mc", barFrame(Data::CLEAN_HEALTH));
    showFrame("horseShoe_mc", barFrame(Data::HORSESHOE_HEALTH));
    showFrame("facial_mc", barFrame(Data::FACIAL_HEALTH));
    showFrame("doctor_mc", barFrame(Data::DOCTOR_HEALTH));
    showFrame("feed_mc", feedFrame());
    setText(outerNode("diamonds_mc"), "diamonds_text", whole(Data::DIAMONDS));
}

RewardCounters::RewardCounters(stage::Node& owner, Variant v) : owner_(owner), v_(std::move(v)) {
    if (auto* r = dynamic_cast<stage::Clip*>(outerNode("reward_anim"))) rewardAnim = r->ref<stage::Clip>();
}

void RewardCounters::restRewardAnim() {
    if (auto* r = rewardAnim.get()) r->gotoAndStop(1);
}

void RewardCounters::showScore() { setText(outerNode("coins_mc"), "money_text", std::to_string(score)); }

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
    setText(outerNode("diamonds_mc"), "diamonds_text", whole(Data::DIAMONDS));
}

}  // namespace glimmer
