#pragma once
// The jigsaw page of the minigames menu: the vet's picture puzzle played for its own sake, one
// picture after another. A finished picture shows whole for a moment, then the next one comes.
#include <string>
#include <vector>

#include "stage/clip.h"

namespace glimmer {

class MinigamePuzzle;

class JigsawPage : public stage::Clip {
public:
    static constexpr double kNextSeconds = 2.5;

    JigsawPage();
    static std::vector<std::string> contract();

    MinigamePuzzle* puzzle() const;
    int picture() const { return picture_; }

private:
    void begin(MinigamePuzzle& p);
    void finished();
    void nextPicture();

    int picture_ = 1;
};

}  // namespace glimmer
