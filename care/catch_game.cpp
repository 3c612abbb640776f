/*
 * Runs the catching game on tick listeners and notices. startGame() hooks spawner() to the tick,
 * and spawn() adds things that move themselves, test the basket's hitbox and report back by
 * notice; the handlers here keep the count, play the reactions and remove the thing. The static
 * `playing` is what the things ask before they may be caught. The game ends either through win()
 * and finish(), or through leaveUnfinished().
 */
#include "care/catch_game.h"

#include <algorithm>

#include "core/data.h"
#include "core/effects.h"
#include "core/hud.h"
#include "core/notices.h"
#include "core/services.h"
#include "core/well_done.h"
#include "stage/library.h"
#include "stage/log.h"
#include "stage/stage.h"

namespace glimmer {

namespace {
constexpr double kHintSeconds = 0.5;

stage::Clip* asClip(stage::Node* n) { return dynamic_cast<stage::Clip*>(n); }
}  // namespace

bool CatchGame::playing = false;

// --- one falling thing ---------------------------------------------------------------------------

FallingThing::FallingThing() {
    stop();
    // Things never take the pointer: one over the basket must not stop the child dragging it.
    setMouseEnabled(false);
    setMouseChildren(false);
    // A draw of 2 gives 12 px a tick, 3 gives 18, so the 900 px from kSpawnY to kGone take 75 or
    // 50 ticks. With no stage at hand the default speed stays.
    if (stage::Stage* st = stage() ? stage() : services().stage) speed = st->random().between(2, 3) * 6;
}

void FallingThing::onAddedToStage() { on(stage::Ev::EnterFrame, this, &FallingThing::moveObj); }

stage::Node* FallingThing::look() const {
    stage::Node* l = getChildByName("look_" + std::to_string(currentFrame()));
    // A frame without its own look child falls back to the whole clip, so the hit test always has
    // a node to work with.
    return l ? l : const_cast<FallingThing*>(this);
}

void FallingThing::moveObj() {
    setY(y() + speed);
    if (y() >= kGone) {
        // Unhooked before the notice, so the thing neither moves nor reports again once it is
        // gone.
        off(stage::Ev::EnterFrame, this, &FallingThing::moveObj);
        notify(notices::removeThis);
        return;
    }
    stage::Node* box = catcher.get();
    // `hit` limits a thing to one catch notice, however many ticks it overlaps the basket. A thing
    // without a parent has already been taken out of the game.
    if (!CatchGame::playing || !box || hit || !parent()) return;
    if (look()->hitTestObject(*box)) {
        hit = true;
        notify(good ? notices::gotGood : notices::gotBad);
    }
}

// --- the game ------------------------------------------------------------------------------------

std::vector<std::string> CatchGame::contract() {
    std::vector<std::string> nodes{"bucket", "bucket/hitbox", "bucket/anim", "bucket/sparkle", "bucket/spill",
                                   "loading", "mistake", "bg2", "hint", "hint/button", "cheer"};
    for (auto& n : LeaveQuestion::contract()) nodes.push_back(n);
    return nodes;
}

CatchGame::CatchGame() {
    stop();
    playing = true;
    // Anything but 2 plays as slot 1, so the rest of the class only has to tell two cases apart.
    slot_ = Session::catchInstance == 2 ? 2 : 1;
    if (Session::catchInstance != slot_) stage::logWarn("catch: no food " + std::to_string(Session::catchInstance) + ", playing for apples");
    if (slot_ == 2) {
        // Each pair holds the bounds of a random frame draw, not a list of frames: {5, 7} can also
        // give 6.
        good_ = {5, 7};
        bad_ = {8, 9};
    }
    if (auto* l = asClip(getChildByName("loading"))) l->gotoAndStop(1);
    for (const char* n : {"bucket", "bg2", "hint"})
        if (auto* c = asClip(getChildByName(n))) c->gotoAndStop(slot_);
    // Kept for pressBucket(), which pins the drag to this height.
    if (auto* b = getChildByName("bucket")) bucketY_ = b->y();
    if (auto* m = getChildByName("mistake")) {
        m->setVisible(false);
        m->setMouseEnabled(false);
        m->setMouseChildren(false);
    }
    leaveQuestion_.emplace(*this, [this] { leaveUnfinished(); });
    spawnTime = kFirstSpawn;
    if (auto* h = getChildByName("hint")) onTap(h->getChildByName("button"), this, &CatchGame::startGame);
}

void CatchGame::frameBuilt() { glimmer::initInterface(); }

stage::Node* CatchGame::hitbox() const {
    auto* b = getChildByName("bucket");
    return b ? b->getChildByName("hitbox") : nullptr;
}

void CatchGame::startGame() {
    // The button can be reached again while the hint shrinks; a second pass would repeat the sound
    // and the tween.
    if (started_) return;
    started_ = true;
    Data::playPanelSound();
    if (auto* h = getChildByName("hint")) {
        if (auto* button = h->getChildByName("button")) offTap(button, this, &CatchGame::startGame);
        // The basket can be taken at once, also under the shrinking hint.
        h->setMouseEnabled(false);
        h->setMouseChildren(false);
        if (stage::Stage* st = stage())
            st->tween(this, h, stage::Prop::Scale, 0, stage::Duration::seconds(kHintSeconds), stage::Ease::BackIn)
                .onComplete([this] {
                    if (auto* hint = getChildByName("hint")) hint->setVisible(false);
                });
    }
    on(stage::Ev::EnterFrame, this, &CatchGame::spawner);
    if (auto* b = getChildByName("bucket")) b->on(stage::Ev::Down, this, &CatchGame::pressBucket);
}

void CatchGame::spawner() {
    ++spawnCounter;
    // Tests for equality, so a spawnTime set below the running counter would not be reached. The
    // counter restarts at 0 after each match, which makes spawnTime the gap between two things and
    // not a point in time.
    if (spawnCounter != spawnTime) return;
    if (stage::Stage* st = stage()) spawnTime = st->random().between(30, 90);
    spawnCounter = 0;
    spawn();
}

void CatchGame::spawn() {
    stage::Stage* st = stage();
    stage::Library* lib = services().library;
    auto thing = lib ? lib->createAs<FallingThing>("FallingThing") : nullptr;
    if (!thing || !st) return;
    stage::Random& r = st->random();
    // A draw of 1 makes a bad thing, 2 or 3 a good one.
    thing->good = r.between(1, 3) != 1;
    const auto& looks = thing->good ? good_ : bad_;
    // The frame also decides which look_N child look() returns, and so which part can be caught.
    thing->gotoAndStop(r.between(looks[0], looks[1]));
    thing->setPos(r.between(int(kSpawnMinX), int(kSpawnMaxX)), kSpawnY);
    thing->setName("thing_" + std::to_string(++spawned_));
    // Without a hitbox the thing still falls and is removed at the bottom, but cannot be caught.
    if (auto* box = hitbox()) thing->catcher = box->ref();
    // The handlers are connected before addChildAt(), since being added to the stage is what
    // starts the thing's own ticks.
    thing->onNotice(notices::gotGood, this, &CatchGame::gotGood);
    thing->onNotice(notices::gotBad, this, &CatchGame::gotBad);
    thing->onNotice(notices::removeThis, this, &CatchGame::removeThis);
    addChildAt(thing, kDepth);
}

void CatchGame::showProgress() {
    // Ten frames per catch: 3 caught shows frame 30 and 10 shows 100. The clamp turns 0 into frame
    // 1 and holds frame 100 for extra catches made during the cheer.
    int frame = std::clamp(10 * caught, 1, 100);
    if (auto* l = asClip(getChildByName("loading"))) l->gotoAndStop(frame);
    if (auto* b = getChildByName("bucket"))
        if (auto* a = asClip(b->getChildByName("anim"))) a->gotoAndStop(frame);
}

void CatchGame::gotGood(stage::Event& e) {
    playEffect(slot_ == 1 ? "ObjLandSound" : "EyeDropSound");
    ++caught;
    showProgress();
    if (auto* b = getChildByName("bucket")) {
        if (auto* s = asClip(b->getChildByName("sparkle"))) s->gotoAndPlay(2);
        swing(b, stage::Prop::ScaleY, {0.9, 1.05, 1.0}, 0.08);
    }
    if (e.target && e.target->parent() == this) removeChild(e.target);
    // won_ keeps later catches during the cheer from starting the win again.
    if (caught >= kNeeded && !won_) win();
}

void CatchGame::gotBad(stage::Event& e) {
    playEffect("WrongSound");
    auto* b = getChildByName("bucket");
    if (auto* m = asClip(getChildByName("mistake"))) {
        if (b) m->setPos(b->x(), b->y() - 60);
        m->setVisible(true);
        m->gotoAndPlay(2);
    }
    // The basket tips over gently and what it held tumbles out; then it rights itself.
    if (b) {
        // The repeated first angle holds the tip for one more step; then the basket swings past
        // upright to 6 degrees and settles at 0.
        swing(b, stage::Prop::Rotation, {kTipDegrees, kTipDegrees, 6, 0}, kTipStep);
        // Must be tested before the count is cleared below, or the basket would look empty and
        // nothing would spill.
        if (caught > 0)
            if (auto* spill = asClip(b->getChildByName("spill"))) {
                ++spills_;
                spill->gotoAndPlay(2);
            }
    }
    // During the cheer this empties the display only: won_ stays set and finish() does not look at
    // the count.
    caught = 0;
    showProgress();
    if (e.target && e.target->parent() == this) removeChild(e.target);
}

void CatchGame::removeThis(stage::Event& e) {
    if (e.target && e.target->parent() == this) removeChild(e.target);
}

void CatchGame::pressBucket() {
    if (auto* b = getChildByName("bucket")) {
        // The zero height keeps the basket on its line; x can run from 112 to 112 + 1050 = 1162.
        b->startDrag(false, stage::Rect{kMinX, bucketY_, kRange, 0});
        // Listens on the root because the pointer may be let go away from the basket.
        if (stage::Stage* st = stage()) st->root().on(stage::Ev::Up, this, &CatchGame::releaseBucket);
    }
}

void CatchGame::releaseBucket() {
    if (stage::Stage* st = stage()) st->root().off(stage::Ev::Up, this, &CatchGame::releaseBucket);
    if (auto* b = getChildByName("bucket")) b->stopDrag();
}

// Stops new things and new drags, and ends a drag in progress. Things already falling have their
// own tick listener and carry on.
void CatchGame::stopPlay() {
    off(stage::Ev::EnterFrame, this, &CatchGame::spawner);
    if (auto* b = getChildByName("bucket")) b->off(stage::Ev::Down, this, &CatchGame::pressBucket);
    releaseBucket();
}

void CatchGame::win() {
    won_ = true;
    stopPlay();
    // The food is won: from here on the way back (its button, the back key) ends the cheer
    // early and goes to the feeding screen, asking nothing, for there is nothing left to stop.
    if (leaveQuestion_) leaveQuestion_->nothingLeftToStop([this] { finish(); });
    wellDone(asClip(getChildByName("cheer")));
    after(kCheerSeconds, [this] { finish(); });
}

// Reached from the cheer's timer or from the way back, whichever comes first; finished_ turns the
// later call into a no-op.
void CatchGame::finish() {
    if (finished_) return;
    finished_ = true;
    if (leaveQuestion_) leaveQuestion_->cut();
    (slot_ == 1 ? Data::count_1 : Data::count_2) = 0;
    // Saved at once: a program closed before the feeding screen saves again keeps the food.
    Data::saveData();
    openScreen("eating");
}

void CatchGame::leaveUnfinished() {
    Data::saveData();
    stopPlay();
    // Closes the catch test in moveObj(), so things still falling can no longer score. The food's
    // count is left as it was, since only finish() resets it.
    playing = false;
    openScreen("view");
    Data::playButtonSound();
}

// Collected afresh from the children on each call. The pointers do not own the things, so don't
// keep them past a removal.
std::vector<FallingThing*> CatchGame::things() const {
    std::vector<FallingThing*> out;
    for (auto& c : children())
        if (auto* t = dynamic_cast<FallingThing*>(c.get())) out.push_back(t);
    return out;
}

}  // namespace glimmer
