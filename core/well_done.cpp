/*
 * Plays the caller's clip, or the shell's, from frame 2, dresses the pony inside it and plays the
 * sound; the last clip and the running count live in function statics that the two getters read.
 */
#include "core/well_done.h"

#include "core/data.h"
#include "core/dressing.h"
#include "core/services.h"
#include "core/shell.h"

namespace glimmer {

namespace {
stage::Ref<stage::Clip>& last() {
    static stage::Ref<stage::Clip> c;
    return c;
}
int& played() {
    static int n = 0;
    return n;
}
}  // namespace

void wellDone(stage::Clip* ownCheer) {
    stage::Clip* cheer = ownCheer ? ownCheer : shell::wellDone();
    if (cheer) {
        cheer->gotoAndPlay(2);
        // The pony that cheers is the child's own, dressed as it was left.
        if (stage::Node* face = cheer->getChildByName("face"))
            if (stage::Node* pony = face->getChildByName("pony")) dress(pony, Data::DECO_ARRAY[kHorseRow]);
        last() = cheer->ref<stage::Clip>();
    }
    // Counted and heard even when there is no clip.
    ++played();
    playEffect("Cheer");
}

stage::Clip* lastWellDone() { return last().get(); }

int wellDonesPlayed() { return played(); }

}  // namespace glimmer
