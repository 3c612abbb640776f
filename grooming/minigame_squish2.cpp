/*
 * Runs a game in which bugs fly out in waves, wander about and are pressed until none are left.
 * init() starts a per-tick update that releases the waves, and spawnOne() adds each bug to the
 * panel. A bug flies out, lands, and only then moves and takes presses; once squished it fades and
 * sends gotSquished. The panel removes it and counts it, and sends finished when the count reaches
 * the total worked out in init().
 */
#include "grooming/minigame_squish2.h"

#include <string>

#include "core/notices.h"
#include "core/services.h"
#include "stage/library.h"
#include "stage/stage.h"

namespace glimmer {

namespace {
// Frames 1 to 20 and 21 to 40 are the two walking loops, 41 to 48 the squished look. The
// constructor's frame scripts and spawnOne() rely on the same layout.
constexpr int kSquishedFrame = 41;
constexpr double kSpawnGap = 0.2;   // seconds between the bugs of one wave
constexpr double kFadeSeconds = 2;

// A node that is not yet on a stage, such as a bug under construction, gets the shared one. The
// result can be null.
stage::Stage* stageOf(stage::Node& n) { return n.stage() ? n.stage() : services().stage; }
}  // namespace

// --- one bug -------------------------------------------------------------------------------------

SquishObj2::SquishObj2() {
    // The walking loops play on from their own first frame; the squished look ends and rests.
    addFrameScript(20, [this] { gotoAndPlay(1); });
    addFrameScript(40, [this] { gotoAndPlay(21); });
    addFrameScript(48, [this] { stop(); });
    // Kept in tenths: 8 becomes a final scale of 0.8 in onAddedToStage(). The bug starts at scale
    // 0 and grows as it flies out.
    if (auto* st = stageOf(*this)) scaleAmount = st->random().between(6, 10);
    setScale(0);
    setMouseChildren(false);
}

void SquishObj2::onAddedToStage() {
    stage::Stage* st = stage();
    // entered_ lets the flight start only once, even if the bug is added to a stage again.
    if (entered_ || !st) return;
    entered_ = true;
    stage::Random& r = st->random();
    // The distance is drawn first and the sign after it, so a bug lands at least 100 from the
    // centre on both axes.
    double tx = r.between(100, 200);
    double ty = r.between(100, 200);
    if (r.between(1, 2) == 1) tx = -tx;
    if (r.between(1, 2) == 1) ty = -ty;
    auto d = stage::Duration::seconds(r.between(1, 3) / 2.0);
    st->tween(this, this, stage::Prop::X, tx, d);
    st->tween(this, this, stage::Prop::Y, ty, d);
    // All three tweens share one duration, and only this one reports its end, so landed() is
    // called once.
    st->tween(this, this, stage::Prop::Scale, scaleAmount / 10.0, d).onComplete([this] { landed(); });
}

void SquishObj2::landed() {
    if (squished_) return;
    // Small bugs are as easy to hit as big ones: the hit square stays a hand's breadth on screen.
    if (auto* hit = getChildByName("hit"); hit && scaleX() > 0) {
        stage::Rect r = hit->bounds(hit);
        stage::Point mid{hit->x() + r.w / 2, hit->y() + r.h / 2};  // round the middle of the bug
        // Undoes the bug's own scale. At scale 0.8, k is 1.25: a square 40 wide becomes 50 inside
        // the bug, which is 40 outside it, and its x moves 5 to the left to keep the middle in
        // place. The check for a scale above 0 prevents a division by zero.
        double k = 1 / scaleX();
        hit->setScale(k);
        hit->setPos(mid.x - r.w * k / 2, mid.y - r.h * k / 2);
    }
    moving_ = true;
    on(stage::Ev::EnterFrame, this, &SquishObj2::moveObj);
    on(stage::Ev::Down, this, &SquishObj2::squish);
}

void SquishObj2::moveObj() {
    // Draws new speeds after every 60 moves; the directions are left as they are.
    if (velCounter == 60) {
        stage::Random& r = stageOf(*this)->random();
        xVel = r.between(2, 5);
        yVel = r.between(2, 5);
        velCounter = 0;
    }
    ++velCounter;
    // The direction is set, not flipped, so a bug still beyond the edge on the next tick keeps
    // heading inward instead of turning back and forth.
    if (x() < -kBoxX) xDir = 1;
    if (x() > kBoxX) xDir = -1;
    if (y() < -kBoxY) yDir = 1;
    if (y() > kBoxY) yDir = -1;
    setPos(x() + xVel * xDir, y() + yVel * yDir);
}

void SquishObj2::squish() {
    if (!moving_ || squished_) return;
    squished_ = true;
    moving_ = false;
    off(stage::Ev::EnterFrame, this, &SquishObj2::moveObj);
    off(stage::Ev::Down, this, &SquishObj2::squish);
    setMouseEnabled(false);  // presses go through to the bugs under a fading one
    gotoAndPlay(kSquishedFrame);
    playEffect("SquishSound");
    if (auto* st = stage())
        st->tween(this, this, stage::Prop::Alpha, 0, stage::Duration::seconds(kFadeSeconds)).onComplete([this] { fadeDone(); });
}

// Sent after the fade, not at the press, so the game ends only when the last bug has faded out.
void SquishObj2::fadeDone() { notify(notices::gotSquished); }

// --- the panel -----------------------------------------------------------------------------------

MinigameSquish2::MinigameSquish2() { stop(); }

void MinigameSquish2::init() {
    // Starting at the full interval makes the first update release a wave at once. Waves are
    // numbered from 1, so entry 0 of the array is neither spawned nor added to the total.
    waveCounter = kWaveEvery;
    currentWave = 1;
    totalObjects = 0;
    squishedObjects = 0;
    spawned_ = 0;
    for (std::size_t w = 1; w < waveNumbersArray.size(); ++w) totalObjects += waveNumbersArray[w];
    updating_ = true;
    on(stage::Ev::EnterFrame, this, &MinigameSquish2::update);
}

void MinigameSquish2::update() {
    if (waveCounter == kWaveEvery) {
        waveCounter = 0;
        spawnWave(waveNumbersArray[std::size_t(currentWave)]);
        ++currentWave;
    }
    ++waveCounter;
    // currentWave has already moved on, so with four entries the update detaches in the same tick
    // that releases wave 3.
    if (currentWave == int(waveNumbersArray.size())) {
        updating_ = false;
        off(stage::Ev::EnterFrame, this, &MinigameSquish2::update);
    }
}

void MinigameSquish2::spawnWave(int count) {
    stage::Stage* st = stageOf(*this);
    for (int i = 1; i <= count; ++i) {
        // Counting from 1 delays even the first bug: a wave of three appears after 0.2, 0.4 and
        // 0.6 s.
        if (st) st->delay(this, i * kSpawnGap, [this] { spawnOne(); });
        else spawnOne();
    }
}

void MinigameSquish2::spawnOne() {
    stage::Library* lib = services().library;
    auto bug = lib ? lib->createAs<SquishObj2>("SquishObj2") : nullptr;
    if (!bug) {
        // Without its bug the game could never finish: count it as squished at once.
        countOne();
        return;
    }
    // Named so the driver and the tests can find each one.
    bug->setName("bug_" + std::to_string(++spawned_));
    bug->onNotice(notices::gotSquished, this, &MinigameSquish2::gotSquished);
    stage::Stage* st = stageOf(*this);
    int facing = st ? st->random().between(1, 2) : 1;
    // Position, walking loop and listener are set before addChild(), because the flight starts
    // from wherever the bug stands when it reaches the stage.
    bug->setPos(0, 0);
    if (facing == 2) bug->gotoAndPlay(21);
    addChild(bug);
}

void MinigameSquish2::gotSquished(stage::Event& e) {
    if (e.target && e.target->parent() == this) removeChild(e.target);
    countOne();
}

void MinigameSquish2::countOne() {
    ++squishedObjects;
    // The count rises by one at a time, so it equals the total once and finished is sent once per
    // game.
    if (squishedObjects == totalObjects) notify(notices::finished);
}

// Includes squished bugs that are still fading, since they stay children until gotSquished()
// removes them. The pointers do not keep the bugs alive.
std::vector<SquishObj2*> MinigameSquish2::creatures() const {
    std::vector<SquishObj2*> out;
    for (auto& c : children())
        if (auto* b = dynamic_cast<SquishObj2*>(c.get())) out.push_back(b);
    return out;
}

}  // namespace glimmer
