/*
 * Keeps one puzzle clip on the page and replaces it after each finished picture. begin starts a
 * puzzle and listens for its finished notice; that notice leads, after a delay, to nextPicture,
 * which calls begin on a new clip.
 */
#include "care/jigsaw_page.h"

#include "care/minigame_puzzle.h"
#include "core/notices.h"
#include "core/services.h"
#include "stage/library.h"
#include "stage/stage.h"

namespace glimmer {

std::vector<std::string> JigsawPage::contract() { return {"puzzle"}; }

JigsawPage::JigsawPage() {
    stop();
    if (auto* p = puzzle()) begin(*p);
}

MinigamePuzzle* JigsawPage::puzzle() const { return dynamic_cast<MinigamePuzzle*>(getChildByName("puzzle")); }

void JigsawPage::begin(MinigamePuzzle& p) {
    // init reads gameFrame, so it must be set first.
    p.gameFrame = picture_;
    p.init();
    p.onNotice(notices::finished, this, &JigsawPage::finished);
}

void JigsawPage::finished() {
    if (stage::Stage* st = stage()) st->delay(this, kNextSeconds, [this] { nextPicture(); });
}

void JigsawPage::nextPicture() {
    MinigamePuzzle* old = puzzle();
    stage::Library* lib = services().library;
    auto fresh = lib ? lib->createAs<MinigamePuzzle>("MinigamePuzzle") : nullptr;
    if (!old || !fresh) return;
    int pictures = fresh->totalFrames();
    // Steps up and wraps to 1: with 3 pictures, 3 % 3 + 1 is 1.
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
