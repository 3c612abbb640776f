#pragma once
// The jigsaw page of the minigames menu: the vet's picture puzzle played for its own sake, one
// picture after another. A finished picture grows from its board to the middle of the panel in a
// frame, with rays turning behind it, stars bursting and the pony popping up, and stays there
// until the child taps it (or anywhere on the panel); then the next picture comes.
#include <string>
#include <vector>

#include "stage/clip.h"

namespace glimmer {

class PicturePuzzle;

class JigsawPage : public stage::Clip {
public:
    /// How long the finished picture takes to grow, and how big it grows.
    static constexpr double kGrowSeconds = 0.7, kGrownScale = 1.4;

    JigsawPage();
    static std::vector<std::string> contract();

    PicturePuzzle* puzzle() const;
    int picture() const { return picture_; }
    /// True while the finished picture shows (from the last piece until the tap).
    bool showingDone() const { return showing_; }
    void tapDone();

private:
    void begin(PicturePuzzle& p);
    void finished();
    void nextPicture();

    int picture_ = 1;
    bool showing_ = false, tapReady_ = false;
};

}  // namespace glimmer
