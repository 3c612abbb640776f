/*
 * Plays one jigsaw picture: init picks the frame and arms its pieces, a press on a piece starts a
 * drag, and placingTest runs each tick until the piece enters a fitting zone or is let go. The
 * owner sets gameFrame before calling init and waits for the finished notice. heldPiece ties the
 * steps together: it is set by a grab and cleared by either a placing or a release, and the tick
 * listener comes and goes with it.
 */
#include "care/picture_puzzle.h"

#include <algorithm>

#include "core/names.h"
#include "core/notices.h"
#include "core/services.h"
#include "stage/stage.h"

namespace glimmer {

namespace {
constexpr double kKeepInside = 60;  // a let-go piece's middle stays this far inside the panel's edge
}  // namespace

std::vector<std::string> PicturePuzzle::contract() {
    // Every picture has at least its first six pieces; the rest vary by frame.
    std::vector<std::string> nodes{"panel", "full_puzzle"};
    for (int i = 1; i <= 6; ++i)
        for (const char* p : {"piece_", "zone_", "complete_"}) nodes.push_back(p + std::to_string(i));
    return nodes;
}

PicturePuzzle::PicturePuzzle() { stop(); }

stage::Node* PicturePuzzle::numbered(const char* prefix, int n) const {
    return getChildByName(prefix + std::to_string(n));
}

void PicturePuzzle::init() {
    if (started_) return;  // one game per panel
    started_ = true;
    // The frame is chosen before anything is looked up, because the pieces differ by frame. A
    // gameFrame of 0 gives frame 1, one past the end gives the last; the inner max keeps the
    // clamp's bounds in order.
    gotoAndStop(std::clamp(gameFrame, 1, std::max(1, totalFrames())));
    if (auto* full = getChildByName("full_puzzle")) full->setVisible(false);
    totalPieces = 0;
    for (auto& c : children()) {
        const std::string& n = c->name();
        if (nameField(n, 0) == "piece") ++totalPieces;
    }
    // One entry more than there are pieces, so a place number indexes it directly and entry 0 goes
    // unused. The numbers are taken to run from 1 to totalPieces without gaps.
    filled_.assign(std::size_t(totalPieces) + 1, false);
    readAlike();
    for (int i = 1; i <= totalPieces; ++i) {
        if (auto* p = numbered("piece_", i)) p->on(stage::Ev::Down, this, &PicturePuzzle::grabPiece);
        if (auto* done = numbered("complete_", i)) done->setVisible(false);
        if (auto* z = numbered("zone_", i)) {
            z->setAlpha(0);
            z->setMouseEnabled(false);
        }
    }
    // Listens on the root so that a release outside the piece or panel still lets go. A panel not
    // yet on a stage uses the shared one.
    if (auto* st = stage() ? stage() : services().stage) st->root().on(stage::Ev::Up, this, &PicturePuzzle::releasePiece);
}

void PicturePuzzle::grabPiece(stage::Event& e) {
    stage::Node* piece = e.current;
    if (!piece || heldPiece) return;
    heldPiece = piece->ref();
    heldNumber = nameNumber(piece->name(), 1);
    // The piece in the hand is drawn over the others.
    setChildIndex(piece, numChildren() - 1);
    piece->startDrag(false);
    on(stage::Ev::EnterFrame, this, &PicturePuzzle::placingTest);
}

void PicturePuzzle::releasePiece() {
    stage::Node* piece = heldPiece.get();
    // The root reports releases with nothing in the hand too, including the one after a piece was
    // placed in mid-drag.
    if (!piece) return;
    piece->stopDrag();
    off(stage::Ev::EnterFrame, this, &PicturePuzzle::placingTest);
    heldPiece.reset();
    stage::Point p = keptInside({piece->x(), piece->y()});
    piece->setPos(p.x, p.y);
}

// Reads groups of interchangeable pieces from node names: alike_2_5 lets pieces 2 and 5 fill each
// other's zones. Needs totalPieces, as larger numbers are dropped, and a group left with one piece
// is not kept.
void PicturePuzzle::readAlike() {
    alike_.clear();
    for (auto& c : children()) {
        const std::string& n = c->name();
        if (nameField(n, 0) != "alike") continue;
        std::vector<int> group;
        for (int k = 1;; ++k) {
            int piece = nameNumber(n, k);
            if (piece < 1) break;
            if (piece <= totalPieces) group.push_back(piece);
        }
        if (group.size() > 1) alike_.push_back(std::move(group));
    }
}

// The piece's own number comes first, so its own zone wins where zones overlap: with the group 2,
// 5, piece 5 tries 5, then 2.
std::vector<int> PicturePuzzle::placesFor(int n) const {
    std::vector<int> places{n};
    for (const auto& group : alike_)
        if (std::find(group.begin(), group.end(), n) != group.end())
            for (int other : group)
                if (other != n) places.push_back(other);
    return places;
}

stage::Point PicturePuzzle::keptInside(stage::Point p) const {
    stage::Rect r{-460, -255, 920, 510};
    if (auto* panel = getChildByName("panel")) r = panel->bounds(this);
    double x0 = r.x + kKeepInside, x1 = r.right() - kKeepInside;
    double y0 = r.y + kKeepInside, y1 = r.bottom() - kKeepInside;
    // The part of the panel under the status display cannot be reached either.
    y0 = std::max(y0, globalToLocal({0, 175 + kKeepInside}).y);
    // With the fallback rectangle x is held to -400..400. On a panel too small for the margins the
    // upper bound is raised to the lower one, since clamp needs them in order.
    return {std::clamp(p.x, x0, std::max(x0, x1)), std::clamp(p.y, y0, std::max(y0, y1))};
}

void PicturePuzzle::placingTest() {
    stage::Node* piece = heldPiece.get();
    if (!piece) return;
    int place = 0;
    for (int z : placesFor(heldNumber)) {
        stage::Node* zone = numbered("zone_", z);
        if (!placeFilled(z) && zone && zone->bounds().contains(piece->localToGlobal({0, 0}))) {
            place = z;
            break;
        }
    }
    if (!place) return;
    // Marks the zone's number, not the piece's: piece 5 placed in zone 2 shows complete_2 and
    // leaves zone 5 open for piece 2.
    if (place < int(filled_.size())) filled_[std::size_t(place)] = true;
    piece->off(stage::Ev::Down, this, &PicturePuzzle::grabPiece);
    piece->setMouseEnabled(false);
    piece->setVisible(false);
    if (auto* done = numbered("complete_", place)) done->setVisible(true);
    ++piecesSolved;
    piece->stopDrag();
    heldPiece.reset();
    off(stage::Ev::EnterFrame, this, &PicturePuzzle::placingTest);
    playEffect("Sparkle");
    if (piecesSolved == totalPieces) {
        // Listeners hear this before the full picture is shown, so one that wants to hide it has
        // to wait, as JigsawPage does with its zero delay.
        notify(notices::finished);
        if (auto* full = getChildByName("full_puzzle")) full->setVisible(true);
        playEffect("Tada");
    }
}

}  // namespace glimmer
