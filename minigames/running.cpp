/*
 * Plays the endless runner: the pony keeps its place across the screen while scenery, pickups and
 * obstacles scroll left past it, and the run ends in a results panel. The pony's clip starts the
 * run and ends a fall through notices from its frame scripts, and Running::update then advances
 * distance, spawning, scenery and flight on each tick. Pickups and obstacles move themselves, test
 * the pony and send notices back; the class-wide flags pause and collided halt them. A hit leads
 * through a short delay to the continue panel, and from there either back into the run or to
 * endGame, which fades to the results, pays the coins and animates the tally.
 */
#include "minigames/running.h"

#include <algorithm>
#include <cmath>

#include "core/data.h"
#include "core/dressing.h"
#include "core/notices.h"
#include "core/services.h"
#include "core/shell.h"
#include "core/well_done.h"
#include "stage/content.h"
#include "stage/library.h"
#include "stage/log.h"

namespace glimmer {

// Class-wide so that RunThing::move can read pause and collided without a pointer to the runner.
// The constructor sets all five and the destructor returns them to these values.
bool Running::goingUp = false;
bool Running::collided = false;
// Goes false when the fly button is pressed and true again when a landing completes; flapWings
// uses it to decide when the wings may rest.
bool Running::running = true;
bool Running::shieldUp = false;
bool Running::pause = false;

namespace {
// A null node gives null back, so a failed getChildByName can be passed straight in.
stage::Clip* asClip(stage::Node* n) { return dynamic_cast<stage::Clip*>(n); }
// Does nothing for null or for a node that is not a text field, which is why callers hand over
// lookups unchecked.
void setText(stage::Node* n, const std::string& s) {
    if (auto* t = dynamic_cast<stage::TextField*>(n)) t->setText(s);
}
// Rounds down, so a run of 649.9 reads 649 and a coin not fully earned is not shown.
std::string whole(double v) { return std::to_string(static_cast<long long>(std::floor(v))); }
double effectsVolume() { return Data::effectsVolume * Session::effectsVolMultiplier; }
}  // namespace

// --- the pony's clip -----------------------------------------------------------------------------

RunHorse::RunHorse() {
    // Frames 68 and 106 send the clip to "run" and "fly", so those stretches repeat until other
    // code moves the clip. The shadow calls keep the separate shadow clip in step with the pose.
    addFrameScript(1, [this] { shadow("Rear"); });
    // Running starts its tick on this notice, so distance and scenery wait until the clip has got
    // this far.
    addFrameScript(49, [this] { notify(notices::startRun); });
    addFrameScript(50, [this] { shadow("run"); });
    addFrameScript(68, [this] { gotoAndPlay("run"); });
    addFrameScript(69, [this] { shadow("jump"); });
    addFrameScript(86, [this] { shadow("fly"); });
    addFrameScript(106, [this] { gotoAndPlay("fly"); });
    addFrameScript(107, [this] { shadow("fly"); });
    // When a landing completes with the fly button held, Running::land leaves the clip alone. This
    // jump then brings it to "run", the label update() needs before it lifts the pony again.
    addFrameScript(120, [this] { gotoAndPlay("run"); });
    addFrameScript(121, [this] { shadow("fail"); });
    addFrameScript(150, [this] { shadow("getup"); });
    // Ends the fall: Running::restartRun answers by setting the track moving again.
    addFrameScript(156, [this] { notify(notices::gotUp); });
    addFrameScript(206, [this] { gotoAndPlay("finished"); });
}

// The shadow is a sibling of the pony, not its child, so it does not rise when the pony's y
// changes.
void RunHorse::shadow(const char* label) {
    if (auto* p = parent())
        if (auto* s = asClip(p->getChildByName("shadow"))) s->gotoAndPlay(label);
}

// --- pickups and obstacles -----------------------------------------------------------------------

RunThing::RunThing(double goneAt) : goneAt_(goneAt) {
    // Stopped so that the frame chosen by setLook stays, and closed to the mouse so that a press
    // on a pickup or obstacle is not taken from the track, where it means a jump.
    stop();
    setMouseEnabled(false);
    setMouseChildren(false);
}
// The kind is also the frame number, so it is held within 1..kinds: with 18 kinds, 0 becomes 1 and
// 25 becomes 18.
void RunThing::setLook(int k, int kinds) {
    kind_ = std::clamp(k, 1, kinds);
    gotoAndStop(kind_);
}
// Movement begins on being added to the stage, so the spawners set kind, place, target and notices
// first and add the thing last.
void RunThing::onAddedToStage() { on(stage::Ev::EnterFrame, this, &RunThing::move); }

// One tick: move, leave if past the edge, then test the pony. A thing that has left returns before
// the test, so it cannot be taken or hit on its way out.
void RunThing::move() {
    if (Running::pause || Running::collided) return;
    // The same session value is copied into bg1speed when the run begins. Changing it during a run
    // would make things slide against the near scenery.
    setX(x() - Session::scrollSpeed);
    if (x() < goneAt_) {
        // The tick listener goes before the notice, as the handler takes this thing off the track
        // and nothing here may move it afterwards.
        stopMoving();
        notify(notices::removeThis);
        return;
    }
    // With no target, or one that is gone, the thing just scrolls by.
    if (stage::Node* box = target.get()) meetPony(*box);
}

void RunThing::stopMoving() { off(stage::Ev::EnterFrame, this, &RunThing::move); }

RunPickup::RunPickup() : RunThing(Running::kGone) {}

// The taken flag is set before the notice goes out, so an overlap lasting several ticks still
// counts as one pickup.
void RunPickup::meetPony(stage::Node& box) {
    if (taken || !hitTestObject(box)) return;
    taken = true;
    stopMoving();
    notify(notices::pickedUp);
}

RunObstacle::RunObstacle() : RunThing(Running::kObstacleGone) {}

// The look comes first so that the boxes found are those of the frame now shown. They are made
// transparent, not removed, because meetPony tests them.
void RunObstacle::setKind(int k) {
    setLook(k, 18);
    for (const char* n : {"hitbox", "hitbox2"})
        if (auto* b = getChildByName(n)) b->setAlpha(0);
}

// Either box is enough, and the hit flag allows one notice per obstacle: two boxes touching the
// pony over many ticks still cost one life.
void RunObstacle::meetPony(stage::Node& box) {
    if (hit) return;
    for (const char* n : {"hitbox", "hitbox2"}) {
        stage::Node* mine = getChildByName(n);
        if (mine && mine->hitTestObject(box)) {
            hit = true;  // it scrolls on past the pony
            notify(notices::hitObstacle);
            return;
        }
    }
}

// --- the runner ----------------------------------------------------------------------------------

std::vector<std::string> Running::contract() {
    // Child paths, written parent/child, many of them looked up by the same strings below.
    // Renaming a node means changing both places.
    return {"horse",        "horse/hitbox",        "horse/bodybox",       "horse/pony",          "shadow",
            "shield",       "bg1_1",               "bg1_2",               "bg2_1",
            "bg2_2",        "bg3",                 "track",               "jumpButton",          "flyButton",
            "pauseButton",  "fuel",                "lives",               "distanceText/text",
            "simpleItemMC/text", "specialItemMC/text", "pauseMenu/unpause", "pauseMenu/back",
            "continueMenu/timeleft", "continueMenu/ring", "continueMenu/pony", "continueMenu/unpause", "continueMenu/unpauseWDiamonds/text",
            "continueMenu/back", "endMenu/panel/apple", "endMenu/panel/gold", "endMenu/panel/appleCoins",
            "endMenu/panel/goldCoins", "endMenu/panel/distancePanelTxt", "endMenu/panel/distancePanelTxt1",
            "endMenu/panel/distanceCoins", "endMenu/panel/diamonds", "endMenu/panel/total",
            "endMenu/panel/total1", "endMenu/panel/highscoreTxt", "endMenu/panel/bestDistance",
            "endMenu/panel/title", "endMenu/panel/restart", "endMenu/panel/haul", "endMenu/panel/trailPony",
            "endMenu/panel/walked", "endMenu/panel/bestFlag", "endMenu/panel/bestCheer", "endMenu/panel/bigCoin",
            "endMenu/panel/wellDone"};
}

// The constructor runs before the runner is on a stage, yet needs timers and the root's release
// event, so the services' stage stands in until then.
stage::Stage* Running::st() const { return stage() ? stage() : services().stage; }
stage::Clip* Running::clip(const std::string& name) const { return asClip(getChildByName(name)); }
stage::Clip* Running::horse() const { return clip("horse"); }

Running::Running() {
    stop();
    // 1-3: the run begins; the map's back button will know a run was played.
    Session::fromRunning = true;
    if (auto* m = shell::music()) m->notify(notices::runMusic);
    // currentMap picks the scenery frame and the coin value, so it must lie in 1..kMaps. Level 0,
    // for instance, runs as map 1; the session's own value is left as it was.
    currentMap = std::clamp(Session::currentLevel, 1, kMaps);
    if (currentMap != Session::currentLevel) stage::logWarn("runner: no map " + std::to_string(Session::currentLevel) + ", running map 1");
    Session::currentLives = 5;
    goingUp = false;
    collided = false;
    running = true;
    shieldUp = false;
    pause = false;
    // 4: a run away from the stable costs each kept status a point.
    for (int* v : {&Data::STABLE_HEALTH, &Data::CLEAN_HEALTH, &Data::HORSESHOE_HEALTH, &Data::FACIAL_HEALTH,
                   &Data::DOCTOR_HEALTH, &Data::FEED_HEALTH[1], &Data::FEED_HEALTH[2]})
        if (*v > 0) --*v;
    // 5-6
    bg1speed = Session::scrollSpeed;
    // Fixed, while the near layer follows the session's scroll speed.
    bg2speed = 10;
    // Turns four separate chances into running sums, so spawnManager can compare one roll with
    // them in order. Chances of 10, 20, 30 and 25 become 10, 30, 60 and 85. The order of these
    // lines matters, and they may run just once per runner.
    plusChance += squareChance;
    xChance += plusChance;
    lineChance += xChance;
    for (const char* n : {"bg1_1", "bg1_2", "bg2_1", "bg2_2", "bg3"})
        if (auto* c = clip(n)) c->gotoAndStop(currentMap);
    if (auto* f = clip("fuel")) f->gotoAndStop(100);
    // The frame is the number of lives plus one, as in showLives: five lives show frame 6.
    if (auto* l = clip("lives")) l->gotoAndStop(6);
    stage::Clip* h = horse();
    // The pony's y as built is the ground line for the whole run. Jump height, landing and the
    // obstacles' place are reckoned from it, so it is read before anything moves the pony.
    if (h) defaultHeight = h->y();
    // 7
    if (h) {
        // The clip's notices are its way of telling the runner that a stretch of animation is
        // over; endGame takes both listeners off again.
        h->onNotice(notices::startRun, this, &Running::startRun);
        h->onNotice(notices::gotUp, this, &Running::restartRun);
    }
    // 8: the ambient loop, at the effects volume (none in the family's quiet mode)
    if (services().audio && !Data::quietMode)
        ambient_ = playKept("AmbientSound", effectsVolume(), true);
    // 10: the panels, their pictures made while the pony runs: a hit opens one at once
    for (const char* n : {"pauseMenu", "continueMenu", "endMenu"})
        if (auto* p = getChildByName(n)) {
            p->setVisible(false);
            preparePictures(p);
        }
    if (auto* p = getChildByName("pauseMenu")) {
        onTap(p->getChildByName("unpause"), this, &Running::unPause);
        onTap(p->getChildByName("back"), this, &Running::restartGameFromPause);
    }
    if (auto* p = getChildByName("continueMenu")) {
        onTap(p->getChildByName("unpause"), this, &Running::yesContinue);
        if (auto* d = p->getChildByName("unpauseWDiamonds")) {
            // A press on the price text then counts as a press on the button itself.
            d->setMouseChildren(false);
            onTap(d, this, &Running::continueWithDiamonds);
        }
        onTap(p->getChildByName("back"), this, &Running::dontContinue);
    }
    if (auto* e = getChildByName("endMenu"))
        if (auto* panel = e->getChildByName("panel")) onTap(panel->getChildByName("restart"), this, &Running::restartGame);
    // 11: the pony in its outfit, the same one as in the stable
    stage::Node* pony = h ? h->getChildByName("pony") : nullptr;
    dress(pony, Data::DECO_ARRAY[kHorseRow]);
    // The stable's pony brings a shadow of its own; here the shadow stays on the ground.
    if (pony)
        if (auto* own = pony->getChildByName("shadow")) own->setVisible(false);
    // 12-13
    if (auto* d = getChildByName("distanceText")) setText(d->getChildByName("text"), "0m");
    // Holder 10 on frame 1 means no wings. The check has to follow dress(), which puts the outfit
    // on.
    auto* wingsSlot = pony ? asClip(pony->getChildByName("holder_10")) : nullptr;
    wings_ = wingsSlot && wingsSlot->currentFrame() != 1;
    // Hiding the fly button keeps a wingless pony from flying, since goUp is called from that
    // button.
    if (!wings_)
        for (const char* n : {"flyButton", "fuel"})
            if (auto* c = getChildByName(n)) c->setVisible(false);
    // 14
    for (const char* n : {"simpleItemMC", "specialItemMC"})
        if (auto* c = getChildByName(n)) {
            c->setVisible(true);
            setText(c->getChildByName("text"), "0");
        }
    // 15
    if (stage::Stage* s = st()) {
        // Once a second the ambient loop takes on the present effects volume, so a change of
        // setting is heard during the run. endGame stops the timer.
        volumeTimer_ = s->timer(this, 1000, 0);
        volumeTimer_.onTimer([this] { applyAmbientVolume(); });
        volumeTimer_.start();
        // Made here but not started: showContinueScreen starts it afresh for each hit.
        contTimer = s->timer(this, 1000, kCountdown);
        // tickCountdown adds to the count on every frame so the ring moves smoothly; here the
        // count is set to what the seconds say. After 3 seconds at 30 frames a second it is 90,
        // whatever was counted in between.
        contTimer.onTimer([this] {
            if (auto* c = getChildByName("continueMenu"))
                setText(c->getChildByName("timeleft"), std::to_string(kCountdown - contTimer.currentCount()));
            // the ring keeps step with the seconds
            countdownTicks_ = contTimer.currentCount() * (st() ? st()->fps() : 30);
            showCountdownRing();
        });
        // Despite its name, this handler ends the run: no answer in time counts as not continuing.
        contTimer.onComplete([this] { unPauseFromTimer(); });
    }
    // 16: the controls take the press, not the release
    if (auto* f = getChildByName("flyButton")) {
        f->setButtonMode(true);
        f->on(stage::Ev::Down, this, &Running::goUp);
    }
    if (auto* j = getChildByName("jumpButton")) {
        j->setButtonMode(true);
        j->on(stage::Ev::Down, this, &Running::jump);
    }
    // A child taps the pony or the track as often as the arrow: a press anywhere on the running
    // area jumps too (the buttons and panels stand above it and answer for themselves).
    if (auto* t = getChildByName("track")) t->on(stage::Ev::Down, this, &Running::jump);
    // Heard on the root because the finger may slide off the fly button before it lifts; listening
    // on the button alone could leave the pony climbing.
    if (stage::Stage* s = st()) s->root().on(stage::Ev::Up, this, &Running::goDown);
    onTap(getChildByName("pauseButton"), this, &Running::setPause);
    // Listens for the runner's whole life, apart from update(), because the countdown runs while
    // the game itself is frozen.
    on(stage::Ev::EnterFrame, this, &Running::tickCountdown);
}

Running::~Running() {
    ambient_.stop();
    // This listener sits on the stage's root, not on the runner, and would be left holding a
    // pointer to a destroyed object.
    if (stage::Stage* s = st()) s->root().off(stage::Ev::Up, this, &Running::goDown);
    // The flags are the whole game's: leave them as a fresh run finds them.
    pause = collided = goingUp = shieldUp = false;
    running = true;
}

void Running::frameBuilt() {
    // 9 and 14: the status display exists now
    initInterface();
    auto s = shell::status();
    if (s.diamondSparkle) {
        s.diamondSparkle->gotoAndStop(1);
        s.diamondSparkle->setVisible(false);
    }
    // The coin counter is hidden through its parent so that its surroundings go with it; endGame
    // shows the same parent again.
    if (s.coins && s.coins->parent()) s.coins->parent()->setVisible(false);
    // The run needs the top of the screen: a flying pony rises to y 100, where the status bars
    // are; they come back with the results.
    showStatusBars(false);
    // finishTally uses these counters to show the money arriving, and refreshes the whole status
    // display instead if they are absent.
    rewards_ = std::make_unique<RewardCounters>(*this);
}

// Tests the end first, then the continue panel, then the pause panel, and goes through
// pressAsTapped so that the key follows the same path as a finger. It reports the key as handled
// even when the countdown makes it do nothing.
bool Running::backKey() {
    auto shown = [this](const char* n) { return showing(getChildByName(n)); };
    if (ended_) {
        if (stage::Node* p = resultsPanel()) pressAsTapped(p->getChildByName("restart"));
    } else if (shown("continueMenu")) {
        // the ring is filling: the child answers with a tap
    } else if (shown("pauseMenu")) {
        pressAsTapped(getChildByName("pauseMenu")->getChildByName("unpause"));
    } else {
        pressAsTapped(getChildByName("pauseButton"));
    }
    return true;
}

void Running::showStatusBars(bool shown) {
    auto s = shell::status();
    for (stage::Clip* bar : {s.stableBar, s.cleanBar, s.horseshoeBar, s.facialBar, s.doctorBar, s.feedBar})
        if (bar) bar->setVisible(shown);
}

void Running::applyAmbientVolume() {
    ambient_.setVolume(effectsVolume());
}

void Running::setTicking(bool on) {
    // Several paths ask for ticking, such as restartRun and resumeWorld. Without this check
    // update() could be registered twice and the run would go at double speed.
    if (on == ticking_) return;
    ticking_ = on;
    // The parameter hides the member function of the same name, hence the explicit this-> below.
    if (on)
        this->on(stage::Ev::EnterFrame, this, &Running::update);
    else
        off(stage::Ev::EnterFrame, this, &Running::update);
}

void Running::startRun() {
    if (!ended_ && !pause) setTicking(true);
}

// Called when the pony has got up after a fall. Clearing collided lets pickups and obstacles move
// again in step with the scenery, and clearing updateRemoved tells resumeWorld that no fall is
// pending.
void Running::restartRun() {
    if (ended_) return;
    setTicking(true);
    collided = false;
    updateRemoved = false;
    if (auto* h = horse()) h->gotoAndPlay("run");
}

void Running::update() {
    stage::Clip* h = horse();
    // Without a pony nothing advances, not even the distance.
    if (!h) return;
    // 1: distance, kept in hundredths so that many small steps add up exactly
    distanceSteps_ += bg1speed;
    // A hundred units of scrolling make one metre: at a speed of 12, fifty ticks add 600 units, or
    // 6 m.
    distance = distanceSteps_ / 100.0;
    if (auto* d = getChildByName("distanceText")) setText(d->getChildByName("text"), whole(distance) + "m");
    // The index into the chance tables, one step per 650 m: 1300 m gives 2. It reaches 7 at 4550 m
    // and stays there, so the tables need entries 0 to 7.
    if (currentKm < 7) currentKm = int(std::floor(distance / 650));
    // 2
    if (++spawnCounter == kSpawnFreq) {
        spawnCounter = 0;
        spawnManager();
    }
    // 3: the layers scroll; a tile gone off the left comes round on the right
    for (const char* n : {"bg1_1", "bg1_2"})
        if (auto* b = getChildByName(n)) {
            b->setX(b->x() - bg1speed);
            if (b->x() <= -1280) b->setX(1280);
        }
    for (const char* n : {"bg2_1", "bg2_2"})
        if (auto* b = getChildByName(n)) {
            // The second pair goes at its own speed, so the layers shift against each other and
            // give depth; bg3 stays still.
            b->setX(b->x() - bg2speed);
            if (b->x() <= -1280) b->setX(1280);
        }
    // 4
    if (auto* s = getChildByName("shield")) s->setY(h->y());
    // 5-6: flight
    const double apex = defaultHeight - kJumpHeight;
    std::string label = h->currentLabel();
    // Smaller y is higher. At or above the apex the pony is in free flight and this code moves it;
    // below the apex its height belongs to the jump and landing tweens.
    if (h->y() <= apex) {
        if (goingUp && fuelLeft > 0) {
            // Fuel burns on each tick the button is held up here, also when the pony is already at
            // the top and rises no further.
            --fuelLeft;
            // The gauge shows percent as frames: half the fuel gives frame 50. The lower bound
            // keeps an empty tank on frame 1, as there is no frame 0.
            if (auto* f = clip("fuel")) f->gotoAndStop(std::max(1, int(std::floor(fuelLeft * 100 / kFuelMax))));
            if (h->y() > kTopY) h->setY(h->y() - kAscendSpeed);
        } else {
            h->setY(h->y() + kAscendSpeed);
            // A pony sinking past the apex lands, also when its clip is not on "fly" yet (let go of
            // fly during the rise) and nothing else will bring it down.
            bool tweening = tweenVar.running() || tweenVarLand.running();
            // True on the one tick that carries the pony from the apex or above to below it, so
            // land() is not started again on the next tick, when the outer test fails. A running
            // tween will bring the pony down itself, and a falling pony must keep its own
            // animation.
            if (h->y() > apex && (label == "fly" || (!tweening && label != "fail" && label != "getup" && label != "land" && label != "landend")))
                land();
        }
    } else if (label == "run" && goingUp && fuelLeft > 0) {
        // Flight from the ground: a tween lifts the pony to the apex, where the branch above takes
        // over. It has no completion step, so sinking and landing are left to that branch. The
        // double jump is withheld until the next landing.
        doubleJumpReady = false;
        if (stage::Stage* s = st())
            tweenVar = s->tween(this, h, stage::Prop::Y, apex, stage::Duration::frames(17), stage::Ease::QuadOut);
        h->gotoAndPlay("jump");
    }
    flapWings();
}

// While the pony flies the wings move; once running is true again they finish the stroke they are
// in, so they do not snap back halfway.
void Running::flapWings() {
    if (!wings_) return;
    stage::Clip* h = horse();
    stage::Node* pony = h ? h->getChildByName("pony") : nullptr;
    if (!pony) return;
    // A wing clip of the outfit's own, where there is one, loops while the pony flies.
    if (auto* slot = pony->getChildByName("holder_10"))
        if (auto* w = asClip(slot->getChildByName("flywings"))) {
            // Frame 1 is the resting pose, so the loop is stopped there and nowhere else; goUp
            // starts it again.
            if (running && w->isPlaying() && w->currentFrame() == 1) w->stop();
            return;
        }
    // Otherwise the wings beat: a stroke of kFlapTicks, finished before they rest again.
    if (running && flapTick_ == 0) return;
    // Counts 1, 2 and so on, then back to 0, which is the rest position. A quarter of the way
    // through, the sine is 1 and the wings stand at -18 degrees; at three quarters they stand at
    // +18.
    flapTick_ = (flapTick_ + 1) % kFlapTicks;
    double beat = std::sin(flapTick_ * 2 * 3.14159265358979 / kFlapTicks);
    for (const char* n : {"holder_10", "extra_10_1"})
        if (auto* w = pony->getChildByName(n)) w->setRotation(flapTick_ == 0 ? 0 : -18 * beat);
}

void Running::jumpFromRun() {
    stage::Clip* h = horse();
    stage::Stage* s = st();
    if (!h || !s) return;
    // The handle is kept so that freeze can pause the jump and handleCollision can tell that the
    // pony is in the air.
    tweenVar = s->tween(this, h, stage::Prop::Y, h->y() - kJumpHeight, stage::Duration::frames(22), stage::Ease::QuintOut);
    // An ordinary jump comes down by itself as soon as it reaches its height.
    tweenVar.onComplete([this] { land(); });
    h->gotoAndPlay("jump");
    playEffect("JumpSound");
}

// What a tap does depends on the pose the clip is in. On the ground it jumps, in the air it may
// jump once more, at the very end of a landing it is remembered, and during a fall or while
// getting up it is ignored.
void Running::jump() {
    stage::Clip* h = horse();
    stage::Stage* s = st();
    if (!h || !s || ended_ || pause) return;
    std::string label = h->currentLabel();
    if (label == "landend") {
        // land() plays the remembered jump once the pony is down, so a tap slightly too early is
        // not lost.
        triggerJump = true;
    } else if (label == "run") {
        jumpFromRun();
    } else if ((label == "jump" || label == "land" || label == "fly") && doubleJumpReady) {
        doubleJumpReady = false;
        // Stops the climb or landing under way, which would otherwise go on pulling the same y.
        s->killTweens(h);
        // An empty handle keeps a landing that no longer exists from being taken for a running one
        // by update() and landIfAdrift.
        tweenVarLand = {};
        tweenVar = s->tween(this, h, stage::Prop::Y, h->y() - kJumpHeight, stage::Duration::frames(17), stage::Ease::QuintOut);
        // The second jump ends at or above the apex, so it hands over to update(), which sinks the
        // pony and lands it. With the ground at 500 and a jump height of 200, the apex is 300: a
        // tap at y 400 takes the pony to 200, it sinks past 300 and land() begins.
        tweenVar.onComplete([this] {
            if (auto* hh = horse()) hh->gotoAndPlay("fly");
        });
        h->gotoAndPlay("jump");
        playEffect("JumpSound");
    }
}

// Brings the pony from wherever it is to the ground line in a fixed 13 frames, so a landing from
// higher up is faster, not longer.
void Running::land() {
    stage::Clip* h = horse();
    stage::Stage* s = st();
    if (!h || !s) return;
    tweenVarLand = s->tween(this, h, stage::Prop::Y, defaultHeight, stage::Duration::frames(13), stage::Ease::QuadOut);
    tweenVarLand.onComplete([this] {
        if (goingUp) return;  // the clip runs on into "run" and the tick lifts the pony
        running = true;
        doubleJumpReady = true;
        // Has to come before autoJump, which jumps only if the clip is on "run".
        if (auto* hh = horse()) hh->gotoAndPlay("run");
        if (triggerJump) {
            // Cleared before the jump, so one remembered tap gives one jump.
            triggerJump = false;
            autoJump();
        }
    });
    h->gotoAndPlay("land");
}

void Running::autoJump() {
    if (auto* h = horse())
        if (h->currentLabel() == "run") jumpFromRun();
}

// Only records that the button is held; the climb itself is done by update(), tick by tick, for as
// long as there is fuel.
void Running::goUp() {
    if (ended_ || pause) return;
    goingUp = true;
    stage::Clip* h = horse();
    if (!h) return;
    std::string label = h->currentLabel();
    // Lets flapWings begin, except during a fall or while the pony is getting up.
    if (label != "fail" && label != "getup") running = false;
    if (auto* pony = h->getChildByName("pony"))
        if (auto* slot = pony->getChildByName("holder_10"))
            if (auto* w = asClip(slot->getChildByName("flywings"))) w->play();
}

// Has no check for pause or end: a finger lifted while a panel is open must still count, or the
// pony would climb on resuming.
void Running::goDown() { goingUp = false; }

// --- spawning ------------------------------------------------------------------------------------

void Running::spawnItem(int kind, int col, int row) {
    stage::Library* lib = services().library;
    auto item = lib ? lib->createAs<RunPickup>("RunPickup") : nullptr;
    if (!item) return;
    item->setKind(kind);
    // Columns and rows are counted from 1 here and from 0 in the tables, so both must lie within
    // the tables' sizes.
    item->setPos(kColumns[std::size_t(col - 1)], kRows[std::size_t(row - 1)]);
    // Pickups and obstacles share this counter, so no two things in a run carry the same number.
    item->setName("item_" + std::to_string(++spawned_));
    // Pickups are tested against the pony's "hitbox", obstacles against its "bodybox", so the two
    // can be sized apart.
    if (auto* h = horse())
        if (auto* box = h->getChildByName("hitbox")) item->target = box->ref();
    item->onNotice(notices::pickedUp, this, &Running::handlePickedUpItem);
    item->onNotice(notices::removeThis, this, &Running::removeObject);
    addChildAt(item, kItemDepth);
}

void Running::centrePickup() {
    stage::Stage* s = st();
    if (!s) return;
    // One roll of 0..100 decides. With a diamond chance d of 2, 0-15 gives gold, 16-17 a diamond
    // and 18-20 a shield; from 21 up it is an apple, or now and then a lottery ticket. A larger d
    // moves the shield band up without narrowing it.
    int c = s->random().between(0, 100);
    int d = diamondChanceArray[std::size_t(currentKm)];
    int kind = 1;
    if (c <= 15) {
        kind = 3;
    } else if (c <= 15 + d) {
        kind = 4;
    } else if (c <= 18 + d) {
        kind = 2;
    } else if (ticketsLeft > 0) {
        // A second roll, of which 0 to 5 win. The ticket is used up when it is put on the track,
        // whether or not the pony reaches it.
        if (s->random().between(0, 100) <= 5) {
            kind = 5;
            --ticketsLeft;
        }
    }
    spawnItem(kind, 2, 2);
}

void Running::spawnManager() {
    stage::Stage* s = st();
    if (!s) return;
    // Compared with the running sums made in the constructor. With 10, 30, 60 and 85, a roll of 45
    // passes the first two and gives the X pattern, and one above 85 brings no pickups.
    int p = s->random().between(0, 100);
    if (p <= squareChance) {
        // Eight apples around an open middle, which centrePickup fills with something that may be
        // better.
        for (int col = 1; col <= 3; ++col)
            for (int row = 1; row <= 3; ++row)
                if (col != 2 || row != 2) spawnItem(1, col, row);
        centrePickup();
    } else if (p <= plusChance) {
        // The four arms of a plus; the X below uses the four corners instead.
        for (auto [col, row] : {std::pair{1, 2}, {2, 1}, {2, 3}, {3, 2}}) spawnItem(1, col, row);
        centrePickup();
    } else if (p <= xChance) {
        for (auto [col, row] : {std::pair{1, 1}, {1, 3}, {3, 1}, {3, 3}}) spawnItem(1, col, row);
        centrePickup();
    } else if (p <= lineChance) {
        // A line of three apples at one random height, with no special pickup in it.
        int row = s->random().between(1, 3);
        for (int col = 1; col <= 3; ++col) spawnItem(1, col, row);
    }
    // Obstacles get their turn on every second call. The flag flips even if spawnObstacle's own
    // roll brings nothing, so a miss is not made up for on the next call.
    if (!obstacleSpawned) {
        spawnObstacle();
        obstacleSpawned = true;
    } else {
        obstacleSpawned = false;
    }
}

void Running::spawnObstacle() {
    stage::Stage* s = st();
    stage::Library* lib = services().library;
    if (!s || !lib) return;
    // The chance is taken from the distance step reached: with an entry of 40, rolls of 0 to 40
    // bring an obstacle and higher ones do not.
    if (s->random().between(0, 100) > obstacleSpawnChance[std::size_t(currentKm)]) return;
    auto o = lib->createAs<RunObstacle>("RunObstacle");
    if (!o) return;
    o->setKind(s->random().between(1, 18));
    // Placed from the ground line, not from the pony's present y, so an obstacle made during a
    // jump still stands on the ground.
    o->setPos(kObstacleX, defaultHeight + kObstacleDrop);
    o->setName("obstacle_" + std::to_string(++spawned_));
    if (auto* h = horse())
        if (auto* box = h->getChildByName("bodybox")) o->target = box->ref();
    o->onNotice(notices::hitObstacle, this, &Running::handleCollision);
    o->onNotice(notices::removeThis, this, &Running::removeObject);
    addChildAt(o, kObstacleDepth);
}

void Running::removeObject(stage::Event& e) {
    // Skips a thing that is no longer on this runner.
    if (e.target && e.target->parent() == this) removeChild(e.target);
}

void Running::handlePickedUpItem(stage::Event& e) {
    auto* item = dynamic_cast<RunPickup*>(e.target);
    if (!item || ended_) return;
    playEffect("PickUpSound");
    int kind = item->look();
    // The kind doubles as the index: 1 apples, 2 shields, 3 gold, 4 diamonds, 5 tickets.
    // fillResults reads the same entries later.
    ++objectCountArray[std::size_t(kind)];
    if (auto* c = getChildByName("simpleItemMC")) setText(c->getChildByName("text"), std::to_string(objectCountArray[1]));
    if (auto* c = getChildByName("specialItemMC")) setText(c->getChildByName("text"), std::to_string(objectCountArray[3]));
    switch (kind) {
    case 2:
        if (auto* s = getChildByName("shield")) s->setVisible(true);
        // A flag, not a count: a second shield taken while one is up adds nothing.
        shieldUp = true;
        break;
    case 4:
        // Credited at once but not saved here; the next save, at the latest the one with the
        // results, writes it. A ticket is saved on the spot.
        Data::DIAMONDS = Data::addCount(Data::DIAMONDS, 1);
        if (auto* t = shell::status().diamonds) t->setText(whole(Data::DIAMONDS));
        break;
    case 5:
        Data::LOTTERY_TICKETS = Data::addCount(Data::LOTTERY_TICKETS, 1);
        Data::saveData();
        break;
    default:
        break;
    }
    // Comes last, since the item is still being read above.
    if (item->parent() == this) removeChild(item);
}

void Running::showLives() {
    // Held at frame 1 so that a count of zero or less shows an empty row.
    if (auto* l = clip("lives")) l->gotoAndStop(std::max(1, int(Session::currentLives) + 1));
}

void Running::handleCollision(stage::Event&) {
    if (ended_) return;
    // The shield takes one hit and is gone. The obstacle has already marked itself as hit, so it
    // cannot strike again while it passes through.
    if (shieldUp) {
        shieldUp = false;
        if (auto* s = getChildByName("shield")) s->setVisible(false);
        return;
    }
    stage::Clip* h = horse();
    stage::Stage* s = st();
    if (!h || !s) return;
    doubleJumpReady = true;
    h->gotoAndPlay("fail");
    // Hit during a jump or landing, the pony is put straight on the ground, where the fall is
    // played. Killing the tween first keeps it from lifting the pony again.
    if (tweenVar.running() || tweenVarLand.running()) {
        s->killTweens(h);
        h->setY(defaultHeight);
    }
    tweenVar = {};
    tweenVarLand = {};
    // Two hits close together freeze the run once.
    removeUpdateCall.cancel();
    removeUpdateCall = s->delay(this, kFreezeDelay, [this] { removeUpdate(); });
    // The moment the freeze is due, kept so that a pause in between can work out how much is left.
    removeUpdateDue_ = s->now() + kFreezeDelay;
    // Minus one means that no delay is being held back; zero is a valid remainder.
    removeUpdateLeft_ = -1;
    Session::currentLives -= 1;
    showLives();
    playSound("Impact", 2 * effectsVolume());
    playEffect("HorseHurt");
}

void Running::removeUpdate() {
    if (ended_) return;
    // Tells resumeWorld that the pony still lies on the ground, so the tick must wait for
    // restartRun.
    updateRemoved = true;
    setTicking(false);
    // Keeps pickups and obstacles still after the panel closes and pause is cleared, until the
    // pony is up.
    collided = true;
    showContinueScreen();
}

// --- the panels ----------------------------------------------------------------------------------

void Running::freeze() {
    // This flag stops the pickups and obstacles and makes taps on the track and fly button do
    // nothing; the lines below stop what does not look at it.
    pause = true;
    setTicking(false);
    stage::Clip* h = horse();
    if (h) h->stop();
    if (auto* sh = clip("shadow")) sh->stop();
    tweenVar.pause();
    tweenVarLand.pause();
    // A freeze still to come after a hit waits for the panel too.
    if (removeUpdateCall.pending() && st()) {
        removeUpdateCall.cancel();
        // If the freeze was due in 0.5 seconds and the pause came after 0.2, 0.3 is kept for
        // resumeWorld. The lower bound covers a delay that is just falling due.
        removeUpdateLeft_ = std::max(0.0, removeUpdateDue_ - st()->now());
    }
}

void Running::resumeWorld() {
    stopCountdown();
    if (auto* p = getChildByName("pauseMenu")) p->setVisible(false);
    pause = false;
    stage::Clip* h = horse();
    std::string label = h ? h->currentLabel() : "";
    // After a fall the scenery stays still while the clip plays on through getting up; its notice
    // then calls restartRun, which starts the tick. In all other cases the tick starts here.
    if (!(updateRemoved && (label == "fail" || label == "getup"))) setTicking(true);
    if (h) h->play();
    if (auto* sh = clip("shadow")) sh->play();
    tweenVar.resume();
    tweenVarLand.resume();
    // Must follow the two resumes, so that a jump which was merely paused counts as running and is
    // left to finish.
    landIfAdrift();
    if (removeUpdateLeft_ >= 0 && st()) {
        removeUpdateCall = st()->delay(this, removeUpdateLeft_, [this] { removeUpdate(); });
        removeUpdateDue_ = st()->now() + removeUpdateLeft_;
        // Without this, the next resume would schedule the same freeze again.
        removeUpdateLeft_ = -1;
    }
}

void Running::landIfAdrift() {
    // A pony above the ground with nothing to bring it down (no tween, not high enough for the
    // tick's sinking flight) would hover for good: it lands.
    stage::Clip* h = horse();
    if (!h || tweenVar.running() || tweenVarLand.running()) return;
    std::string label = h->currentLabel();
    // A fallen pony must not break into the landing animation, which would skip the notice that
    // ends the fall.
    if (label == "fail" || label == "getup") return;
    double apex = defaultHeight - kJumpHeight;
    // Both bounds are strict: on the ground there is nothing to do, and at the apex or above
    // update() brings the pony down.
    if (h->y() < defaultHeight && h->y() > apex) land();
}

void Running::tickCountdown() {
    // Also false when there was no stage to make the timer with.
    if (!contTimer.valid() || !contTimer.running()) return;
    ++countdownTicks_;
    showCountdownRing();
}

void Running::showCountdownRing() {
    auto* c = getChildByName("continueMenu");
    auto* ring = c ? asClip(c->getChildByName("ring")) : nullptr;
    if (!ring) return;
    double seconds = countdownTicks_ * (st() ? st()->tickSeconds() : 1.0 / 30);
    double full = std::clamp(seconds / kCountdown, 0.0, 1.0);
    // Maps 0..1 onto the first to the last frame: in a ring of 101 frames, a quarter of the time
    // gives 1 + 25, frame 26.
    ring->gotoAndStop(1 + int(std::lround(full * (ring->totalFrames() - 1))));
}

void Running::stopCountdown() {
    if (contTimer.valid()) contTimer.reset();
}

void Running::setPause() {
    // The pause test also covers the continue panel, which freezes the game too, so the pause
    // panel cannot be opened on top of it.
    if (ended_ || pause) return;
    Data::playButtonSound();
    if (auto* p = getChildByName("pauseMenu")) p->setVisible(true);
    freeze();
}

void Running::unPause() {
    if (ended_) return;
    Data::playButtonSound();
    resumeWorld();
}

// Reads the entry after the number of paid continues so far: the first purchase uses entry 1, the
// second entry 2. Zero means nothing can be bought, and both callers rely on that.
int Running::nextContinuePrice() const {
    std::size_t next = std::size_t(restartNumber) + 1;
    return next < diamondCostArray.size() ? diamondCostArray[next] : 0;
}

void Running::showContinueScreen() {
    if (ended_) return;
    auto* c = getChildByName("continueMenu");
    if (c) setText(c->getChildByName("timeleft"), std::to_string(kCountdown));
    countdownTicks_ = 0;
    showCountdownRing();
    if (contTimer.valid()) {
        // A second hit in the same run needs the full time again, so the count returns to zero
        // before the start.
        contTimer.reset();
        contTimer.start();
    }
    if (c) {
        if (auto* d = c->getChildByName("unpauseWDiamonds")) {
            // Past the end of the price table there is nothing left to buy.
            int price = nextContinuePrice();
            d->setVisible(price > 0);
            setText(d->getChildByName("text"), std::to_string(price));
        }
        c->setVisible(true);
    }
    // Allows one answer per opening of the panel. The answers that close it clear the flag, so a
    // quick second tap cannot both continue and end the run.
    continueArmed_ = true;
    freeze();
}

// Does not resume at once: after half a second the pause panel takes the place of this one, and
// the run goes on when the player taps there.
void Running::yesContinue() {
    if (!continueArmed_ || ended_) return;
    continueArmed_ = false;
    Data::playButtonSound();
    // Otherwise the time could run out during the swap and end a run the player chose to go on
    // with.
    stopCountdown();
    if (stage::Stage* s = st())
        panelSwap_ = s->delay(this, 0.5, [this] {
            if (ended_) return;
            if (auto* c = getChildByName("continueMenu")) c->setVisible(false);
            if (auto* p = getChildByName("pauseMenu")) p->setVisible(true);
        });
}

void Running::continueWithDiamonds() {
    if (!continueArmed_ || ended_) return;
    Data::playButtonSound();
    int price = nextContinuePrice();
    // Tested before the flag is cleared and the countdown stopped, so a player with too few
    // diamonds can still pick another answer.
    if (price <= 0 || Data::DIAMONDS < price) return;
    continueArmed_ = false;
    stopCountdown();
    // The price was read above; raising the number earlier would charge the next one.
    ++restartNumber;
    if (auto* c = getChildByName("continueMenu")) c->setVisible(false);
    resumeWorld();
    Data::DIAMONDS = Data::addCount(Data::DIAMONDS, -price);
    if (auto* t = shell::status().diamonds) t->setText(whole(Data::DIAMONDS));
    Data::saveData();
}

void Running::dontContinue() {
    if (!continueArmed_ || ended_) return;
    continueArmed_ = false;
    if (auto* c = getChildByName("continueMenu")) c->setVisible(false);
    endGame();
    stopCountdown();
}

// The timer's way to the same end as dontContinue. It needs no check of the flag, because the
// answers that are accepted stop the timer.
void Running::unPauseFromTimer() {
    if (auto* c = getChildByName("continueMenu")) c->setVisible(false);
    continueArmed_ = false;
    endGame();
    stopCountdown();
}

// Leaving from the pause panel still goes through endGame, so what was gathered is paid; just the
// title of the results is hidden.
void Running::restartGameFromPause() {
    if (ended_) return;
    if (auto* e = getChildByName("endMenu"))
        if (auto* panel = e->getChildByName("panel"))
            if (auto* t = panel->getChildByName("title")) t->setVisible(false);
    if (auto* p = getChildByName("pauseMenu")) p->setVisible(false);
    Data::playButtonSound();
    endGame();
    stopCountdown();
}

void Running::endGame() {
    // One end and one tally per run, whichever way it comes.
    if (ended_) return;
    // Set before anything else, since most handlers here test it and go quiet.
    ended_ = true;
    // A panel swap or a freeze still waiting would otherwise open a panel over the results.
    panelSwap_.cancel();
    removeUpdateCall.cancel();
    removeUpdateLeft_ = -1;
    if (auto* h = horse()) h->stop();
    if (auto* sh = clip("shadow")) sh->stop();
    // The results have the screen to themselves: the run's own gauges and controls go (the status
    // bars come back over the place where they were).
    for (const char* n : {"pauseButton", "simpleItemMC", "specialItemMC", "distanceText", "lives", "fuel", "jumpButton",
                          "flyButton", "pauseMenu", "continueMenu"})
        if (auto* c = getChildByName(n)) c->setVisible(false);
    if (auto* coins = shell::status().coins)
        if (coins->parent()) coins->parent()->setVisible(true);
    showStatusBars(true);
    setTicking(false);
    if (stage::Stage* s = st()) s->root().off(stage::Ev::Up, this, &Running::goDown);
    if (auto* j = getChildByName("jumpButton")) j->off(stage::Ev::Down, this, &Running::jump);
    if (auto* t = getChildByName("track")) t->off(stage::Ev::Down, this, &Running::jump);
    if (auto* f = getChildByName("flyButton")) f->off(stage::Ev::Down, this, &Running::goUp);
    if (auto* h = horse()) {
        h->offNotice(notices::startRun, this, &Running::startRun);
        h->offNotice(notices::gotUp, this, &Running::restartRun);
    }
    ambient_.stop();
    ambient_.reset();
    volumeTimer_.stop();
    // items() and obstacles() return lists of their own, so removing children while going through
    // them does not disturb the loop.
    for (RunPickup* i : items()) removeChild(i);
    for (RunObstacle* o : obstacles()) removeChild(o);
    stage::Node* fade = shell::overlay();
    stage::Stage* s = st();
    // With nothing to fade, the results come at once, so the payout does not depend on the
    // animation.
    if (!fade || !s) {
        afterFadeIn();
        return;
    }
    // Made fully transparent before it is shown, so the cover does not flash up at its old
    // strength.
    fade->setAlpha(0);
    fade->setVisible(true);
    s->tween(this, fade, stage::Prop::Alpha, 1, stage::Duration::seconds(1), stage::Ease::QuadOut)
        .onComplete([this] { afterFadeIn(); });
}

// Runs while the cover is opaque, so the change from track to results is not seen; the cover then
// fades away.
void Running::afterFadeIn() {
    for (const char* n : {"horse", "shield", "shadow"})
        if (auto* c = getChildByName(n)) c->setVisible(false);
    if (auto* e = getChildByName("endMenu")) e->setVisible(true);
    if (stage::Node* fade = shell::overlay())
        if (stage::Stage* s = st())
            s->tween(this, fade, stage::Prop::Alpha, 0, stage::Duration::seconds(1), stage::Ease::QuadOut).onComplete([this] {
                if (stage::Node* f = shell::overlay()) f->setVisible(false);
            });
    // Has to come before the save: it adds the coins and sets the records that are to be kept.
    fillResults();
    Data::saveData();
}

void Running::fillResults() {
    // The coins are paid in here, so a second pass would pay them twice.
    if (tallies > 0) return;
    ++tallies;
    const double v = Data::coinsVal[std::size_t(currentMap)];
    const int a = objectCountArray[1], g = objectCountArray[3];
    const double d = distance;
    // Summed before rounding, so the rows may add up to less than the total: shares of 10.5 and
    // 20.5 show as 10 and 20, while the total is 31.
    const double total = a * v * kAppleMultiplier + g * v * kGoldMultiplier + d * v;
    lastTotal = total;
    // Kept before the record is overwritten, as startTally needs the old one to know whether this
    // run beat it.
    const double bestBefore = Data::BEST_DISTANCE;
    if (total > Data::HIGHSCORE) Data::HIGHSCORE = total;
    if (d > Data::BEST_DISTANCE) Data::BEST_DISTANCE = d;
    stage::Node* e = getChildByName("endMenu");
    stage::Node* p = e ? e->getChildByName("panel") : nullptr;
    if (p) {
        auto put = [p](const char* n, const std::string& s) { setText(p->getChildByName(n), s); };
        put("apple", std::to_string(a));
        put("appleCoins", whole(a * v * kAppleMultiplier));
        put("gold", std::to_string(g));
        put("goldCoins", whole(g * v * kGoldMultiplier));
        put("distancePanelTxt", whole(d) + "m");
        put("distancePanelTxt1", whole(d) + "m");
        put("distanceCoins", whole(d * v));
        put("diamonds", std::to_string(objectCountArray[4]));
        put("total", whole(total));
        // Starts at zero and is counted up by countIn as the coins land, while "total" holds the
        // final sum from the start.
        put("total1", "0");
        put("highscoreTxt", whole(Data::HIGHSCORE));
        put("bestDistance", whole(Data::BEST_DISTANCE) + "m");
    }
    // Paid at once (and saved by the caller); the purse counts up once the haul is in.
    int coins = int(std::floor(total));
    // The purse before payment, which finishTally hands to the counters as the value to count
    // from.
    coinsBefore_ = std::clamp(Data::TOTAL_MONEY, 0, Data::kMaxCount);
    Data::TOTAL_MONEY = Data::addCount(coinsBefore_, (long long)coins);
    if (p) startTally(*p, d, bestBefore, {a * v * kAppleMultiplier, g * v * kGoldMultiplier, d * v}, coins);
}

// The results in motion: the pony runs along the trail as far as it ran (the flag stands at the
// best run), the distance's coins fly from it into the big total, then every picture of the haul
// one after another, each with a tink; the diamonds fly up to the diamond counter.
void Running::startTally(stage::Node& panel, double d, double bestBefore, std::array<double, 3> coinsOf, int coins) {
    stage::Stage* s = st();
    stage::Library* lib = services().library;
    // At least 1, so a first run of no length does not divide by zero below.
    const double best = std::max({d, bestBefore, 1.0});
    const bool newBest = d > bestBefore && d >= 1;
    // the pony's nose reaches the flag at the best run
    const double ponyX = kTrailStart + kPonyReach * std::clamp(d / best, 0.0, 1.0);
    // Clears pictures and counts, so the tally starts from zero.
    tally_ = {};
    tally_.coins = coins;
    if (auto* flag = panel.getChildByName("bestFlag")) flag->setX(kTrailStart + kTrailLength);
    if (auto* t = panel.getChildByName("bestDistance")) t->setX(kTrailStart + kTrailLength - 60);
    stage::Node* pony = panel.getChildByName("trailPony");
    dress(pony, Data::DECO_ARRAY[kHorseRow]);
    // Takes progress from 0 to 1 and looks the panel up each time, because the tween calls it
    // later. It reads tally_.ponyX, which must be set before the first call. A run of 300 m
    // against a best of 600 m ends halfway along the pony's reach.
    auto placePony = [this](double progress) {
        stage::Node* e = getChildByName("endMenu");
        stage::Node* p = e ? e->getChildByName("panel") : nullptr;
        if (!p) return;
        double x = kTrailStart + (tally_.ponyX - kTrailStart) * progress;
        if (auto* h = p->getChildByName("trailPony")) h->setX(x);
        // the pony's number under the pony, beside the flag's when the two meet
        const double flagX = kTrailStart + kTrailLength;
        // With the pony at the flag, its number stands 180 left of the flag and the best one 60
        // left, so 120 lies between them.
        if (auto* t = p->getChildByName("distancePanelTxt1")) t->setX(std::min(x, flagX - 120) - 60);
        if (auto* w = asClip(p->getChildByName("walked")))
            w->gotoAndStop(1 + int(std::lround((x - kTrailStart) / kPonyReach * (w->totalFrames() - 1))));
    };
    tally_.ponyX = ponyX;
    placePony(0);
    // the pictures of the haul, in one row: apples, gold, diamonds
    stage::Node* haul = panel.getChildByName("haul");
    const int counts[3] = {objectCountArray[1], objectCountArray[3], objectCountArray[4]};
    int shown[3];
    int pictures = 0;
    // Limits each kind to its greatest number of pictures and adds up the row in one go.
    for (int k = 0; k < 3; ++k) pictures += shown[k] = std::min(counts[k], kHaulPictures[std::size_t(k)]);
    // The pictures move closer together when the row would be too wide. A single one needs no
    // spacing, and this avoids dividing by zero.
    const double step = pictures > 1 ? std::min(kHaulStep, kHaulWidth / (pictures - 1)) : 0;
    // Centres the row on the haul's own zero: five pictures 40 apart run from -80 to 80.
    double x = -step * (pictures - 1) / 2;
    if (haul && lib)
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < shown[k]; ++i) {
                auto icon = lib->createAs<stage::Clip>("RunHaulIcon");
                if (!icon) continue;
                icon->gotoAndStop(k + 1);
                icon->setPos(x, 0);
                icon->setScale(0.9);
                icon->setName("haul_" + std::to_string(tally_.pictures.size() + 1));
                x += step;
                haul->addChild(icon);
                // a kind's coins shared among its pictures; diamonds bring no coins here
                double worth = k < 2 ? coinsOf[std::size_t(k)] / shown[k] : 0;
                // Thirty apples worth 60 coins and shown as ten pictures make 6 coins a picture,
                // so the shares still add up to the full sum.
                tally_.pictures.push_back({icon->ref(), k, worth});
            }
    // Without a stage nothing can be animated, so the final numbers are put up directly.
    if (!s) {
        finishTally();
        return;
    }
    // the pony runs, then the distance's coins fly, then the haul
    s->delay(this, kTallyStart, [this, placePony] {
        if (stage::Stage* st2 = st())
            st2->tweenValue(this, "trail", 0, 1, stage::Duration::seconds(kTrailSeconds), stage::Ease::QuadOut, placePony);
    });
    double at = kTallyStart + kTrailSeconds;
    s->delay(this, at, [this, newBest, distanceCoins = coinsOf[2]] {
        if (newBest) cheerBest();
        flyCoin(distanceCoins);
    });
    // The haul sets off when the distance's coin has done 60 percent of its flight, so there is no
    // gap between them.
    at += kFlightSeconds * 0.6;
    // The list's length is read now, before flyCoin adds its own coin; that one goes at the end,
    // so the numbers captured here stay right.
    for (std::size_t i = 0; i < tally_.pictures.size(); ++i, at += kPictureGap)
        s->delay(this, at, [this, i] { flyPicture(i); });
    // Waits for the last flight and a little longer before closing the tally.
    tally_.done = s->delay(this, at + kFlightSeconds + 0.2, [this] { finishTally(); });
}

