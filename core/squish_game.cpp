/*
 * Runs the game from a timed spawner to a single finished notice. init() resets the counters and
 * hooks update() to the frames; update() releases the waves, and spawnOne() makes and places each
 * bug, which then enters, wanders, is squished and fades by itself. Its gotSquished notice leads
 * back to the game, which removes and counts it. The total is fixed at the start, so every spawn,
 * even a failed one, has to reach countOne() once or the game never finishes.
 */
#include "core/squish_game.h"

#include <numeric>

#include "core/notices.h"
#include "core/screen.h"
#include "core/services.h"
#include "stage/library.h"
#include "stage/stage.h"

namespace glimmer {

namespace {
constexpr double kSide = 580;    // where a bug coming from the sides waits, out of sight
constexpr double kInside = 380;  // where it glides to

// A bug is set up before it joins the display tree, when it has no stage of its own yet; the
// shared one then supplies the random numbers.
stage::Stage* stageOf(stage::Node& n) { return n.stage() ? n.stage() : services().stage; }
}  // namespace

// --- one bug -------------------------------------------------------------------------------------

SquishBug::SquishBug() { setMouseChildren(false); }

// Must run before the bug is added, since onAddedToStage() reads the entry and size set here. With
// walkFrames 6, the loops are frames 1-6 and 7-12, and the squished look starts at 13.
void SquishBug::setUp(const SquishSettings& s) {
    entry_ = s.entry;
    steadyHit_ = s.steadyHit;
    const int walk = s.walkFrames;
    squishedFrame_ = 2 * walk + 1;
    // The walking loops play on from their own first frame; the squished look ends and rests.
    addFrameScript(walk, [this] { gotoAndPlay(1); });
    addFrameScript(2 * walk, [this, walk] { gotoAndPlay(walk + 1); });
    if (totalFrames() > squishedFrame_) addFrameScript(totalFrames(), [this] { stop(); });
    if (auto* st = stageOf(*this)) size = st->random().between(s.sizeMin, s.sizeMax);
    if (entry_ == SquishSettings::Entry::FromTheSides) setScale(size / 10.0);
    else setScale(0);
}

void SquishBug::onAddedToStage() {
    stage::Stage* st = stage();
    // The entry runs once, even if the bug is added to a stage again.
    if (entered_ || !st) return;
    entered_ = true;
    if (entry_ == SquishSettings::Entry::FromTheSides) {
        double to = x() < 0 ? -kInside : kInside;
        st->tween(this, this, stage::Prop::X, to, stage::Duration::seconds(1)).onComplete([this] { arrived(); });
        return;
    }
    stage::Random& r = st->random();
    double tx = r.between(100, 200);
    double ty = r.between(100, 200);
    if (r.between(1, 2) == 1) tx = -tx;
    if (r.between(1, 2) == 1) ty = -ty;
    auto d = stage::Duration::seconds(r.between(1, 3) / 2.0);
    st->tween(this, this, stage::Prop::X, tx, d);
    st->tween(this, this, stage::Prop::Y, ty, d);
    // All three tweens share one duration, so the end of this one marks the end of the whole hop.
    st->tween(this, this, stage::Prop::Scale, size / 10.0, d).onComplete([this] { arrived(); });
}

void SquishBug::arrived() {
    if (squished_) return;
    // Small bugs are as easy to hit as big ones: the hit square keeps its size on screen.
    if (auto* hit = steadyHit_ ? getChildByName("hit") : nullptr; hit && scaleX() > 0) {
        stage::Rect r = hit->bounds(hit);
        stage::Point mid{hit->x() + r.w / 2, hit->y() + r.h / 2};  // round the middle of the bug
        // Undoes the bug's own scale. At scale 0.5, k is 2: a 40 px square at x -20 moves to -40
        // and becomes 80 wide, which shows as 40 on screen round the same middle.
        double k = 1 / scaleX();
        hit->setScale(k);
        hit->setPos(mid.x - r.w * k / 2, mid.y - r.h * k / 2);
    }
    moving_ = true;
    on(stage::Ev::EnterFrame, this, &SquishBug::moveObj);
    on(stage::Ev::Down, this, &SquishBug::squish);
}

void SquishBug::moveObj() {
    // The counter starts at 60, so the first tick already draws speeds.
    if (speedCounter == 60) {
        stage::Random& r = stageOf(*this)->random();
        xSpeed = r.between(2, 5);
        ySpeed = r.between(2, 5);
        speedCounter = 0;
    }
    ++speedCounter;
    // Direction is set by side, not flipped, so a bug still outside after drawing a slower speed
    // keeps heading back. From 388 at speed 5 it reaches 393, then turns to 388.
    if (x() < -kBoxX) xDirection = 1;
    if (x() > kBoxX) xDirection = -1;
    if (y() < -kBoxY) yDirection = 1;
    if (y() > kBoxY) yDirection = -1;
    setPos(x() + xSpeed * xDirection, y() + ySpeed * yDirection);
}

void SquishBug::squish() {
    if (!moving_ || squished_) return;
    squished_ = true;
    moving_ = false;
    off(stage::Ev::EnterFrame, this, &SquishBug::moveObj);
    off(stage::Ev::Down, this, &SquishBug::squish);
    setMouseEnabled(false);  // presses go through to the bugs under a fading one
    if (totalFrames() > squishedFrame_) gotoAndPlay(squishedFrame_);
    else gotoAndStop(squishedFrame_);
    playEffect("SquishSound");
    if (auto* st = stage())
        st->tween(this, this, stage::Prop::Alpha, 0, stage::Duration::seconds(kFadeSeconds)).onComplete([this] { fadeDone(); });
}

void SquishBug::fadeDone() { notify(notices::gotSquished); }

// --- the panel -----------------------------------------------------------------------------------

SquishGame::SquishGame(SquishSettings settings) : s_(std::move(settings)) { stop(); }

void SquishGame::init() {
    // Starting full makes the first update() release a wave at once; the waves fall on ticks 1,
    // 91, 181, 271 and 361.
    waveCounter = kWaveEvery;
    currentWave = 1;
    total = std::accumulate(kWaveSizes.begin(), kWaveSizes.end(), 0);
    squished = 0;
    spawned = 0;
    updating_ = true;
    on(stage::Ev::EnterFrame, this, &SquishGame::update);
}

void SquishGame::update() {
    if (waveCounter == kWaveEvery) {
        waveCounter = 0;
        spawnWave(kWaveSizes[std::size_t(currentWave - 1)]);
        ++currentWave;
    }
    ++waveCounter;
    if (currentWave > int(kWaveSizes.size())) {
        updating_ = false;
        off(stage::Ev::EnterFrame, this, &SquishGame::update);
    }
}

void SquishGame::spawnWave(int count) {
    stage::Stage* st = stageOf(*this);
    for (int i = 1; i <= count; ++i) {
        // Counting from 1 makes the first bug wait too: with a gap of 0.5, three bugs come at 0.5,
        // 1 and 1.5 s.
        if (st && s_.bugGap > 0) st->delay(this, i * s_.bugGap, [this] { spawnOne(); });
        else spawnOne();
    }
}

void SquishGame::spawnOne() {
    stage::Library* lib = services().library;
    auto bug = lib ? lib->createAs<SquishBug>(s_.bugSymbol) : nullptr;
    if (!bug) {
        // Without its bug the game could never finish: count it as squished at once.
        countOne();
        return;
    }
    bug->setUp(s_);
    bug->setName("bug_" + std::to_string(++spawned));  // for the driver and the tests
    bug->onNotice(notices::gotSquished, this, &SquishGame::gotSquished);
    stage::Stage* st = stageOf(*this);
    stage::Random* r = st ? &st->random() : nullptr;
    int facing = r ? r->between(1, 2) : 1;
    if (s_.entry == SquishSettings::Entry::FromTheSides) {
        int side = r ? r->between(1, 2) : 1;
        bug->setX(side == 1 ? -kSide : kSide);
        bug->setY(((r ? r->between(1, 3) : 2) - 2) * 150.0);
    } else {
        bug->setPos(0, 0);
    }
    if (facing == 2) bug->gotoAndPlay(s_.walkFrames + 1);
    // Added last, because joining the stage starts the entry, which picks its direction from the x
    // set above.
    addChild(bug);
}

void SquishGame::gotSquished(stage::Event& e) {
    if (e.target && e.target->parent() == this) removeChild(e.target);
    countOne();
}

void SquishGame::countOne() {
    ++squished;
    // Equality sends the notice once, at the 20th bug (2+3+4+5+6).
    if (squished == total) notify(notices::finished);
}

std::vector<SquishBug*> SquishGame::creatures() const { return childrenOf<SquishBug>(this); }

}  // namespace glimmer
