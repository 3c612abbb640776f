/*
 * Runs a side-scrolling race in which the pony keeps near the pointer while track things and
 * backgrounds scroll past. JumpRace::tick() drives speed, pony position, jump phases, new
 * obstacles and pickups, then the distance. Each RaceThing moves itself by the shared speed and
 * reports a meeting through crash() or takePickup(). Reaching the goal distance sets
 * Session::showEndMc, which brings the finish pickup and with it win(); losing the last heart
 * brings the lose panel. Race and overlay share static state and find each other through their
 * current refs, set when each is added to the stage.
 */
#include "minigames/jump_race.h"

#include <algorithm>
#include <cmath>

#include "core/data.h"
#include "core/dressing.h"
#include "core/services.h"
#include "core/words.h"
#include "core/shell.h"
#include "core/well_done.h"
#include "stage/library.h"
#include "stage/log.h"
#include "stage/stage.h"

namespace glimmer::race {

namespace {
stage::Clip* asClip(stage::Node* n) { return dynamic_cast<stage::Clip*>(n); }
void setText(stage::Node* n, const std::string& s) {
    if (auto* t = dynamic_cast<stage::TextField*>(n)) t->setText(s);
}
// Falls back to the services' stage, so a node that is not on the stage itself can still get
// tweens, timers and random numbers.
stage::Stage* theStage(const stage::Node* n) {
    if (n && n->stage()) return n->stage();
    return services().stage;
}
constexpr double kFinishY = 340, kPickupY = 400, kObstacleY = 450;
constexpr double kObstacleX = 1300, kPickupX = 1100;
constexpr double kWinRunX = 1500, kWinRunSeconds = 3;
constexpr double kRestartStepX = 330, kRestartSpeed = 5;
}  // namespace

// --- class-wide state ----------------------------------------------------------------------------

double JumpRace::speed = 0, JumpRace::maxSpeed = 10;
double JumpRace::pull = 0;
int JumpRace::hearts = 5;
bool JumpRace::jumpUp = false, JumpRace::jumpDown = false, JumpRace::fall = false;
int JumpRace::jumpTicks = 0, JumpRace::jumpTicksMax = 20;
bool JumpRace::ponyDown = false;
bool JumpRace::shielded = false;
int JumpRace::shieldObstaclesLeft = 0;
bool JumpRace::gpsOn = false;
bool JumpRace::gameOver = false, JumpRace::gamePaused = false;
int JumpRace::obstacleTicks = 0, JumpRace::obstacleEveryTicks = 200;
double JumpRace::obstacleGap = 1200;
bool JumpRace::obstacleDue = false, JumpRace::obstacleRoom = false;
int JumpRace::pickupTicks = 0, JumpRace::pickupEveryTicks = 60;
stage::Ref<RacePony> JumpRace::pony;
stage::Ref<stage::Node> JumpRace::trackThings;
stage::Ref<JumpRace> JumpRace::current;

int JumpRaceHud::score = 0, JumpRaceHud::flowerScore = 0, JumpRaceHud::bonusScore = 0;
stage::Ref<JumpRaceHud> JumpRaceHud::current;

// Levels from 1 up to the table's end are looked up; 0 and anything beyond the table run 600 m.
int JumpRace::goal(int level) {
    if (level >= 1 && level < int(Data::levelDistance.size())) return Data::levelDistance[std::size_t(level)];
    return 600;
}

// Outside the table it falls back to level 1's value, so coinsVal needs at least two entries.
int JumpRace::coinValue(int level) {
    if (level >= 1 && level < int(Data::coinsVal.size())) return Data::coinsVal[std::size_t(level)];
    return Data::coinsVal[1];
}

// --- host ----------------------------------------------------------------------------------------

std::vector<std::string> JumpRaceScreen::contract() { return {"engine", "ui", "ui/losePanel/next"}; }

JumpRaceScreen::JumpRaceScreen() {
    stop();
    setScale(kScale);
    if (auto* u = hud())
        if (auto* p = u->getChildByName("losePanel")) onTap(p->getChildByName("next"), this, &JumpRaceScreen::leaveLost);
}

JumpRace* JumpRaceScreen::engine() const { return child<JumpRace>("engine"); }
JumpRaceHud* JumpRaceScreen::hud() const { return child<JumpRaceHud>("ui"); }

// Presses the first button a tap could reach: an end panel's next, then resume, then pause. It
// reports the key as handled even if none could be pressed; without an overlay it returns false.
bool JumpRaceScreen::backKey() {
    JumpRaceHud* u = hud();
    if (!u) return false;
    // the end panels wait off the stage until they come in: only one a tap reaches counts
    for (const char* end : {"winPanel", "losePanel"})
        if (stage::Node* p = u->getChildByName(end); p && pressAsTapped(p->getChildByName("next"))) return true;
    if (stage::Node* p = u->getChildByName("pausePanel"); p && pressAsTapped(p->getChildByName("resume"))) return true;
    pressAsTapped(u->getChildByName("pauseButton"));
    return true;
}

void JumpRaceScreen::frameBuilt() {
    // The frame's placement is applied after construction: the race's scale is set again here.
    setScale(kScale);
    showStatus(false);
}

// The race has its own coins and hearts: the status display of the frame would cover them.
void JumpRaceScreen::showStatus(bool shown) {
    if (shown) {
        for (auto& r : hiddenStatus_)
            if (auto* n = r.get()) n->setVisible(true);
        hiddenStatus_.clear();
        return;
    }
    shell::StatusDisplay s = shell::status();
    stage::Node* outer = parent();
    std::vector<stage::Node*> pieces{s.level, s.xp, s.coins, s.diamonds, s.stableBar, s.cleanBar, s.horseshoeBar,
                                     s.facialBar, s.doctorBar, s.feedBar, s.rewardBurst, s.diamondSparkle, s.xpSparkle};
    // Climbs from each piece to the ancestor that sits beside this screen and hides that one.
    // Pieces sharing an ancestor hide it once, because the second finds it already invisible.
    for (stage::Node* n : pieces) {
        while (n && n->parent() && n->parent() != outer) n = n->parent();
        // Pieces already hidden are not recorded, so bringing the display back does not reveal
        // something that was hidden before the race.
        if (!n || n == this || !n->visible()) continue;
        n->setVisible(false);
        hiddenStatus_.push_back(n->ref());
    }
}

void JumpRaceScreen::onRemovedFromStage() {
    showStatus(true);
    Screen::onRemovedFromStage();
}

// The lose panel's next goes straight to the running map; unlike pressLeave() it does not pass
// through endRace(), gameOver having been set by showLosePanel().
void JumpRaceScreen::leaveLost() {
    Data::playButtonSound();
    openScreen("LSRUN");
}

// --- the pony ------------------------------------------------------------------------------------

RacePony::RacePony() { gotoAndStop(1); }

stage::Clip* RacePony::pose(int n) const { return asClip(getChildByName("run_mc_" + std::to_string(n))); }

// --- track things --------------------------------------------------------------------------------

RaceThing::RaceThing() {
    stop();
    // Taps must pass through things on the track to the race underneath, where jump() listens.
    setMouseEnabled(false);
    setMouseChildren(false);
}

void RaceThing::onAddedToStage() { on(stage::Ev::EnterFrame, this, &RaceThing::tick); }

// The parent check lets this be called on a thing that is already off the track.
void RaceThing::removeThis() {
    off(stage::Ev::EnterFrame, this, &RaceThing::tick);
    if (parent()) removeFromParent();
}

// The order matters: things clear themselves once the race is over, stand still while it is
// paused, and move before the meeting test. The pony meets nothing until score has risen above
// kActsAbove.
void RaceThing::tick() {
    if (JumpRace::gameOver) return removeThis();
    if (JumpRace::gamePaused) return;
    setX(x() - JumpRace::speed);
    if (x() < JumpRace::kGone) return removeThis();
    if (JumpRaceHud::score <= JumpRace::kActsAbove) return;
    RacePony* pony = JumpRace::pony.get();
    JumpRace* race = JumpRace::current.get();
    if (pony && race) meetPony(*pony, *race);
}

void RaceObstacle::meetPony(RacePony& pony, JumpRace& race) {
    // The fallen pony can still overlap what it hit, so without the ponyDown test crash() would
    // run again on each tick until it gets up.
    if (JumpRace::shielded || JumpRace::ponyDown) return;
    stage::Node* hit = getChildByName("hit_mc");
    if (hit && hit->hitTestObject(pony)) race.crash();
}

void RacePickup::meetPony(RacePony& pony, JumpRace& race) {
    if (!hitTestObject(pony)) return;
    // The kind is read before removal, since by the time the race acts on it this pickup is off
    // the track and may have lost its last owner.
    int kind = currentFrame();
    removeThis();
    race.takePickup(kind);
}

RaceShield::RaceShield() {
    stop();
    setMouseEnabled(false);
    setMouseChildren(false);
}

void RaceShield::removeShield() {
    if (parent()) removeFromParent();
}

// --- backgrounds ---------------------------------------------------------------------------------

void RaceTrack::moveBg(double speed) {
    setX(x() - speed);
    // Jumps right by two widths of 1280 and keeps the overshoot: from -1285 it goes to 1275, so no
    // gap opens between the two pieces.
    if (x() < -1280) setX(1280 + (x() + 1280));
}

void RaceHills::moveBg(double speed) {
    // Half the track's speed makes the hills look farther away. The wrap shifts them by 2580:
    // -1695 becomes 885.
    setX(x() - speed / 2);
    if (x() < -1690) setX(890 + (x() + 1690));
}

void RaceSky::moveBg(double speed) {
    setX(x() - speed / 2);
    if (x() < -1690) setX(890 + (x() + 1690));
}

// --- the race ------------------------------------------------------------------------------------

std::vector<std::string> JumpRace::contract() {
    return {"hit", "sky_1", "sky_2", "details_1", "details_2", "bg_1", "bg_2", "trackThings", "pony"};
}

JumpRace::JumpRace() {
    stop();
    // Each race wears the bars down a little; the race itself saves only when it is won or left.
    Data::STABLE_HEALTH = std::max(0, Data::STABLE_HEALTH - 1);
    Data::CLEAN_HEALTH = std::max(0, Data::CLEAN_HEALTH - 1);
    Data::HORSESHOE_HEALTH = std::max(0, Data::HORSESHOE_HEALTH - 1);

    // These are class statics, which outlive a race: without this the next one would begin with
    // the last one's speed, hearts, shield and game-over flag.
    speed = 0;
    pull = 0;
    maxSpeed = 10;
    hearts = 5;
    jumpUp = jumpDown = fall = false;
    jumpTicks = 0;
    jumpTicksMax = 20;
    ponyDown = false;
    shielded = false;
    shieldObstaclesLeft = 0;
    gpsOn = false;
    gameOver = gamePaused = false;
    obstacleEveryTicks = 200;
    pickupEveryTicks = 60;
    JumpRaceHud::flowerScore = 0;
    // Left set from an earlier race, it would put the finish on the track from the first tick and
    // hold back the obstacles.
    Session::showEndMc = false;

    trackThings = getChildByName("trackThings") ? getChildByName("trackThings")->ref() : stage::Ref<stage::Node>();
    if (auto* h = child<RacePony>("pony")) {
        pony = h->ref<RacePony>();
        h->setPos(kHorseX, kGround);
        h->setMouseEnabled(false);
        h->setMouseChildren(false);
    } else {
        pony = {};
        stage::logWarn("jump race: no pony on the track");
    }
    // One shield is made for the whole race; tick() puts it on the pony and takes it off again.
    if (stage::Library* lib = services().library) shield_ = lib->createAs<RaceShield>("RaceShield");
    showPose(1);
    on(stage::Ev::EnterFrame, this, &JumpRace::tick);
}

JumpRace::~JumpRace() = default;

void JumpRace::onAddedToStage() {
    current = ref<JumpRace>();
    listen(!gameOver && !jumpUp && !jumpDown && !ponyDown);
}

JumpRaceHud* JumpRace::hud() const { return JumpRaceHud::current.get(); }

double JumpRace::pointerX() const {
    stage::Stage* st = theStage(this);
    if (!st) return 0;
    // The screen is scaled, so the pointer is converted to the race's own coordinates before it is
    // compared with the pony's x.
    return globalToLocal(st->pointer()).x;
}

void JumpRace::listen(bool yes) {
    listening_ = yes;
    if (yes) on(stage::Ev::Down, this, &JumpRace::jump);
    else off(stage::Ev::Down, this, &JumpRace::jump);
}

void JumpRace::showPull(double want) {
    // Closes a fifth of the distance each tick: towards 1 it goes 0.2, 0.36, 0.488. The cut-off
    // below lets it reach exactly zero instead of creeping; from rest, a want under 0.05 therefore
    // stays at zero.
    pull += (want - pull) * 0.2;
    if (pull < 0.01) pull = 0;
    if (stage::Node* wind = getChildByName("windLines")) {
        RacePony* h = pony.get();
        wind->setAlpha(pull);
        if (h) wind->setPos(h->x() + 30, h->y() + 70);  // streaming off the tail
        wind->setScaleX(0.6 + 0.6 * pull);
    }
    if (JumpRaceHud* u = hud()) u->showSpeed();
}

// Pose 1 runs, 2 jumps and 3 is down after a crash. Each pose is a separate run_mc clip with its
// own pony inside, so the outfit has to be put on again after a change.
void JumpRace::showPose(int n) {
    if (RacePony* h = pony.get()) h->gotoAndStop(n);
    dressPose();
}

void JumpRace::dressPose() {
    RacePony* h = pony.get();
    if (!h) return;
    if (stage::Clip* p = h->pose(h->currentFrame())) dress(p->getChildByName("pony"), Data::DECO_ARRAY[kHorseRow], {1, 5});
}

// A paused pose plays on until its playhead is at frame 1 and waits there, so it does not freeze
// in mid-stride. While the race is not paused, a stopped pose with more than one frame is started
// again, so a pose cannot hold its last frame.
void JumpRace::holdPosesWhilePaused() {
    RacePony* h = pony.get();
    stage::Clip* p = h ? h->pose(h->currentFrame()) : nullptr;
    if (!p) return;
    if (gamePaused) {
        if (p->isPlaying() && p->currentFrame() == 1) p->stop();
    } else if (!p->isPlaying() && p->totalFrames() > 1) {
        p->play();
    }
}

std::vector<RaceObstacle*> JumpRace::obstacles() const { return childrenOf<RaceObstacle>(trackThings.get()); }

std::vector<RacePickup*> JumpRace::pickups() const { return childrenOf<RacePickup>(trackThings.get()); }

// kind is the frame the symbol stops on; for a pickup, meetPony() later reads it back from there.
// Returns null without a library, a track layer or the symbol. The track layer holds the new
// thing, so the returned pointer is good while it stays on the track.
template <class T>
T* JumpRace::place(const char* symbol, const char* prefix, int kind, double x, double y) {
    stage::Library* lib = services().library;
    stage::Node* layer = trackThings.get();
    auto t = lib ? lib->createAs<T>(symbol) : nullptr;
    if (!t || !layer) return nullptr;
    t->gotoAndStop(kind);
    t->setPos(x, y);
    // One counter for obstacles and pickups alike keeps the numbers from repeating.
    t->setName(prefix + std::to_string(++placed_));
    layer->addChild(t);
    return t.get();
}

RaceObstacle* JumpRace::placeObstacle(int kind, double x, double y) {
    RaceObstacle* o = place<RaceObstacle>("RaceObstacle", "obstacle_", kind, x, y);
    // The GPS measures the distance to this one, the latest placed.
    if (o) lastObstacle_ = o->ref<RaceObstacle>();
    return o;
}

RacePickup* JumpRace::placePickup(int kind, double x, double y) {
    return place<RacePickup>("RacePickup", "extra_", kind, x, y);
}

void JumpRace::tick() {
    if (JumpRaceHud* u = hud()) u->showSpeed();
    // Has to come before the pause check below, or the poses would not stop for a pause.
    holdPosesWhilePaused();
    if (gameOver || gamePaused) return;
    JumpRaceHud* u = hud();
    stage::Stage* st = theStage(this);

    // The GPS follows the last obstacle placed down to the line, then switches itself off.
    if (gpsOn) {
        if (u) u->showGps(true);
        RaceObstacle* o = lastObstacle_.get();
        // Until an obstacle is ahead of the line, gpsCounting_ stays false and the GPS waits; once
        // it has counted, the obstacle's passing or removal switches it off.
        if (o && o->parent() && o->x() > kGpsLine) {
            if (u) u->showGpsDistance(int(o->x() - kGpsLine));
            gpsCounting_ = true;
        } else if (gpsCounting_) {
            gpsOff();
        }
    }

    // shielded is the rule, shieldOn_ tells whether the picture is on the pony; comparing the two
    // attaches or removes it once per change. As the pony's child at 0, 0 it follows the jumps by
    // itself.
    if (shielded && !shieldOn_ && shield_ && pony.get()) {
        shield_->setPos(0, 0);
        shield_->setVisible(true);
        pony.get()->addChild(shield_);
        shieldOn_ = true;
    } else if (!shielded && shieldOn_) {
        if (shield_) {
            shield_->removeShield();
            shield_->setVisible(false);
        }
        shieldOn_ = false;
    }

    RacePony* h = pony.get();
    if (ponyDown) showPull(0);  // down after a crash: nothing to pull
    if (!ponyDown && h) {
        double px = pointerX();
        // The cap is worked out anew each tick. Below speed 10 it is 10; from there on the pointer
        // raises it by a hundredth of its x, so px = 500 gives 15. The speed follows in steps of
        // 0.1, which takes about 100 ticks from rest to 10.
        maxSpeed = 10;
        if (speed >= 10) maxSpeed += px / 100;
        for (const char* n : {"bg_1", "bg_2"})
            if (auto* t = child<RaceTrack>(n)) t->moveBg(speed);
        for (const char* n : {"details_1", "details_2"})
            if (auto* t = child<RaceHills>(n)) t->moveBg(speed);
        if (speed < maxSpeed) speed += 0.1;
        else if (speed > maxSpeed) speed -= 0.1;
        showPull(std::clamp(px / 1000.0, 0.0, 1.0));

        // The second test sees the result of the first: a step that overshoots the pointer is
        // taken back in the same tick, so the pony rests within a step of it instead of trembling.
        if (h->x() < px && h->x() < kRightmost) h->setX(h->x() + kStep);
        if (h->x() > px || h->x() > kRightmost) h->setX(h->x() - kStep);

        // A jump has three phases sharing jumpTicks: 20 ticks up, a hover counted in twos and so
        // 10 ticks long, and 20 ticks down. Landing restores the running pose and takes taps
        // again. Smaller y is higher.
        if (jumpUp) {
            h->setY(h->y() - kJumpStep);
            if (++jumpTicks >= jumpTicksMax) {
                jumpUp = false;
                stayUp_ = true;
                jumpTicks = 0;
            }
        } else if (stayUp_) {
            jumpTicks += 2;
            if (jumpTicks >= jumpTicksMax) {
                stayUp_ = false;
                jumpDown = fall = true;
                jumpTicks = 0;
                if (u) u->hideHint();
            }
        } else if (jumpDown) {
            h->setY(h->y() + kJumpStep);
            if (++jumpTicks >= jumpTicksMax) {
                jumpDown = fall = false;
                jumpTicks = 0;
                showPose(1);
                listen(true);
            }
        }

        if (h->y() < kTop) h->setY(kTop);
        if (h->y() > kGround) {
            h->setY(kGround);
            if (h->currentFrame() != 2) showPose(1);
        }
        // Outside a jump a pony above the ground sinks to it; min() stops it exactly there.
        if (!jumpUp && !jumpDown && !stayUp_ && h->y() < kGround) h->setY(std::min(kGround, h->y() + kJumpStep));

        // An obstacle needs both 200 counted ticks and, after the first, 1000 px of track since
        // the last one. Below an average speed of 5 the distance decides, above it the time. Once
        // the goal distance is reached no more are placed.
        if (obstacleTicks < obstacleEveryTicks) ++obstacleTicks;
        else obstacleDue = true;
        obstacleGap -= speed;
        if (obstacleGap <= 0) obstacleRoom = true;
        if (obstacleDue && obstacleRoom && !Session::showEndMc) addObstacle();

        if (pickupTicks < pickupEveryTicks) {
            ++pickupTicks;
        } else {
            pickupTicks = 0;
            addPickup();
        }

        // showEndMc stays set, so finishPlaced_ is what keeps this to one finish.
        if (Session::showEndMc && !finishPlaced_) addFinish();
    } else if (ponyDown && !timerStarted_) {
        // timerStarted_ blocks this branch until the pony is up again, so a crash costs one heart.
        // With the last heart gone, no restart is scheduled.
        if (!shielded && u) u->loseHeart();
        listen(false);
        if (hearts > 0 && st) {
            timerStarted_ = true;
            st->delay(this, kRestartSeconds, [this] { restartPony(); });
        }
    }
    dressPose();
    // A speed below 5 adds nothing, 10 adds 2 and 15 adds 3 per tick. loseHeart() above may have
    // just ended the race, hence the second look at gameOver.
    if (u && !gameOver) u->incScore(int(std::floor(speed / 5)));
}

void JumpRace::jump() {
    // A tap that lands while the race is held or the pony is down is not a jump.
    if (gamePaused || gameOver || ponyDown) return;
    // Taps stay off until the landing or restartPony() turns them on again, so there is no second
    // jump in the air.
    listen(false);
    if (!jumpUp && !jumpDown && !stayUp_) {
        jumpUp = true;
        jumpTicks = 0;
    }
    showPose(2);
    playEffect("JumpSound");
}

void JumpRace::crash() {
    if (RacePony* h = pony.get()) h->setY(kCrashY);
    speed = 0;
    showPose(3);
    // The jump phases end here too; otherwise the pony would go on with its old jump after getting
    // up. tick() later sees ponyDown, takes the heart and starts the restart timer.
    jumpUp = jumpDown = fall = false;
    stayUp_ = false;
    jumpTicks = 0;
    ponyDown = true;
    playEffect("WrongSound");
}

void JumpRace::restartPony() {
    timerStarted_ = false;
    if (gameOver) return;
    showPose(1);
    if (RacePony* h = pony.get()) {
        // Sets the pony down 330 px further on, to clear the obstacle it fell over; tick() then
        // walks it back towards the pointer.
        h->setX(h->x() + kRestartStepX);
        h->setY(kGround);
    }
    speed = kRestartSpeed;
    ponyDown = false;
    listen(true);
}

void JumpRace::addObstacle() {
    // The pickup sets the count to 2: the first new obstacle leaves 1 and the shield on, the
    // second takes the shield off just before it is placed. Without a shield the count rests at 0.
    if (shieldObstaclesLeft > 0 && --shieldObstaclesLeft == 0) {
        shielded = false;
        if (JumpRaceHud* u = hud()) u->hideHint();
    }
    obstacleTicks = 0;
    obstacleGap = 1000;
    obstacleDue = obstacleRoom = false;
    stage::Stage* st = theStage(this);
    placeObstacle(st ? st->random().between(1, 4) : 1, kObstacleX, kObstacleY);
}

void JumpRace::addPickup() {
    stage::Stage* st = theStage(this);
    if (!st) return;
    double x = kPickupX + st->random().between(1, 100);
    int kind = st->random().between(1, 18);
    // Any roll above 5 becomes a plain flower, which keeps the special kinds rare.
    if (kind > 5) kind = RacePickup::Flower;
    placePickup(kind, x, kPickupY);
}

void JumpRace::addFinish() {
    // The finish is a pickup like the others, so meeting it runs through takePickup() to win().
    finishPlaced_ = true;
    stage::Stage* st = theStage(this);
    placePickup(RacePickup::Finish, kPickupX + (st ? st->random().between(1, 600) : 300), kFinishY);
}

void JumpRace::takePickup(int kind) {
    JumpRaceHud* u = hud();
    switch (kind) {
        case RacePickup::BigFlower:
            if (u) u->addFlowers(4);
            break;
        case RacePickup::Gps:
            gpsOn = true;
            // Left set from an earlier GPS, the flag would switch the new one off before an
            // obstacle is ahead.
            gpsCounting_ = false;
            break;
        case RacePickup::Heart:
            // With five hearts nothing is gained, though the hint below still shows.
            if (hearts < 5 && u) u->gainHeart();
            break;
        case RacePickup::Flower:
            if (u) u->addFlowers(1);
            break;
        case RacePickup::Shield:
            shielded = true;
            shieldObstaclesLeft = 2;
            playEffect("PickUpSound");
            break;
        case RacePickup::Finish:
            win();
            // Returns without a hint: the win panel takes over.
            return;
        default:
            return;
    }
    if (u) u->showHint(kind);
}

void JumpRace::gpsOff() {
    gpsOn = false;
    gpsCounting_ = false;
    if (JumpRaceHud* u = hud()) {
        u->hideHint();
        u->showGpsDistance(-1);
        u->showGps(false);
    }
}

void JumpRace::win() {
    // Keeps the heart bonus in showWinPanel() from being paid twice.
    if (gameOver) return;
    speed = 0;
    RacePony* h = pony.get();
    // On its feet (the crash height would sink it into the track) for the lap of honour.
    if (h) h->setY(kGround);
    showPose(1);
    gameOver = true;
    listen(false);
    // obstacles() and pickups() return lists of their own, so taking things off the track does not
    // disturb these loops.
    for (auto* o : obstacles()) o->removeThis();
    for (auto* e : pickups()) e->removeThis();
    if (stage::Stage* st = theStage(this); st && h)
        st->tween(this, h, stage::Prop::X, kWinRunX, stage::Duration::seconds(kWinRunSeconds), stage::Ease::QuadOut);
    if (JumpRaceHud* u = hud()) u->showWinPanel();
    wellDone();
}

// Coins and bars changed in Data during the race are saved here, ahead of the change of screen.
void JumpRace::endRace() {
    gameOver = true;
    listen(false);
    Data::saveData();
    openScreen("LSRUN");
}

// Sets just the flag; the race's tick and those of the track things check it for themselves. After
// the end there is nothing left to hold.
void JumpRace::pause() {
    if (gameOver) return;
    gamePaused = true;
}

void JumpRace::resume() { gamePaused = false; }

// --- the overlay ---------------------------------------------------------------------------------

std::vector<std::string> JumpRaceHud::contract() {
    return {"scoreTxt",        "flowerTxt",         "coinsDisplay/money_text",     "coins_mc",
            "speedMc",         "speedMc/bar",       "gpsMc",                        "gpsMc/distanceTxt",
            "pickupHint",     "heart1",          "heart2",                     "heart3",
            "heart4",        "heart5",          "pauseButton",                  "pausePanel",
            "pausePanel/resume", "pausePanel/leaveButton", "winPanel",      "winPanel/scoreTxt",
            "winPanel/bonusScoreTxt", "winPanel/next", "losePanel", "losePanel/distanceTxt",
            "losePanel/next"};
}

JumpRaceHud::JumpRaceHud() {
    stop();
    score = 0;
    setText(getChildByName("scoreTxt"), "0m/" + std::to_string(JumpRace::goal(Session::currentLevel)) + "m");
    setText(getChildByName("flowerTxt"), "0");
    showCoins();
    showGps(false);
    showGpsDistance(-1);
    if (auto* p = getChildByName("pausePanel")) {
        p->setVisible(false);
        onTap(p->getChildByName("resume"), this, &JumpRaceHud::pressResume);
        onTap(p->getChildByName("leaveButton"), this, &JumpRaceHud::pressLeave);
    }
    if (auto* c = getChildByName("coins_mc")) c->setVisible(false);
    // Scale 0 keeps the hint out of sight until showHint() grows it.
    if (auto* hint = pickupHint()) hint->setScale(0);
    for (int n = 1; n <= 5; ++n)
        if (auto* h = heart(n)) h->setVisible(true);
    onTap(getChildByName("pauseButton"), this, &JumpRaceHud::pressPause);
    // The lose panel's next is not wired here: JumpRaceScreen does that.
    if (auto* p = getChildByName("winPanel")) onTap(p->getChildByName("next"), this, &JumpRaceHud::pressLeave);
    // The overlay's pictures let taps through to the race; only its buttons and panels take them.
    for (const char* n : {"scoreTxt", "flowerTxt", "coinsDisplay", "coins_mc", "speedMc", "gpsMc", "pickupHint"})
        if (auto* c = getChildByName(n)) {
            c->setMouseEnabled(false);
            c->setMouseChildren(false);
        }
    showSpeed();
}

JumpRaceHud::~JumpRaceHud() = default;

void JumpRaceHud::onAddedToStage() {
    current = ref<JumpRaceHud>();
    showCoins();
}

stage::Clip* JumpRaceHud::pickupHint() const { return asClip(getChildByName("pickupHint")); }
stage::Node* JumpRaceHud::gps() const { return getChildByName("gpsMc"); }
stage::TextField* JumpRaceHud::gpsTxt() const {
    stage::Node* g = gps();
    return g ? dynamic_cast<stage::TextField*>(g->getChildByName("distanceTxt")) : nullptr;
}
stage::Node* JumpRaceHud::heart(int n) const { return getChildByName("heart" + std::to_string(n)); }

void JumpRaceHud::showCoins() {
    if (auto* c = getChildByName("coinsDisplay")) setText(c->getChildByName("money_text"), std::to_string(Data::TOTAL_MONEY));
}

void JumpRaceHud::showSpeed() {
    stage::Node* meter = getChildByName("speedMc");
    if (stage::Node* glow = meter ? meter->getChildByName("glow") : nullptr) glow->setAlpha(JumpRace::pull);
    stage::Node* bar = meter ? meter->getChildByName("bar") : nullptr;
    // The mask slides from -68 at rest to 0 at speed 25, so speed 10 gives -40.8; min() holds it
    // at 0 beyond that.
    if (auto* mask = bar ? bar->getChildByName("speedMask") : nullptr)
        mask->setX(std::min(0.0, -68 + JumpRace::speed * 68 / 25));
}

void JumpRaceHud::incScore(int n) {
    int g = JumpRace::goal(Session::currentLevel);
    // The score is pinned at the goal: with a goal of 600, 599 + 2 shows as 600, and showEndMc is
    // set on that tick and on each later call.
    if (score < g) score += n;
    if (score >= g) {
        score = g;
        Session::showEndMc = true;
    }
    setText(getChildByName("scoreTxt"), std::to_string(score) + "m/" + std::to_string(g) + "m");
}

void JumpRaceHud::loseHeart() {
    if (JumpRace::hearts <= 0) return;
    // Hearts go out from heart1 upwards: with 5 left heart1 is hidden, with 4 heart2. The index
    // needs the count before the decrement; gainHeart() counts up first and so lights the same one
    // again.
    if (auto* h = heart(6 - JumpRace::hearts)) h->setVisible(false);
    --JumpRace::hearts;
    if (JumpRace::hearts == 0) showLosePanel();
}

void JumpRaceHud::gainHeart() {
    if (JumpRace::hearts >= 5) return;
    ++JumpRace::hearts;
    if (auto* h = heart(6 - JumpRace::hearts)) h->setVisible(true);
}

void JumpRaceHud::addFlowers(int n) {
    // Bell plays at the effects volume like every other effect, so the sound switch silences it.
    playEffect("Bell");
    int v = JumpRace::coinValue(Session::currentLevel);
    flowerScore += v;
    setText(getChildByName("flowerTxt"), std::to_string(flowerScore));
    // Widened before the multiplication, so the product cannot overflow an int.
    Data::TOTAL_MONEY = Data::addCount(Data::TOTAL_MONEY, static_cast<long long>(n) * v);
    showCoins();
}

// A negative distance clears the text, which is how gpsOff() blanks it.
void JumpRaceHud::showGpsDistance(int distance) {
    if (auto* t = gpsTxt()) t->setText(distance < 0 ? std::string() : std::to_string(distance));
}

void JumpRaceHud::showGps(bool shown) {
    if (auto* g = gps()) g->setVisible(shown);
}

void JumpRaceHud::showHint(int kind) {
    stage::Clip* hint = pickupHint();
    stage::Stage* st = theStage(this);
    if (!hint) return;
    // The hint's frames follow the pickup kinds. Without a stage there is no tween, so the scale
    // is set directly.
    hint->gotoAndStop(kind);
    if (st) st->tween(this, hint, stage::Prop::Scale, 1, stage::Duration::seconds(kHintSeconds), stage::Ease::BackOut);
    else hint->setScale(1);
}

void JumpRaceHud::hideHint() {
    stage::Clip* hint = pickupHint();
    stage::Stage* st = theStage(this);
    if (!hint) return;
    if (st) st->tween(this, hint, stage::Prop::Scale, 0, stage::Duration::seconds(kHintSeconds), stage::Ease::BackIn);
    else hint->setScale(0);
}

void JumpRaceHud::showWinPanel() {
    int hearts = JumpRace::hearts;
    // Five hearts left are worth 100 coins. The bonus is paid below even if there is no panel to
    // show it.
    bonusScore = hearts * 20;
    stage::Node* p = getChildByName("winPanel");
    if (p) {
        setText(p->getChildByName("scoreTxt"), std::to_string(flowerScore));
        setText(p->getChildByName("bonusScoreTxt"), trFormat("Bonus: {} x 20", {std::to_string(hearts)}));
    }
    Data::TOTAL_MONEY = Data::addCount(Data::TOTAL_MONEY, bonusScore);
    showCoins();
    playEffect("Bell");
    if (p)
        if (stage::Stage* st = theStage(this))
            st->tween(this, p, stage::Prop::Y, kWinY, stage::Duration::seconds(kPanelSeconds), stage::Ease::QuadOut);
    Data::playPanelSound();
}

void JumpRaceHud::showLosePanel() {
    // Comes before the panel check, so the race stops even without a panel to bring in.
    JumpRace::gameOver = true;
    stage::Node* p = getChildByName("losePanel");
    if (!p) return;
    setText(p->getChildByName("distanceTxt"), std::to_string(score) + "m");
    if (stage::Stage* st = theStage(this))
        st->tween(this, p, stage::Prop::Y, kLoseY, stage::Duration::seconds(kPanelSeconds), stage::Ease::QuadOut);
    Data::playPanelSound();
}

void JumpRaceHud::pressPause() {
    if (JumpRace::gameOver || JumpRace::gamePaused) return;
    if (auto* e = JumpRace::current.get()) e->pause();
    if (auto* p = getChildByName("pausePanel")) p->setVisible(true);
    Data::playPanelSound();
}

void JumpRaceHud::pressResume() {
    if (auto* p = getChildByName("pausePanel")) p->setVisible(false);
    if (auto* e = JumpRace::current.get()) e->resume();
    Data::playButtonSound();
}

// The pause panel's leave and the win panel's next: the race ends, saved, for the running map.
void JumpRaceHud::pressLeave() {
    Data::playButtonSound();
    // Without a current race the tap makes its sound and leads nowhere.
    if (auto* e = JumpRace::current.get()) e->endRace();
}

}  // namespace glimmer::race
