#pragma once
// The puzzle of the vet's x-ray page: frame k of the panel is picture k, cut into pieces
// piece_1..piece_N (N differs per picture, at most 18). A held piece is placed the moment its
// middle enters the box of the zone with its own number; elsewhere it stays where it is let go
// and can be picked up again. The last piece placed says "finished".
//
// A piece let go off the panel (under the status display, off the stage) is brought back inside
// the panel's edge, so every piece can always be picked up again and the picture finished.
#include <string>
#include <vector>

#include "stage/clip.h"
#include "stage/geom.h"

namespace glimmer {

class MinigamePuzzle : public stage::Clip {
public:
    static constexpr int kMaxPieces = 18;

    MinigamePuzzle();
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

private:
    stage::Node* numbered(const char* prefix, int n) const;
    bool started_ = false;
};

}  // namespace glimmer
