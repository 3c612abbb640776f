/*
 * Deals rounds of a shape-matching game and judges the taps on its choice cards. A deal draws the
 * shapes, picks the target among them and sets each card's frame to its shape number, so card and
 * answer share one value. A right tap locks the cards and schedules the next deal, which unlocks
 * them; a wrong tap leaves the round as it was.
 */
#include "minigames/shadow_pairs.h"

#include <algorithm>
#include <utility>

#include "core/effects.h"
#include "core/names.h"
#include "core/services.h"
#include "core/well_done.h"
#include "stage/stage.h"

namespace glimmer {

namespace {
constexpr double kShake = 0.08;
}

std::vector<std::string> ShadowPairs::contract() {
    std::vector<std::string> c{"target", "cheer_burst", "cheer_pony"};
    for (int k = 1; k <= kChoices; ++k) c.push_back("choice_" + std::to_string(k));
    return c;
}

ShadowPairs::ShadowPairs() {
    stop();
    for (int k = 1; k <= kChoices; ++k)
        if (auto* c = card("choice_" + std::to_string(k))) {
            c->setButtonMode(true);
            c->on(stage::Ev::Click, this, &ShadowPairs::tapChoice);
        }
    newRound();
}

stage::Clip* ShadowPairs::card(const std::string& name) const { return dynamic_cast<stage::Clip*>(getChildByName(name)); }

void ShadowPairs::newRound() {
    // The constructor deals too, when this clip may have no stage yet, so the shared one supplies
    // the random numbers. With neither, the shapes stay in order and the first is the target.
    stage::Stage* st = stage() ? stage() : services().stage;
    // A new set: after a round won, only shapes that were not in it (there are just as many).
    std::vector<int> shapes;
    for (int i = 1; i <= kShapes; ++i)
        if (found_ == 0 || std::find(choices_.begin(), choices_.end(), i) == choices_.end()) shapes.push_back(i);
    if (st)
        for (int i = int(shapes.size()) - 1; i > 0; --i) std::swap(shapes[i], shapes[st->random().between(0, i)]);
    // Reads kChoices shapes unchecked, so kShapes must be at least twice kChoices: after 2, 5, 6
    // just 1, 3, 4 remain.
    std::copy_n(shapes.begin(), kChoices, choices_.begin());
    target_ = choices_[st ? st->random().between(0, kChoices - 1) : 0];
    if (auto* t = card("target")) t->gotoAndStop(target_);
    for (int k = 1; k <= kChoices; ++k)
        if (auto* c = card("choice_" + std::to_string(k))) {
            c->gotoAndStop(choices_[k - 1]);
            // The card tapped right last round is still grown to 1.15.
            c->setScale(1);
            c->setRotation(0);
        }
    waiting_ = false;
}

void ShadowPairs::tapChoice(stage::Event& e) {
    if (!e.current || waiting_) return;
    int k = nameNumber(e.current->name(), 1);
    // choice() indexes with k - 1 and has no range check of its own.
    if (k < 1 || k > kChoices) return;
    stage::Stage* st = stage();
    stage::Node* c = e.current;
    if (choice(k) == target_) {
        ++found_;
        ++cheers_;
        // Further taps during the 1.2 seconds before the next deal would count the same round
        // again.
        waiting_ = true;
        playEffect("Sparkle");
        if (auto* burst = card("cheer_burst")) {
            burst->setPos(c->x(), c->y());
            burst->gotoAndPlay(2);
        }
        wellDone(card("cheer_pony"));
        if (st) {
            st->tween(this, c, stage::Prop::Scale, 1.15, stage::Duration::seconds(0.25), stage::Ease::BackOut);
            st->delay(this, kNextSeconds, [this] { newRound(); });
        }
        return;
    }
    playEffect("WrongSound");
    if (!st) return;
    // A little "no" shake (none in calm mode).
    if (!shakesAllowed()) return;
    // Swings 0 to 8, to -8, then back to 0 degrees in 0.08 + 0.16 + 0.08 = 0.32 seconds; the
    // middle step covers twice the angle in twice the time. Each later step checks that card and
    // stage still exist.
    st->tween(this, c, stage::Prop::Rotation, 8, stage::Duration::seconds(kShake), stage::Ease::QuadOut)
        .onComplete([this, ref = c->ref()] {
            if (auto* n = ref.get(); n && stage())
                stage()->tween(this, n, stage::Prop::Rotation, -8, stage::Duration::seconds(kShake * 2), stage::Ease::QuadInOut)
                    .onComplete([this, ref] {
                        if (auto* m = ref.get(); m && stage())
                            stage()->tween(this, m, stage::Prop::Rotation, 0, stage::Duration::seconds(kShake), stage::Ease::QuadOut);
                    });
        });
}

}  // namespace glimmer
