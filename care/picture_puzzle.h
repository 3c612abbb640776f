#pragma once
// The puzzle of the vet's x-ray page: frame k of the panel is picture k, cut into pieces
// piece_1..piece_N (N differs per picture, at most 18). A held piece is placed the moment its
// middle enters the box of the zone with its own number; elsewhere it stays where it is let go
// and can be picked up again. The last piece placed says "finished".
//
// Pieces that look alike (named together by a node alike_a_b_... on the picture's frame) fit any
// of their places still empty: the place shows its own picture, so a puzzle that looks complete
// is complete.
//
// A piece let go off the panel (under the status display, off the stage) is brought back inside
// the panel's edge, so every piece can always be picked up again and the picture finished.
#include <string>
#include <vector>

#include "stage/clip.h"
#include "stage/geom.h"

namespace glimmer {

class PicturePuzzle : public stage::Clip {
public:
    static constexpr int kMaxPieces = 18;

    PicturePuzzle();
    static std::vector<std::string> contract();

    /// Starts the picture numbered gameFrame (1 to 3).
    void init();
    void grabPiece(stage::Event& e);
    void releasePiece();
    void placingTest();

    int gameFrame = 1;
    int totalPieces = 0;
    int piecesSolved = 0;
    stage::Ref<stage::Node> heldPiece;
    int heldNumber = 0;

    /// Where a piece let go at this point of the panel is kept (the panel's space).
    stage::Point keptInside(stage::Point p) const;
    /// The places piece n fits (its own first, then those of the pieces that look like it).
    std::vector<int> placesFor(int n) const;
    bool placeFilled(int zone) const { return zone >= 0 && zone < int(filled_.size()) && filled_[std::size_t(zone)]; }

private:
    stage::Node* numbered(const char* prefix, int n) const;
    void readAlike();
    bool started_ = false;
    std::vector<std::vector<int>> alike_;  // groups of pieces that look alike
    std::vector<bool> filled_;             // by zone number: a piece is in that place
};

}  // namespace glimmer
