#include "minigames/memory_match.h"

#include <algorithm>
#include <utility>

#include "core/effects.h"
#include "core/names.h"
#include "core/services.h"
#include "core/well_done.h"
#include "stage/stage.h"

namespace glimmer {

namespace {
constexpr double kHalfTurn = 0.12;
}

std::vector<std::string> MemoryMatch::contract() {
    std::vector<std::string> c{"cheer"};
    for (int n = 1; n <= kCards; ++n) c.push_back("card_" + std::to_string(n));
    return c;
}

MemoryMatch::MemoryMatch() {
    stop();
    for (int n = 1; n <= kCards; ++n)
        if (auto* c = card(n)) {
            c->setButtonMode(true);
            c->on(stage::Ev::Click, this, &MemoryMatch::tapCard);
        }
    deal();
}

stage::Clip* MemoryMatch::card(int n) const { return dynamic_cast<stage::Clip*>(getChildByName("card_" + std::to_string(n))); }

void MemoryMatch::deal() {
    stage::Stage* st = stage() ? stage() : services().stage;
    auto shuffle = [st](std::vector<int>& v) {
        if (st)
            for (int n = int(v.size()) - 1; n > 0; --n) std::swap(v[n], v[st->random().between(0, n)]);
    };
    // Six pictures: every one not on the table last time (four of them), then some of the old.
    std::vector<int> fresh, old;
    for (int p = 1; p <= kPictures; ++p)
        (std::find(set_.begin(), set_.end(), p) == set_.end() ? fresh : old).push_back(p);
    shuffle(fresh);
    shuffle(old);
    fresh.insert(fresh.end(), old.begin(), old.end());
    set_.assign(fresh.begin(), fresh.begin() + kCards / 2);
    for (int n = 0; n < kCards; ++n) faces_[n] = set_[n / 2];
    shuffle(faces_);
    for (int n = 1; n <= kCards; ++n) {
        up_[n - 1] = false;
        if (auto* c = card(n)) {
            c->gotoAndStop(1);
            c->setScaleX(1);
        }
    }
    first_ = second_ = found_ = 0;
    waiting_ = false;
}

void MemoryMatch::turn(int n, bool faceUp) {
    // Marked before the animation, so tapCard() refuses a second tap on a card that is still
    // turning up.
    up_[n - 1] = faceUp;
    stage::Clip* c = card(n);
    stage::Stage* st = stage();
    // Frame 1 is the back, so picture 6 sits on frame 7.
    int frame = faceUp ? face(n) + 1 : 1;
    if (!c) return;
    if (!st) {
        c->gotoAndStop(frame);
        return;
    }
    // A card turns over: it narrows to nothing, shows its other side and widens again.
    st->tween(this, c, stage::Prop::ScaleX, 0, stage::Duration::seconds(kHalfTurn), stage::Ease::QuadIn)
        .onComplete([this, n, frame] {
            stage::Clip* cc = card(n);
            if (!cc || !stage()) return;
            cc->gotoAndStop(frame);
            stage()->tween(this, cc, stage::Prop::ScaleX, 1, stage::Duration::seconds(kHalfTurn), stage::Ease::QuadOut);
        });
}

void MemoryMatch::tapCard(stage::Event& e) {
    if (!e.current) return;
    int n = nameNumber(e.current->name(), 1);
    if (n < 1 || n > kCards) return;
    if (waiting_ || isUp(n)) {
        // Not now (two cards are being looked at, or the cheer plays) or already up: the card
        // still answers the finger, with a little squeeze, and stays as it is.
        if (stage::Clip* c = card(n)) swing(c, stage::Prop::ScaleY, {0.9, 1.05, 1}, kSqueezeStep);
        return;
    }
    turn(n, true);
    playEffect("ButtonSound");
    if (!first_) {
        first_ = n;
        return;
    }
    second_ = n;
    stage::Stage* st = stage();
    if (face(first_) == face(second_)) {
        ++found_;
        first_ = second_ = 0;
        playEffect("Sparkle");
        if (found_ * 2 == kCards) {
            ++cheers_;
            wellDone(dynamic_cast<stage::Clip*>(getChildByName("cheer")));
            waiting_ = true;
            if (st) st->delay(this, kDealAgainSeconds, [this] { deal(); });
        }
        return;
    }
    // A look at both, then they turn back.
    waiting_ = true;
    if (st) st->delay(this, kLookSeconds, [this] { turnBack(); });
}

void MemoryMatch::turnBack() {
    if (first_) turn(first_, false);
    if (second_) turn(second_, false);
    first_ = second_ = 0;
    waiting_ = false;
}

}  // namespace glimmer
