/*
 * Runs an endless tap-to-fly game inside one stage clip. flap() sets the pony's upward speed;
 * step(), called each frame, then moves the pony, tests it against the gates and glides the gates
 * left, counting stars and recycling gates that leave. Positions live in the stage nodes
 * themselves, so ponyY(), gateX() and gapY() read them back from there, while speed, pace and
 * counters are members. restart() goes back to the waiting state, in which step() does nothing
 * until the next flap().
 */
#include "minigames/flappy_flight.h"

#include <algorithm>
#include <cmath>

#include "core/data.h"
#include "core/dressing.h"
#include "core/effects.h"
#include "core/services.h"
#include "core/well_done.h"
#include "stage/content.h"
#include "stage/stage.h"

namespace glimmer {

namespace {
constexpr int kWings = 2;  // a flight needs wings: a pony without any borrows the first pair
}

std::vector<std::string> FlappyFlight::contract() {
    std::vector<std::string> c{"sky", "pony", "pony/horse", "stars", "star", "hint", "cheer", "cheer_count"};
    for (int k = 1; k <= kGates; ++k) c.push_back("gate_" + std::to_string(k));
    return c;
}

FlappyFlight::FlappyFlight() {
    stop();
    if (auto* pony = getChildByName("pony"))
        if (auto* horse = pony->getChildByName("horse")) {
            dress(horse, Data::DECO_ARRAY[kHorseRow]);
            // The test must follow dress(): frame 1 afterwards means a pony without wings, and the
            // extra wing part has to go to the same frame.
            if (auto* wings = dynamic_cast<stage::Clip*>(horse->getChildByName("holder_10")); wings && wings->currentFrame() == 1) {
                wings->gotoAndStop(kWings);
                if (auto* extra = dynamic_cast<stage::Clip*>(horse->getChildByName("extra_10_1"))) extra->gotoAndStop(kWings);
            }
        }
    if (auto* sky = getChildByName("sky")) sky->on(stage::Ev::Down, this, &FlappyFlight::flap);
    on(stage::Ev::EnterFrame, this, &FlappyFlight::step);
    restart();
}

double FlappyFlight::ponyY() const {
    auto* p = getChildByName("pony");
    return p ? p->y() : kStartY;
}

double FlappyFlight::gateX(int k) const {
    auto* g = getChildByName("gate_" + std::to_string(k));
    return g ? g->x() : 0;
}

double FlappyFlight::gapY(int k) const {
    auto* g = getChildByName("gate_" + std::to_string(k));
    return g ? g->y() : 0;
}

void FlappyFlight::placeGate(int k, double x) {
    auto* g = getChildByName("gate_" + std::to_string(k));
    if (!g) return;
    stage::Stage* st = stage() ? stage() : services().stage;
    double r = st ? st->random().next() : 0.5;
    // The whole gap stays 20 px inside the sky's top and the grass: with these constants its
    // middle falls between 395 and 560, or at 477.5 when there is no stage to draw from.
    double lo = kTop + kGap / 2 + 20, hi = kGround - kGap / 2 - 20;
    g->setPos(x, lo + r * (hi - lo));
    // A reused gate must be able to score again.
    passed_[k - 1] = false;
}

void FlappyFlight::restart() {
    flying_ = false;
    vy_ = 0;
    stars_ = 0;
    bump_ = 0;
    pace_ = 1;
    if (auto* p = getChildByName("pony")) {
        p->setPos(kPonyX, kStartY);
        p->setRotation(0);
    }
    for (int k = 1; k <= kGates; ++k) placeGate(k, kFirstGateX + (k - 1) * kGateSpacing);
    if (auto* h = getChildByName("hint")) h->setVisible(true);
    showStars();
}

void FlappyFlight::showStars() {
    if (auto* t = dynamic_cast<stage::TextField*>(getChildByName("stars"))) t->setText(std::to_string(stars_));
}

double FlappyFlight::liftAt(double y) {
    double f = std::clamp((y - kTop) / (kGround - kTop), 0.0, 1.0);
    // Linear from 8.2 at the grass towards a negative value at the top, so the minimum of 2.0
    // takes over above about y = 400. At the start height of 470 a tap lifts by about 3.2.
    return std::max(kMinLift, kLiftHigh + (kLiftLow - kLiftHigh) * f);
}

void FlappyFlight::flap() {
    if (!flying_) {
        flying_ = true;
        if (auto* h = getChildByName("hint")) h->setVisible(false);
    }
    // Set, not added: quick taps do not pile up speed.
    vy_ = -liftAt(ponyY());
    playEffect("JumpSound");
}

bool FlappyFlight::hits() const {
    double y = ponyY();
    for (int k = 1; k <= kGates; ++k) {
        if (std::abs(gateX(k) - kPonyX) >= kHalfWidth + kRadius) continue;
        double gap = gapY(k);
        if (y - kRadius < gap - kGap / 2 || y + kRadius > gap + kGap / 2) return true;
    }
    return false;
}

void FlappyFlight::cheer() {
    ++cheers_;
    auto* pony = getChildByName("pony");
    auto* c = dynamic_cast<stage::Clip*>(getChildByName("cheer"));
    if (c && pony) c->setPos(pony->x(), pony->y());
    wellDone(c);
    if (auto* c = dynamic_cast<stage::Clip*>(getChildByName("cheer_count"))) c->gotoAndPlay(2);
    if (auto* star = getChildByName("star")) swing(star, stage::Prop::Scale, {1.5, 0.9, 1.2, 1.0}, 0.12);
}

void FlappyFlight::step() {
    auto* p = getChildByName("pony");
    if (!flying_ || !p) return;
    vy_ = std::min(vy_ + kGravity, kMaxFall);
    double y = p->y() + vy_;
    // Soft edges: the sky holds the pony, the grass gives it a little hop.
    if (y - kRadius < kTop) {
        y = kTop + kRadius;
        vy_ = std::max(vy_, 0.0);
    }
    if (y + kRadius > kGround) {
        y = kGround - kRadius;
        vy_ = -kGrassHop;
    }
    p->setY(y);

    // A bump: the clouds slow down while the pony is nudged into the gap, and it wobbles.
    for (int k = 1; k <= kGates; ++k) {
        if (std::abs(gateX(k) - kPonyX) >= kHalfWidth + kRadius) continue;
        // The pony's middle may be 144 px either side of the gap's: half the gap, 190, less its
        // radius of 46.
        double lo = gapY(k) - kGap / 2 + kRadius, hi = gapY(k) + kGap / 2 - kRadius;
        if (y >= lo && y <= hi) continue;
        // bump_ is refilled on each tick of contact, so one long touch counts and sounds once; the
        // next bump counts after bump_ has run down to 0.
        if (!bump_) {
            ++bumps_;
            playEffect("Impact");
        }
        bump_ = kBumpTicks;
        y += (std::clamp(y, lo, hi) - y) * kNudge;
        vy_ = 0;
        p->setY(y);
    }
    if (bump_ > 0) {
        --bump_;
        pace_ = kBumpSpeed;
        p->setRotation(14 * std::sin(bump_ * 0.9) * bump_ / kBumpTicks);
    } else {
        // From 0.25 the clouds regain full speed in 15 ticks.
        pace_ = std::min(1.0, pace_ + 0.05);
        p->setRotation(std::clamp(vy_ * 2.0, -15.0, 15.0));
    }

    for (int k = 1; k <= kGates; ++k) {
        auto* g = getChildByName("gate_" + std::to_string(k));
        if (!g) continue;
        g->setX(g->x() - kSpeed * pace_);
        // Counts once the gate's right edge is behind the pony, at x below 198; passed_ stops
        // later ticks from counting it again.
        if (!passed_[k - 1] && g->x() + kHalfWidth < kPonyX - kRadius) {
            passed_[k - 1] = true;
            ++stars_;
            showStars();
            playEffect("Sparkle");
            if (stars_ % kCheerEvery == 0) cheer();
        }
        // Gone past the left edge: it comes round again behind the last one.
        if (g->x() < -kHalfWidth - 20) {
            // The furthest gate sets the new place: with it at 682, this one returns at 1062 with
            // a freshly drawn gap.
            double last = 0;
            for (int j = 1; j <= kGates; ++j) last = std::max(last, gateX(j));
            placeGate(k, last + kGateSpacing);
        }
    }
}

}  // namespace glimmer