stage::Node* Running::resultsPanel() const {
    stage::Node* e = getChildByName("endMenu");
    return e ? e->getChildByName("panel") : nullptr;
}

void Running::flyCoin(double worth) {
    stage::Node* p = resultsPanel();
    stage::Library* lib = services().library;
    stage::Node* haul = p ? p->getChildByName("haul") : nullptr;
    auto coin = lib && haul ? lib->createAs<stage::Clip>("RunHaulIcon") : nullptr;
    // If no coin can be made, its worth is counted all the same, so the running total does not
    // fall short.
    if (!coin) {
        countIn(worth);
        return;
    }
    coin->gotoAndStop(2);
    coin->setName("haul_distance");
    coin->setPos(tally_.ponyX, -150);
    haul->addChild(coin);
    // The last flag marks a coin that flies itself; it was not lying in the row, so it needs no
    // twin.
    tally_.pictures.push_back({coin->ref(), 1, worth, false, true});
    flyPicture(tally_.pictures.size() - 1);
}

void Running::flyPicture(std::size_t i) {
    if (i >= tally_.pictures.size()) return;
    HaulPicture& pic = tally_.pictures[i];
    stage::Node* row = pic.node.get();
    stage::Stage* s = st();
    stage::Node* p = resultsPanel();
    stage::Library* lib = services().library;
    // The flown flag lets each picture go once, so its worth is not counted twice.
    if (!row || !s || !p || !lib || pic.flown || !row->parent()) return;
    pic.flown = true;
    // the picture stays in its row (what was gathered); its twin flies
    stage::Node* icon = row;
    if (!pic.flies) {
        auto twin = lib->createAs<stage::Clip>("RunHaulIcon");
        if (!twin) return;
        twin->gotoAndStop(pic.kind + 1);
        twin->setPos(row->x(), row->y());
        twin->setScale(row->scaleX());
        twin->setName(row->name() + "_flying");
        row->parent()->addChild(twin);
        icon = twin.get();
        // From here the entry means the twin, so the step that hides the node on arrival leaves
        // the picture in the row.
        pic.node = twin->ref();
    }
    // into the big coin, or up to the diamond counter of the status display
    stage::Point to{kTotalCoinX, kTotalCoinY};
    // The flying picture is a child of the haul, so the counter's place on the screen has to be
    // turned into the haul's coordinates.
    if (pic.kind == 2)
        if (auto* dia = shell::status().diamonds)
            if (auto* haul = icon->parent()) to = haul->globalToLocal(dia->bounds().center());
    const double worth = pic.worth;
    const int kind = pic.kind;
    // Sideways and upward movement use different easing, which bends the path into an arc.
    s->tween(this, icon, stage::Prop::X, to.x, stage::Duration::seconds(kFlightSeconds), stage::Ease::QuadIn);
    s->tween(this, icon, stage::Prop::ScaleX, 0.6, stage::Duration::seconds(kFlightSeconds), stage::Ease::QuadIn);
    s->tween(this, icon, stage::Prop::ScaleY, 0.6, stage::Duration::seconds(kFlightSeconds), stage::Ease::QuadIn);
    // Just this one of the four tweens reports the arrival, so the worth is counted once. It keeps
    // the index, not a reference, because the list may grow and move in memory meanwhile.
    s->tween(this, icon, stage::Prop::Y, to.y, stage::Duration::seconds(kFlightSeconds), stage::Ease::BackIn)
        .onComplete([this, i, worth, kind] {
            if (i < tally_.pictures.size())
                if (stage::Node* n = tally_.pictures[i].node.get()) n->setVisible(false);
            // Diamonds were credited when they were picked up, so here they are merely counted as
            // arrived.
            if (kind == 2) {
                playEffect("CountSound");
                ++tally_.diamondsIn;
                return;
            }
            countIn(worth);
        });
}

