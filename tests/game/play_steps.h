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

/// A point where a tap reaches this node itself (pieces lie over each other).
inline std::optional<stage::Point> grabPoint(stage::Stage& s, stage::Node* n) {
    stage::Rect b = n->bounds();
    for (double y = b.y + 4; y < b.bottom(); y += 6)
        for (double x = b.x + 4; x < b.right(); x += 6)
            if (s.hitTest({x, y}) == n) return stage::Point{x, y};
    return std::nullopt;
}

/// Carries every piece of a picture puzzle to its place, one after the other, as a child would.
inline void carryEveryPiece(glimmer::Game& g, glimmer::PicturePuzzle* p) {
    for (int i = 1; i <= p->totalPieces; ++i) {
        stage::Node* piece = p->getChildByName("piece_" + std::to_string(i));
        auto at = grabPoint(g.stage(), piece);
        ASSERT_TRUE(at) << i;
        stage::Point mid = piece->localToGlobal({0, 0});
        stage::Point to = p->getChildByName("zone_" + std::to_string(i))->bounds().center();
        g.stage().pointerDown(at->x, at->y);
        ticks(g, 1);
        g.stage().pointerMove(to.x + at->x - mid.x, to.y + at->y - mid.y);
        ticks(g, 2);
        g.stage().pointerUp(to.x + at->x - mid.x, to.y + at->y - mid.y);
        ticks(g, 1);
    }
}

}  // namespace play
