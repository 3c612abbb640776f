#include "care/jigsaw_page.h"

#include "care/picture_puzzle.h"
#include "core/notices.h"
#include "core/services.h"
#include "core/well_done.h"
#include "stage/library.h"
#include "stage/stage.h"

namespace glimmer {

std::vector<std::string> JigsawPage::contract() { return {"puzzle", "done", "done/tap", "cheer_a", "cheer_b", "cheer_pony"}; }

JigsawPage::JigsawPage() {
    stop();
    if (auto* d = getChildByName("done")) {
        d->setVisible(false);
        // No pressed look: the picture takes taps right to the panel's edges, and a button that
        // shrinks under the finger would lose a tap near its edge.
        d->on(stage::Ev::Click, this, &JigsawPage::tapDone);
    }
    if (auto* p = puzzle()) begin(*p);
}

PicturePuzzle* JigsawPage::puzzle() const { return dynamic_cast<PicturePuzzle*>(getChildByName("puzzle")); }

void JigsawPage::begin(PicturePuzzle& p) {
    p.gameFrame = picture_;
    p.init();
    p.onNotice(notices::finished, this, &JigsawPage::finished);
}

void JigsawPage::finished() {
    auto* done = dynamic_cast<stage::Clip*>(getChildByName("done"));
    PicturePuzzle* p = puzzle();
    stage::Stage* st = stage();
    if (!done || !p) return nextPicture();
    showing_ = true;
    tapReady_ = false;
    done->gotoAndStop(picture_);
    // It grows out of the board it was put together on, to the middle of the panel.
    stage::Point from{done->x(), done->y()}, to = from;
    if (auto* full = p->getChildByName("full_puzzle")) from = globalToLocal(full->bounds().center());
    if (auto* panel = p->getChildByName("panel")) to = globalToLocal(panel->bounds().center());
    done->setPos(from.x, from.y);
    done->setScale(1);
    done->setVisible(true);
    // The panel empties behind it (once the puzzle has shown its whole picture, just after it
    // said it is finished): only the picture just made shows.
    auto empty = [ref = p->ref<PicturePuzzle>()] {
        if (auto* puzzle = ref.get())
            for (auto& c : puzzle->children())
                if (c->name() != "panel") c->setVisible(false);
    };
    if (st) st->delay(this, 0, empty);
    else empty();
    for (const char* c : {"cheer_a", "cheer_b"})
        if (auto* cheer = dynamic_cast<stage::Clip*>(getChildByName(c))) cheer->gotoAndPlay(2);
    wellDone(dynamic_cast<stage::Clip*>(getChildByName("cheer_pony")));
    if (!st) {
        done->setPos(to.x, to.y);
        done->setScale(kGrownScale);
        tapReady_ = true;
        return;
    }
    auto d = stage::Duration::seconds(kGrowSeconds);
    st->tween(this, done, stage::Prop::X, to.x, d, stage::Ease::BackOut);
    st->tween(this, done, stage::Prop::Y, to.y, d, stage::Ease::BackOut);
    st->tween(this, done, stage::Prop::Scale, kGrownScale, d, stage::Ease::BackOut).onComplete([this] { tapReady_ = true; });
}

void JigsawPage::tapDone() {
    if (!showing_ || !tapReady_) return;
    showing_ = tapReady_ = false;
    if (auto* done = getChildByName("done")) done->setVisible(false);
    nextPicture();
}

void JigsawPage::nextPicture() {
    PicturePuzzle* old = puzzle();
    stage::Library* lib = services().library;
    auto fresh = lib ? lib->createAs<PicturePuzzle>("PicturePuzzle") : nullptr;
    if (!old || !fresh) return;
    int pictures = fresh->totalFrames();
    picture_ = picture_ % pictures + 1;
    fresh->setName("puzzle");
    fresh->setPos(old->x(), old->y());
    fresh->setScale(old->scaleX());
    int at = childIndex(old);
    removeChild(old);
    addChildAt(fresh, at);
    begin(*fresh);
    playEffect("PanelSound");
}

}  // namespace glimmer