void Running::countIn(double worth) {
    tally_.counted += worth;
    ++tally_.arrived;
    playEffect("CountSound");
    stage::Node* p = resultsPanel();
    if (!p) return;
    // Shares such as ten times 0.1 can add up to slightly less than 1; the small addition keeps
    // the floor from losing that coin. The upper bound keeps the count from passing what was paid.
    setText(p->getChildByName("total1"), std::to_string(std::min(tally_.coins, int(std::floor(tally_.counted + 1e-6)))));
    if (auto* c = p->getChildByName("bigCoin"))
        if (stage::Stage* s = st())
            for (auto prop : {stage::Prop::ScaleX, stage::Prop::ScaleY})
                s->tweenFromTo(this, c, prop, kBigCoinScale * 1.2, kBigCoinScale, stage::Duration::seconds(0.2),
                               stage::Ease::QuadOut);
}

void Running::cheerBest() {
    stage::Node* p = resultsPanel();
    if (auto* c = p ? asClip(p->getChildByName("bestCheer")) : nullptr) c->gotoAndPlay(2);
    playEffect("Sparkle");
    tally_.cheered = true;
}

void Running::finishTally() {
    // Closing happens once, so the purse is not counted up a second time.
    if (tally_.finished) return;
    tally_.finished = true;
    stage::Node* p = resultsPanel();
    if (p) {
        // Sets the exact sum, whatever the flights have added up to by now.
        setText(p->getChildByName("total1"), std::to_string(tally_.coins));
        // pictures still on their way are in now
        for (auto& pic : tally_.pictures)
            if (pic.flown)
                if (stage::Node* n = pic.node.get()) n->setVisible(false);
    }
    if (rewards_)
        rewards_->showMoneyGiven(coinsBefore_);
    else
        initInterface();
    // well done: the pony pops up happy beside the total
    wellDone(p ? asClip(p->getChildByName("wellDone")) : nullptr);
}

void Running::restartGame() {
    if (stage::Node* f = shell::overlay()) {
        // The cover belongs to the shell and may still be fading. It is stopped and hidden here so
        // that it does not lie over the next screen.
        if (stage::Stage* s = st()) s->killTweens(f);
        f->setAlpha(0);
        f->setVisible(false);
    }
    if (auto* m = shell::music()) m->notify(notices::mainMusic);
    openScreen("LSRUN");
    Data::playButtonSound();
}

// Gathers the pickups that are children of the runner now; those taken or gone past the edge are
// no longer among them.
std::vector<RunPickup*> Running::items() const { return childrenOf<RunPickup>(this); }

std::vector<RunObstacle*> Running::obstacles() const { return childrenOf<RunObstacle>(this); }

}  // namespace glimmer
