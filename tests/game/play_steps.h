#pragma once
// Steps that play a game through to its end as a child would, for the tests that need one won.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "care/catch_game.h"
#include "care/picture_puzzle.h"
#include "root/game.h"
#include "stage/stage.h"

namespace play {

inline void ticks(glimmer::Game& g, int n) {
    for (int i = 0; i < n && !g.exitRequested(); ++i) g.tick();
}

/// Drops good things into the bucket one at a time, each caught before the next falls, until the
/// catching game is won. `box` is the bucket's catching area.
inline void catchUntilWon(glimmer::Game& g, glimmer::CatchGame* c, stage::Node* bucket, stage::Rect box) {
    using glimmer::CatchGame;
    for (int k = 0; k < CatchGame::kNeeded && !c->won(); ++k) {
        c->spawn();
        glimmer::FallingThing* t = nullptr;
        for (auto* f : c->things())
            if (f->y() == CatchGame::kSpawnY) t = f;
        ASSERT_NE(t, nullptr);
        t->good = true;
        t->gotoAndStop(1);
        t->setX(bucket->x());
        t->setY(t->y() + box.y - 40 - t->look()->bounds().bottom());
        stage::Ref<stage::Node> ref = t->ref();
        for (int i = 0; i < 30 && ref; ++i) ticks(g, 1);
    }
}

}  // namespace play
