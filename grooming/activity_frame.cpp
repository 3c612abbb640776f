/*
 * Takes an activity from its entry to one of three exits. enterActivity() wires the leave and skip
 * questions and then runs the subclass hooks; leaving, skipping and finishing each set left_
 * before they change the screen, and only finishing fills the completion fields. The outer status
 * nodes are put to rest at entry, and again in frameBuilt() if the reward display was not there
 * yet.
 */
#include "grooming/activity_frame.h"

#include "core/data.h"
#include "core/main_class.h"
#include "core/services.h"
#include "core/shell.h"

namespace glimmer {

namespace {

stage::Clip* asClip(stage::Node* n) { return dynamic_cast<stage::Clip*>(n); }
}  // namespace

// Changes the fields in memory only, so goNext() calls it before saving.
void applyCompletion(int skipCode) {
    switch (skipCode) {
        case 1: Data::FACIAL_HEALTH = 100; break;
        case 2:
            Data::DOCTOR_HEALTH = 100;
            Session::doctorInstance = 1;
            Session::selectedColor = 1;
            break;
        case 3: Data::STABLE_HEALTH = 100; break;
        case 4:
            Data::CLEAN_HEALTH = 100;
            Data::STABLE_CLEAN = 3;
            break;
        case 5: Data::HORSESHOE_HEALTH = 100; break;
        default: break;
    }
}

ActivityFrame::ActivityFrame(int skipCode)
    : skipCode_(skipCode), stage_(stage() ? stage() : services().stage) {}

ActivityFrame::~ActivityFrame() = default;

void ActivityFrame::enterActivity() {
    if (auto* c = asClip(getChildByName("cursor"))) {
        c->gotoAndStop(1);
        c->setVisible(false);
    }
    // Made before the hooks run: a set-up that already shows the done step calls backFinishes(),
    // which needs it.
    leaveQuestion_.emplace(*this, [this] { leaveUnfinished(); });
    gotoAndStop(1);
    if (auto* t = shell::overlay()) t->setVisible(false);
    skipQuestion_.emplace(*this, [this] { acceptSkip(); });
    startToolCheck();
    setUpActivity();
    restOuterNodes();
}

void ActivityFrame::frameBuilt() {
    if (!rewardsComplete_ && !left_) restOuterNodes();
}

void ActivityFrame::restOuterNodes() {
    shell::StatusDisplay s = shell::status();
    // Without the burst rewardsComplete_ stays false, which lets frameBuilt() try again.
    if (s.rewardBurst) {
        s.rewardBurst->gotoAndStop(1);
        rewardsComplete_ = true;
        // Dropped so that the next rewards() makes the counters afresh.
        rewards_.reset();
    }
    glimmer::initInterface();
    if (s.diamondSparkle) {
        s.diamondSparkle->gotoAndStop(1);
        s.diamondSparkle->setVisible(false);
    }
}

RewardCounters& ActivityFrame::rewards() {
    if (!rewards_) rewards_.emplace(*this, rewardVariant());
    return *rewards_;
}

void ActivityFrame::leaveUnfinished() {
    stopButterflies();
    removeCheck();
    removeListeners();
    Data::saveData();
    left_ = true;
    leaveRouting();
    Data::playButtonSound();
}

void ActivityFrame::acceptSkip() {
    skipForLater(skipCode_);
    left_ = true;
    leaveRouting();
}

void ActivityFrame::backFinishes() {
    if (leaveQuestion_) leaveQuestion_->nothingLeftToStop([this] { goNext(); });
}

void ActivityFrame::goNext() {
    stopButterflies();
    removeCheck();
    // A second tap on done must not finish again.
    if (auto* d = getChildByName("done")) d->off(stage::Ev::Click, this, &ActivityFrame::goNext);
    removeListeners();
    applyCompletion(skipCode_);
    Data::saveData();
    left_ = true;
    openScreen("view");
    Data::playButtonSound();
}

void ActivityFrame::removeListeners() {
    if (leaveQuestion_) leaveQuestion_->cut();
}

void ActivityFrame::leaveRouting() { glimmer::leaveRouting(); }

void ActivityFrame::stopButterflies() {
    if (auto* f = asClip(getChildByName("butterflies"))) f->stop();
}

void ActivityFrame::onRemovedFromStage() {
    left_ = true;
    // The overlay belongs to the outer timeline and outlives us: leave it hidden and still.
    if (auto* t = shell::overlay()) {
        // Tweens go first, or one still running would change the opacity set below.
        if (stage_) stage_->killTweens(t);
        t->setAlpha(0);
        t->setVisible(false);
    }
    // The activity may go while a tool is held and the system pointer hidden.
    if (stage_) stage_->setSystemPointerHidden(false);
    Screen::onRemovedFromStage();
}

}  // namespace glimmer
