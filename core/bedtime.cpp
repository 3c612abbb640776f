/*
 * Counts seconds of play against the chosen time, puts the pony to sleep when they are used up and
 * wakes it on a new day or when wake() is called. The stage's one-second timer drives second(),
 * which checks the date, counts, warns and in the end calls goToBed(). dueFor_ holds the state
 * between: -1 while time is left, otherwise the seconds of grace already given. Changes of choice,
 * day or sleep are saved at once, so a restart finds them; the running count is saved at
 * intervals.
 */
#include "core/bedtime.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "core/data.h"
#include "core/dressing.h"
#include "core/grown_up_gate.h"
#include "core/main_class.h"
#include "core/screen.h"
#include "core/services.h"
#include "core/shell.h"
#include "platform/clock.h"
#include "platform/store.h"
#include "platform/webview.h"
#include "stage/log.h"

namespace glimmer {

namespace {

Bedtime* theBedtime = nullptr;

// The outer frames where a child is in the middle of something that pays at its end: washing,
// cleaning, hooves, spa, feeding, the run, catching, the vet, the minigames and the jump race
// (and the intro, which leads to the title on its own).
bool inActivity(int frame) {
    constexpr int kActivities[] = {1, 4, 5, 6, 7, 8, 10, 15, 19, 20, 21};
    return std::find(std::begin(kActivities), std::end(kActivities), frame) != std::end(kActivities);
}

bool isChoice(int m) { return std::find(Bedtime::kChoices.begin(), Bedtime::kChoices.end(), m) != Bedtime::kChoices.end(); }

}  // namespace

Bedtime* Bedtime::current() { return theBedtime; }

Bedtime::Bedtime() {
    theBedtime = this;
    store_ = Data::bedtimeStore();
    // A stored value that is not one of the choices, such as 20, leaves bedtime off.
    if (auto v = store_->get("minutes"); v && v->is_number_integer() && isChoice(v->get<int>())) minutes_ = v->get<int>();
    // Floored to whole seconds because second() compares the time left with the warnings for
    // equality.
    if (auto v = store_->get("playedSeconds"); v && v->is_number())
        played_ = std::clamp(std::floor(v->get<double>()), 0.0, 24 * 3600.0);
    if (auto v = store_->get("day"); v && v->is_string()) day_ = v->get<std::string>();
    if (auto v = store_->get("asleep"); v && v->is_boolean()) asleep_ = v->get<bool>();
    // Comes before the timer starts, so an earlier day's count or sleep is dropped before the
    // first second is counted.
    newDayIfSo();
    if (stage::Stage* st = services().stage) {
        timer_ = st->timer(this, 1000, 0);
        timer_.onTimer([this] { second(); });
        timer_.start();
    }
}

Bedtime::~Bedtime() {
    // A Bedtime made later may have taken the pointer already; then it must stay.
    if (theBedtime == this) theBedtime = nullptr;
    if (store_) store_->flush();
}

int Bedtime::nextChoice(int minutes) {
    auto it = std::find(kChoices.begin(), kChoices.end(), minutes);
    // 30 gives 45, 60 wraps round to 0, and a value not in the list gives 0 too.
    if (it == kChoices.end() || ++it == kChoices.end()) return kChoices.front();
    return *it;
}

void Bedtime::setMinutes(int minutes) {
    minutes_ = isChoice(minutes) ? minutes : 0;
    played_ = 0;
    dueFor_ = -1;
    day_ = today();
    save();
}

double Bedtime::secondsLeft() const { return minutes_ > 0 ? minutes_ * 60.0 - played_ : 1e12; }

std::string Bedtime::today() const {
    const double ms = services().clock ? services().clock->nowMs() : 0;
    std::time_t t = std::time_t(std::floor(ms / 1000));
    std::tm local{};
    localtime_r(&t, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
    return buf;
}

void Bedtime::newDayIfSo() {
    const std::string now = today();
    // An empty day_ on the first run differs as well, so that run stores its date here.
    if (now == day_) return;
    day_ = now;
    played_ = 0;
    dueFor_ = -1;
    const bool wasAsleep = asleep_;
    asleep_ = false;
    fellAsleep_ = false;
    save();
    if (wasAsleep) {
        stage::logInfo("bedtime: a new day; the pony is awake");
        if (auto* m = MainClass::instance(); m && m->currentFrameLabel() == "sleep") openScreen("TS");
    }
}

void Bedtime::second() {
    newDayIfSo();
    if (asleep_ || minutes_ <= 0) return;
    auto* m = MainClass::instance();
    // With no outer timeline frame 1 stands in, which inActivity() counts as busy.
    const int frame = m ? m->currentFrame() : 1;
    if (dueFor_ < 0) {
        played_ += 1;
        const double left = secondsLeft();
        // With 15 minutes (900 s) the yawns come at 300 and 840 seconds played.
        for (int w : kWarnings)
            if (minutes_ * 60 > w && left == w) {
                warn();
                save();
            }
        if (left <= 0) dueFor_ = 0;
    }
    // Not an else: the second that uses up the time can already go to bed. During an activity
    // dueFor_ grows by one a second, and the 300th second after that one ends the wait.
    if (dueFor_ >= 0) {
        if (!inActivity(frame) || dueFor_ >= kActivityGrace) {
            goToBed();
            return;
        }
        dueFor_ += 1;
    }
    if (++sinceSave_ >= kSaveEvery) save();
}

void Bedtime::warn() {
    if (auto* y = dynamic_cast<YawnPony*>(shell::panel(shell::Panel::Yawn))) y->yawn();
}

void Bedtime::goToBed() {
    stage::logInfo("bedtime: the play time is up; the pony goes to sleep");
    asleep_ = true;
    dueFor_ = -1;
    fellAsleep_ = false;
    // Saved before the screens change, so a restart from here on finds the pony asleep.
    save();
    Data::saveData();
    // Every screen and panel closes: the sleeping screen is the only one.
    if (auto* gate = dynamic_cast<GrownUpGate*>(shell::panel(shell::Panel::GrownUpGate))) gate->close();
    shell::showPanel(shell::Panel::Settings, false);
    shell::showPanel(shell::Panel::Exit, false);
    if (auto* web = services().web; web && web->attached()) web->detach();
    openScreen("sleep");
}

void Bedtime::wake() {
    stage::logInfo("bedtime: a grown-up woke the pony; play time starts over");
    asleep_ = false;
    fellAsleep_ = false;
    played_ = 0;
    dueFor_ = -1;
    day_ = today();
    save();
    openScreen("TS");
}

void Bedtime::atStartUp() {
    newDayIfSo();
    if (!asleep_) return;
    // Asleep since an earlier run: the pony is found sleeping, the yawn was seen then.
    fellAsleep_ = true;
    if (stage::Stage* st = services().stage) st->delayTicks(this, 1, [] { openScreen("sleep"); });
}

void Bedtime::save() {
    // Reset even when nothing can be written, so a read-only store is asked again only after
    // kSaveEvery seconds.
    sinceSave_ = 0;
    if (!store_ || store_->readOnly()) return;
    store_->setMany({{"minutes", minutes_}, {"playedSeconds", played_}, {"day", day_}, {"asleep", asleep_}});
}

YawnPony::YawnPony() {
    stop();
    setVisible(false);
    setMouseEnabled(false);
    setMouseChildren(false);
}

std::vector<std::string> YawnPony::contract() { return {"face", "face/pony", "face/pony/horse"}; }

void YawnPony::yawn() {
    stage::Stage* st = stage();
    auto* face = child<stage::Clip>("face");
    if (!st || !face) return;
    constexpr double kIn = 0.4, kHold = 2.0;
    setVisible(true);
    st->killTweens(face);
    st->tweenFromTo(this, face, stage::Prop::Y, 260, 0, stage::Duration::seconds(kIn), stage::Ease::BackOut);
    if (auto* pony = face->child<stage::Clip>("pony")) {
        dress(pony->getChildByName("horse"), Data::DECO_ARRAY[kHorseRow]);
        pony->gotoAndPlay(2);
    }
    playEffect("YawnSound");
    // Timed from the start of the slide in: the face goes down at 2.4 s and the clip hides at
    // about 2.8 s. Face and stage are looked up again because they may be gone by then.
    st->delay(this, kIn + kHold, [this] {
        auto* f = child<stage::Clip>("face");
        if (!f || !stage()) return;
        stage()->tween(this, f, stage::Prop::Y, 260, stage::Duration::seconds(kIn), stage::Ease::QuadIn).onComplete([this] {
            setVisible(false);
        });
    });
}

}  // namespace glimmer
