/*
 * Sends bugs onto the panel in waves and counts them out again. waveClock spawns a wave every 90
 * frames, and each SquishObj then runs by itself: it glides in, wanders, and after a tap fades and
 * sends a notice. The panel answers that notice by removing the bug and raising squished, and the
 * game is finished when squished equals total. init sets total to 2 + 3 + 4 + 5 + 6 = 20 before
 * the first wave and must be called once, because each call adds another 20.
 */
#include "care/minigame_squish.h"

#include <numeric>

#include "core/notices.h"
#include "core/services.h"
#include "stage/library.h"
#include "stage/stage.h"

namespace glimmer {

namespace {
constexpr double kSide = 580;      // where a bug waits, out of sight
constexpr double kInside = 380;    // where it glides to
constexpr double kBoxX = 390, kBoxY = 200;
constexpr int kSquashedFrame = 13;

// A bug under construction is not on a stage yet, hence the fallback. One of the two stages must
// exist, which the SquishObj constructor checks before calling.
stage::Random& random(stage::Node& n) {
    stage::Stage* st = n.stage() ? n.stage() : services().stage;
    return st->random();
}
}  // namespace

// --- one bug -------------------------------------------------------------------------------------

SquishObj::SquishObj() {
    // Walking loops: the frame after each loop's last is its first again.
    addFrameScript(6, [this] { gotoAndPlay(1); });
    addFrameScript(12, [this] { gotoAndPlay(7); });
    // Dividing by 10.0 gives scales from 0.4 to 0.6; an integer division would give 0.
    if (services().stage || stage()) setScale(random(*this).between(4, 6) / 10.0);
    setMouseChildren(false);
    on(stage::Ev::Down, this, &SquishObj::squish);
}

void SquishObj::onAddedToStage() {
    // A node can join the tree more than once; entered_ keeps the glide from starting again.
    if (entered_ || !stage()) return;
    entered_ = true;
    // The sign of x tells the side, so spawn has to set the position before addChild.
    double to = x() < 0 ? -kInside : kInside;
    stage()->tween(this, this, stage::Prop::X, to, stage::Duration::seconds(1)).onComplete([this] { glideDone(); });
}

void SquishObj::glideDone() {
    if (squished_) return;
    ready_ = true;
    on(stage::Ev::EnterFrame, this, &SquishObj::moveObj);
}

void SquishObj::moveObj() {
    // speedCounter starts at 60, so the first tick already picks speeds in place of the initial
    // zeros.
    if (speedCounter == 60) {
        xSpeed = random(*this).between(2, 5);
        ySpeed = random(*this).between(2, 5);
        speedCounter = 0;
    }
    ++speedCounter;
    // The direction is set by the side crossed, not flipped, so a bug still outside on the next
    // tick keeps heading inward: from x = 392 at speed 3 it moves to 389.
    if (x() < -kBoxX) xDirection = 1;
    if (x() > kBoxX) xDirection = -1;
    if (y() < -kBoxY) yDirection = 1;
    if (y() > kBoxY) yDirection = -1;
    setPos(x() + xSpeed * xDirection, y() + ySpeed * yDirection);
}

void SquishObj::squish() {
    if (!canBeSquished()) return;
    squished_ = true;
    off(stage::Ev::EnterFrame, this, &SquishObj::moveObj);
    off(stage::Ev::Down, this, &SquishObj::squish);
    setMouseEnabled(false);  // taps go through to the bugs under a fading one
    gotoAndStop(kSquashedFrame);
    playEffect("SquishSound");
    if (stage()) stage()->tween(this, this, stage::Prop::Alpha, 0, stage::Duration::seconds(2)).onComplete([this] { fadeDone(); });
}

void SquishObj::fadeDone() { notify(notices::gotSquished); }

// --- the panel -----------------------------------------------------------------------------------

MinigameSquish::MinigameSquish() { stop(); }

void MinigameSquish::init() {
    total += std::accumulate(kWaveSizes.begin(), kWaveSizes.end(), 0);
    on(stage::Ev::EnterFrame, this, &MinigameSquish::waveClock);
}

void MinigameSquish::waveClock() {
    // waveCounter starts at kWaveEvery, so the first wave comes on the first frame after init.
    if (waveCounter == kWaveEvery) {
        waveCounter = 0;
        for (int i = 0; i < kWaveSizes[std::size_t(currentWave - 1)]; ++i) spawn();
        ++currentWave;
    }
    ++waveCounter;
    // After the fifth wave currentWave is 6, and the clock must stop before that is used as an
    // index.
    if (currentWave > int(kWaveSizes.size())) off(stage::Ev::EnterFrame, this, &MinigameSquish::waveClock);
}

void MinigameSquish::spawn() {
    stage::Library* lib = services().library;
    auto bug = lib ? lib->createAs<SquishObj>("SquishObj") : nullptr;
    if (!bug) {
        // Without its bug the game could never finish: count it as squashed at once.
        ++squished;
        if (squished == total) notify(notices::finished);
        return;
    }
    bug->setName("bug_" + std::to_string(++spawned));  // for the driver and the tests
    bug->onNotice(notices::gotSquished, this, &MinigameSquish::gotSquished);
    stage::Random& r = random(*this);
    int facing = r.between(1, 2);
    int side = r.between(1, 2);
    bug->setX(side == 1 ? -kSide : kSide);
    // Gives three rows, at y = -150, 0 and 150.
    bug->setY((r.between(1, 3) - 2) * 150.0);
    if (facing == 2) bug->gotoAndPlay(7);
    addChild(bug);
}

void MinigameSquish::gotSquished(stage::Event& e) {
    if (e.target && e.target->parent() == this) removeChild(e.target);
    ++squished;
    if (squished == total) notify(notices::finished);
}

std::vector<SquishObj*> MinigameSquish::creatures() const {
    std::vector<SquishObj*> out;
    for (auto& c : children())
        if (auto* b = dynamic_cast<SquishObj*>(c.get())) out.push_back(b);
    return out;
}

}  // namespace glimmer
