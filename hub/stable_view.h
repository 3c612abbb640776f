#pragma once
// The stable view ("view"), the hub: the horse in its stable as the player decorated and dressed
// it, as dirty as the stable's cleanliness says, under the status display. Every opening rebuilds
// the picture from the game state; the screen keeps nothing of its own. The pony shows what it
// needs (core/pony_needs.h).
#include <string>
#include <vector>

#include "core/screen.h"

namespace glimmer {

class StableView : public Screen {
public:
    StableView();
    /// The nodes this class looks up: "a" (anywhere on its timeline), "a/b" (b inside a).
    static std::vector<std::string> contract();

    /// The play button: on to the activity map.
    void goLSS();
    void initInterface();
    void frameBuilt() override;

    /// Taps that answer with a look and a sound and change nothing of the game: everything in the
    /// stable a child is likely to touch answers.
    void patPony();
    void wiggleStatus(stage::Event& e);
    void swingLantern(stage::Event& e);
    void bounceWindow(stage::Event& e);
    void ruffleHay(stage::Event& e);
    void swingDoor(stage::Event& e);
    void swingHorseshoe(stage::Event& e);
    void trembleCobweb(stage::Event& e);
    void shakePlant(stage::Event& e);   // the cactus on the sill or the pot on the floor
    void puffStraw(stage::Event& e);    // the floor: a puff of dust and straw where it was tapped
    void knockWall(stage::Event& e);    // the wall: a knock, its ring where it was tapped

    /// Seconds a freshly washed pony glitters in its stable.
    static constexpr double kShineSeconds = 10;

private:
    stage::Node* dirt() const;
    /// Plays a clip of the screen's own at a stage point.
    void playAt(const char* clip, stage::Point at);
    void showShine();
};

}  // namespace glimmer
