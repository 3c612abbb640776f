#include "care/doctor.h"

#include <cmath>

#include <algorithm>

#include "care/picture_puzzle.h"
#include "care/vet_squish.h"
#include "core/data.h"
#include "core/dressing.h"
#include "core/main_class.h"
#include "core/names.h"
#include "core/notices.h"
#include "core/services.h"
#include "core/shell.h"
#include "core/well_done.h"

namespace glimmer {

// The rule of each page, every tick while the tool is held ("on" a node: the tool's 0,0 lies in
// the node's box):
//   1 tweezers  open (frame 2) over zone k with spot k still there: pick it (frame 3, Cui);
//               holding one (frame 3) over the plate: the plate shows one more (frame 2, Cui).
//               Ends when the plate shows frame 6.
//   2 cloth     over spot_1: spot_1 fades by 0.02 for every 10 px the finger moved (TowelSound).
//               Ends at 0.1.
//   3 pad       the first spot under the tool fades by 0.03 for every 10 px the finger moved; at
//               0.1 it goes. Ends when every spot is gone.
//   (Rubbing counts the distance, not the pointer events or the ticks: a fast rub in a window
//   sends fewer events, and slow and fast rubbing finish after the same rubbing.)
//   4 plasters  touching a bare scrape: its plaster goes on, the tool is back home at once and
//               must be picked up again (Sparkle). Ends 3 s after the last plaster.
//   5 spray     over the bugs' zone: the squish game opens (this test runs on after a release).
//               Ends when the game is finished.
//   6 scanner   the x-ray window follows; over the sore place: the scanner locks there and the
//               puzzle opens 1 s later. Ends when the puzzle is finished.

namespace {
constexpr double kGlideSeconds = 1;
// The tiny addition to 0.1 absorbs rounding from repeated subtraction. From full alpha, page 2
// needs 45 rubbing ticks (45 x 0.02 = 0.9) and page 3 needs 30 for each spot; without it the sum
// could stop just above 0.1 and cost one more tick.
constexpr double kFadeStep2 = 0.02, kFadeStep3 = 0.03, kGoneAt = 0.1 + 1e-9;

stage::Clip* asClip(stage::Node* n) { return dynamic_cast<stage::Clip*>(n); }

}  // namespace

std::vector<std::string> Doctor::contract() {
    std::vector<std::string> nodes{"item",       "item/circle",     "zone",          "plate",         "flies",
                                   "xray_frame", "xray_mask",       "minigame_panel", "minigame_panel2", "overlay",
                                   "fader",      "hint_mc",         "finish_btn",    "horse",         "skip",
                                   "skip_panel/yes", "skip_panel/no"};
    for (int i = 1; i <= 5; ++i) {
        nodes.push_back("spot_" + std::to_string(i));
        nodes.push_back("zone_" + std::to_string(i));
    }
    for (auto& n : LeaveQuestion::contract()) nodes.push_back(n);
    return nodes;
}

Doctor::Doctor() : stage_(stage() ? stage() : services().stage) {
    page_ = std::clamp(int(Session::doctorInstance), 1, kPages);
    gotoAndStop(page_);
    on(stage::Ev::EnterFrame, this, &Doctor::checkTool);

    skipQuestion_.emplace(*this, [this] { acceptSkip(); });
    if (auto* h = asClip(getChildByName("hint_mc"))) {
        h->gotoAndStop(std::min(page_, h->totalFrames()));
        h->setMouseEnabled(false);
        h->setMouseChildren(false);
        h->setVisible(true);
    }
    if (auto* f = getChildByName("fader")) f->setMouseEnabled(false);
    if (auto* o = getChildByName("overlay")) o->setMouseEnabled(false);

    if (auto* finish = getChildByName("finish_btn")) {
        playEffect("HorseSound");
        // Paid even if the page is left within the 0.1 s: the call belongs to the outer timeline.
        if (MainClass* m = MainClass::instance(); m && st())
            st()->delay(m, 0.1, [m] { RewardCounters(*m).addDiamonds(1); });
        onTap(finish, this, &Doctor::finishVisit);
        wellDone();
    }

    if (stage::Clip* t = tool()) {
        t->gotoAndStop(1);
        t->on(stage::Ev::Down, this, &Doctor::grabTool);
        toolHome = {t->x(), t->y()};
        if (auto* c = t->getChildByName("circle")) c->setVisible(false);
    }

    if (st()) xrayVariant = st()->random().between(1, 4);
    if (auto* x = asClip(getChildByName("xray_frame"))) {
        x->gotoAndStop(std::min(xrayVariant, x->totalFrames()));
        if (auto* m = getChildByName("xray_mask")) x->setMask(m);
    }

    dress(getChildByName("horse"), Data::DECO_ARRAY[kHorseRow]);
    for (auto& c : children())
        if (nameField(c->name(), 0) == "spot") ++spotCount;
    for (int i = 1; i <= spotCount; ++i)
        if (auto* s = asClip(spot(i))) {
            // A plaster goes on once and stays: the scrape stops on its last frame.
            const int last = s->totalFrames();
            if (last > 1) s->addFrameScript(last, [s] { s->stop(); });
            if (auto* b = asClip(s->getChildByName("bandaid"))) b->gotoAndStop(std::clamp(int(Session::selectedColor), 1, b->totalFrames()));
        }

    leaveQuestion_.emplace(*this, [this] { leaveUnfinished(); });
    if (getChildByName("finish_btn")) {
        // The visit is done: the way back (its button, the back key) finishes it as the tick
        // does, with no question, for there is nothing left to stop.
        leaveQuestion_->nothingLeftToStop([this] { finishVisit(); });
    }
}

Doctor::~Doctor() = default;

void Doctor::frameBuilt() {
    if (left_) return;
    // Pages after the first start under an opaque overlay and fade it out, which carries on the
    // fade that ended the page before.
    if (page_ > 1)
        if (auto* t = shell::overlay()) {
            t->setAlpha(1);
            t->setVisible(true);
            if (st())
                st()->tween(this, t, stage::Prop::Alpha, 0, stage::Duration::seconds(kGlideSeconds)).onComplete([this] {
                    // If the step has finished in the meantime, finishStep is using the same
                    // overlay for its own fade, so it must stay visible.
                    if (auto* t = shell::overlay(); t && !stepFinished_) t->setVisible(false);
                });
        }
    rewards().restRewardAnim();
    initInterface();
}

void Doctor::initInterface() {
    glimmer::initInterface();
    if (auto* d = shell::status().diamondSparkle) {
        d->gotoAndStop(1);
        d->setVisible(false);
    }
}

// Built on first use and kept for the life of the page, so the animation reset in frameBuilt and
// the payment in finishStep work on the same counters.
RewardCounters& Doctor::rewards() {
    if (!rewards_) rewards_ = std::make_unique<RewardCounters>(*this);
    return *rewards_;
}

stage::Clip* Doctor::tool() const { return asClip(getChildByName("item")); }
stage::Node* Doctor::spot(int i) const { return getChildByName("spot_" + std::to_string(i)); }

// Tests one point, the tool's own origin, in global coordinates against the node's box; the tool's
// size plays no part. A missing or hidden node is never hit.
bool Doctor::toolOn(const stage::Node* n) const {
    stage::Clip* t = tool();
    if (!t || !n || !n->visible()) return false;
    return n->bounds().contains(t->localToGlobal({0, 0}));
}

// --- the tool ------------------------------------------------------------------------------------

void Doctor::checkTool() {
    // Runs each tick until removeCheck. A tool at y 174 is hidden and one at 175 is shown, so it
    // does not cover the status display while dragged or gliding.
    if (stage::Clip* t = tool()) t->setVisible(t->y() >= kTopBand);
}

void Doctor::removeCheck() { off(stage::Ev::EnterFrame, this, &Doctor::checkTool); }

void Doctor::grabTool(stage::Event&) {
    stage::Clip* t = tool();
    // canGrab_ is false while the tool is held, once a game has opened and after the step has
    // finished, so a press then changes nothing.
    if (!t || !canGrab_ || held_ || left_) return;
    if (auto* h = getChildByName("hint_mc")) h->setVisible(false);
    // The tool may still be gliding home from the last release; those tweens would pull against
    // the drag.
    if (st()) st()->killTweens(t);
    held_ = true;
    canGrab_ = false;
    t->startDrag(false);
    t->setMouseEnabled(false);
    if (page_ == 1) {
        // Tweezers that already hold a burr are on frame 3 and keep it when picked up again; only
        // closed ones on frame 1 are opened.
        if (t->currentFrame() == 1) t->gotoAndStop(2);
    } else if (page_ != 4) {
        t->gotoAndStop(std::min(2, t->totalFrames()));
    }
    startRule();
    if (st()) {
        // Starting from the present pointer means the press itself does not count as a rubbing
        // movement.
        lastPointer = st()->pointer();
        // Listens on the root because the tool ignores the mouse while held and the pointer may be
        // released over something else.
        st()->root().on(stage::Ev::Up, this, &Doctor::releaseTool);
    }
}

void Doctor::releaseTool() {
    // The tool may have been let go already by the rule or by finishStep.
    if (!held_) return;
    letGo(true);
    if (page_ != 5)
        if (auto* h = getChildByName("hint_mc")) h->setVisible(true);
}

void Doctor::letGo(bool armAgain) {
    stage::Clip* t = tool();
    held_ = false;
    canGrab_ = armAgain && !gameOpened_ && !stepFinished_;
    if (st()) st()->root().off(stage::Ev::Up, this, &Doctor::releaseTool);
    if (!t) return;
    t->stopDrag();
    t->setMouseEnabled(true);
    if (page_ == 6) {
        auto* mask = getChildByName("xray_mask");
        bool strayed = !mayStayAt(t->localToGlobal({0, 0})) || (st() && !mayStayAt(st()->pointer()));
        if (strayed && !stepFinished_ && !gameOpened_) {
            // Let go under the status display or off the stage: home again, so it can always be
            // picked up.
            goHome(*t, toolHome);
            if (mask) goHome(*mask, toolHome);
        } else if (mask) {
            mask->setPos(t->x(), t->y());
        }
    } else {
        goHome(*t, toolHome);
    }
    if (page_ != 5) stopRule();
}

// Moves a node to a point in its parent's coordinates, with one tween for each axis. Without a
// stage there are no tweens, so it jumps there at once.
void Doctor::goHome(stage::Node& n, stage::Point to) {
    if (!st()) {
        n.setPos(to.x, to.y);
        return;
    }
    st()->tween(this, &n, stage::Prop::X, to.x, stage::Duration::seconds(kGlideSeconds));
    st()->tween(this, &n, stage::Prop::Y, to.y, stage::Duration::seconds(kGlideSeconds));
}

void Doctor::startRule() {
    on(stage::Ev::EnterFrame, this, &Doctor::pageRule);
    ruleOn_ = true;
    rubPath = 0;
    if (stage::Clip* t = tool()) lastToolPoint_ = t->localToGlobal({0, 0});
    if (st()) st()->root().on(stage::Ev::Move, this, &Doctor::fingerMoved);
}

void Doctor::stopRule() {
    off(stage::Ev::EnterFrame, this, &Doctor::pageRule);
    if (st()) st()->root().off(stage::Ev::Move, this, &Doctor::fingerMoved);
    ruleOn_ = false;
}

// The dragged tool has already followed the finger when its move reaches the stage's listeners:
// the way its point went since the last move, walked in short steps, counts where it lay over a
// spot still to rub.
void Doctor::fingerMoved() {
    stage::Clip* t = tool();
    if (!t) return;
    const stage::Point from = lastToolPoint_, to = t->localToGlobal({0, 0});
    lastToolPoint_ = to;
    if (page_ != 2 && page_ != 3) return;
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    constexpr double kSample = 2;
    const int samples = std::max(1, int(std::ceil(length / kSample)));
    int over = 0;
    for (int k = 1; k <= samples; ++k) {
        double f = double(k) / samples;
        if (onRubSpot({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f})) ++over;
    }
    rubPath += length * over / samples;
}

bool Doctor::onRubSpot(stage::Point p) const {
    for (int i = 1; i <= (page_ == 2 ? 1 : spotCount); ++i)
        if (stage::Node* s = spot(i); s && s->visible() && s->bounds().contains(p)) return true;
    return false;
}

void Doctor::playRubSound() {
    // A kept sound plays in quiet mode too: the family's quiet mode is checked here.
    if (Data::quietMode || rubSound_.playing()) return;
    rubSound_ = playKept("TowelSound", Data::effectsVolume * Session::effectsVolMultiplier, false);
}

void Doctor::rub(int i, double by) {
    stage::Node* s = spot(i);
    s->setAlpha(std::max(0.0, s->alpha() - by * rubPath / kRubStep));
    playRubSound();
}

void Doctor::pageRule() {
    stage::Clip* t = tool();
    if (!t || stepFinished_) return;
    // What the finger travelled since the last look is used up now, over a spot or not.
    const bool moved = rubPath > 0;
    struct UseUp {
        double& path;
        ~UseUp() { path = 0; }
    } useUp{rubPath};
    switch (page_) {
        case 1: {
            auto* plate = asClip(getChildByName("plate"));
            if (t->currentFrame() == 2) {
                for (int i = 1; i <= spotCount; ++i) {
                    stage::Node* s = spot(i);
                    if (s && s->visible() && toolOn(getChildByName("zone_" + std::to_string(i)))) {
                        t->gotoAndStop(3);
                        s->setVisible(false);
                        playEffect("Cui");
                        break;  // one burr in the tweezers at a time
                    }
                }
            } else if (plate && toolOn(plate)) {
                plate->gotoAndStop(std::min(plate->currentFrame() + 1, plate->totalFrames()));
                t->gotoAndStop(2);
                playEffect("Cui");
                if (plate->currentFrame() >= 6) finishStep();
            }
            break;
        }
        case 2:
            if (stage::Node* s = spot(1); s && toolOn(s) && moved) {
                rub(1, kFadeStep2);
                if (s->alpha() <= kGoneAt) {
                    s->setAlpha(0);
                    finishStep();
                }
            }
            break;
        case 3: {
            bool movedNow = moved;
            for (int i = 1; i <= spotCount; ++i) {
                stage::Node* s = spot(i);
                if (!s) continue;
                if (movedNow && toolOn(s)) {
                    rub(i, kFadeStep3);
                    movedNow = false;  // the pointer is recorded: one spot a tick
                }
                if (s->alpha() <= kGoneAt && s->visible()) {
                    s->setVisible(false);
                    ++spotsDone;
                }
            }
            if (spotsDone >= spotCount) finishStep();
            break;
        }
        case 4:
            for (int i = 1; i <= spotCount; ++i) {
                auto* s = asClip(spot(i));
                if (!s || s->currentFrame() != 1 || !toolOn(s)) continue;
                s->gotoAndPlay(2);
                letGo(true);
                if (st()) st()->killTweens(t);
                t->setPos(toolHome.x, toolHome.y);
                ++spotsDone;
                playEffect("Sparkle");
                if (spotsDone == spotCount && st())
                    plasterWait_ = st()->delay(this, 3, [this] { finishStep(); });
                break;
            }
            break;
        case 5:
            if (toolOn(getChildByName("zone"))) {
                stopRule();
                openSquish();
            }
            break;
        case 6: {
            auto* mask = getChildByName("xray_mask");
            if (mask) mask->setPos(t->x(), t->y());
            stage::Node* zone = getChildByName("zone_" + std::to_string(xrayVariant));
            if (!toolOn(zone)) break;
            letGo(false);
            gameOpened_ = true;  // found: the scanner stays on the sore place
            canGrab_ = false;
            if (st()) st()->killTweens(t);
            stage::Point c = zone->bounds().center();
            stage::Point at = globalToLocal(c);
            t->setPos(at.x, at.y);
            if (mask) mask->setPos(at.x, at.y);
            if (auto* circle = t->getChildByName("circle")) circle->setVisible(true);
            if (st()) puzzleOpening_ = st()->delay(this, 1, [this] { openPuzzle(); });
            break;
        }
        default: break;
    }
}

// --- the games -----------------------------------------------------------------------------------

// Both games open over the page dimmed the same way.
void Doctor::dimForGame() {
    // Set before the panel grows, so that letting go of a tool still in the hand cannot arm it
    // again.
    gameOpened_ = true;
    canGrab_ = false;
    // This overlay is a child of the page and dims it behind a game; the one from shell::overlay
    // covers the change of pages. They are separate lookups and are faded separately.
    if (auto* o = getChildByName("overlay")) {
        o->setMouseEnabled(false);
        o->setAlpha(0);
        o->setVisible(true);
        if (st()) st()->tween(this, o, stage::Prop::Alpha, 1, stage::Duration::seconds(kGlideSeconds));
    }
}

void Doctor::openSquish() {
    dimForGame();
    if (auto* p = dynamic_cast<VetSquish*>(getChildByName("minigame_panel"))) {
        p->onNotice(notices::finished, this, &Doctor::closeSquish);
        p->setScale(0);
        p->setVisible(true);
        if (st())
            st()->tween(this, p, stage::Prop::Scale, 1, stage::Duration::seconds(kGlideSeconds)).onComplete([this] {
                if (auto* p = dynamic_cast<VetSquish*>(getChildByName("minigame_panel"))) p->init();
            });
    }
    Data::playPanelSound();
}

void Doctor::closeSquish() {
    if (auto* f = getChildByName("flies")) f->setVisible(false);
    closeGame("minigame_panel");
}

void Doctor::openPuzzle() {
    dimForGame();
    if (auto* p = dynamic_cast<PicturePuzzle*>(getChildByName("minigame_panel2"))) {
        p->onNotice(notices::finished, this, &Doctor::closePuzzle);
        p->gameFrame = xrayVariant <= 3 ? xrayVariant : 1;
        p->init();
        p->setScale(0);
        p->setVisible(true);
        if (st()) st()->tween(this, p, stage::Prop::Scale, 1, stage::Duration::seconds(kGlideSeconds));
    }
    Data::playPanelSound();
}

void Doctor::closePuzzle() { closeGame("minigame_panel2"); }

// Shared by both games. The step ends when the panel has finished shrinking, so the coins and the
// page fade come after the game is out of sight.
void Doctor::closeGame(const char* panel) {
    canGrab_ = false;
    if (auto* o = getChildByName("overlay"); o && st()) st()->tween(this, o, stage::Prop::Alpha, 0, stage::Duration::seconds(kGlideSeconds));
    if (auto* p = getChildByName(panel); p && st())
        st()->tween(this, p, stage::Prop::Scale, 0, stage::Duration::seconds(kGlideSeconds)).onComplete([this] { finishStep(); });
    Data::playPanelSound();
}

// --- the end of a step and of the visit ----------------------------------------------------------

void Doctor::finishStep() {
    // The rule, the plaster wait and a closing game can all arrive here. The flag is set before
    // anything else, so the coins are paid once and a late call after leaving the page does
    // nothing.
    if (stepFinished_ || left_) return;
    stepFinished_ = true;
    stage::Clip* t = tool();
    // A step can end with the tool still in the hand, as on pages 1 to 3; this ends the drag and
    // removes the release listener.
    if (held_) letGo(false);
    canGrab_ = false;
    stopRule();
    if (t) {
        t->gotoAndStop(1);
        goHome(*t, toolHome);
        if (page_ == 6) {
            if (auto* c = t->getChildByName("circle")) c->setVisible(false);
            if (auto* m = getChildByName("xray_mask")) goHome(*m, toolHome);
        }
    }
    rewards().addMoney(10);
    stage::Node* tz = shell::overlay();
    // With no overlay or no stage there is nothing to fade, so the next page opens at once.
    if (!tz || !st()) {
        goNextPage();
        return;
    }
    // The fade from opening this page may still be running on the same overlay; its tween would
    // work against the new one.
    st()->killTweens(tz);
    tz->setAlpha(0);
    tz->setVisible(true);
    // One second of waiting and one of fading: the next page opens about 2 s after the step ends.
    fadeWait_ = st()->delay(this, 1, [this] {
        stage::Node* tz = shell::overlay();
        if (!tz || left_) return;
        st()->tween(this, tz, stage::Prop::Alpha, 1, stage::Duration::seconds(kGlideSeconds)).onComplete([this] { goNextPage(); });
    });
}

void Doctor::goNextPage() {
    if (left_) return;
    Session::doctorInstance += 1;
    Session::frameToGo = 19;
    removeCheck();
    leave();
    openScreen("Replay");
}

void Doctor::finishVisit() {
    if (left_) return;
    removeCheck();
    removeListeners();
    Session::doctorInstance = 1;
    Session::selectedColor = 1;
    Data::DOCTOR_HEALTH = 100;
    Data::saveData();
    Data::playButtonSound();
    leave();
    openScreen("view");
}

// --- the activity frame --------------------------------------------------------------------------

void Doctor::leaveUnfinished() {
    if (left_) return;
    removeCheck();
    removeListeners();
    Data::saveData();
    Session::doctorInstance = 1;
    Session::selectedColor = 1;
    leave();
    leaveRouting();
    Data::playButtonSound();
}

void Doctor::acceptSkip() {
    if (left_) return;
    skipForLater(kSkipCode);
    removeCheck();
    leave();
    leaveRouting();
}

void Doctor::removeListeners() {
    if (leaveQuestion_) leaveQuestion_->cut();
    offTap(getChildByName("finish_btn"), this, &Doctor::finishVisit);
    if (st()) st()->root().off(stage::Ev::Up, this, &Doctor::releaseTool);
}

void Doctor::leave() {
    // Nothing of this page may lead on once it is being left.
    left_ = true;
    stopRule();
    removeCheck();
    puzzleOpening_.cancel();
    plasterWait_.cancel();
    fadeWait_.cancel();
    rubSound_.stop();
    if (stage::Clip* t = tool()) t->stopDrag();
    if (auto* tz = shell::overlay()) {
        if (st()) st()->killTweens(tz);
        tz->setAlpha(0);
        tz->setVisible(false);
    }
}

void Doctor::onRemovedFromStage() {
    // Covers a page taken off the stage without one of its own exits. After a normal exit left_ is
    // already set and the cleanup is not repeated.
    if (!left_) leave();
    Screen::onRemovedFromStage();
}

}  // namespace glimmer
