#pragma once
// The stable view ("view"), the hub: the horse in its stable as the player decorated and dressed
// it, as dirty as the stable's cleanliness says, under the status display. Every opening rebuilds
// the picture from the game state; the screen keeps nothing of its own.
#include <string>
#include <vector>

#include "core/screen.h"

namespace glimmer {

class ViewScreen : public Screen {
public:
    ViewScreen();
    /// The nodes this class looks up: "a" (anywhere on its timeline), "a/b" (b inside a).
    static std::vector<std::string> contract();

    /// The play button: on to the activity map.
    void goLSS();
    void initInterface();
    void frameBuilt() override;

    /// Taps that answer with a look and a sound and change nothing of the game.
    void patPony();
    void wiggleStatus(stage::Event& e);
    void swingLantern(stage::Event& e);
    void bounceWindow(stage::Event& e);
    void ruffleHay(stage::Event& e);

    /// Seconds a freshly washed pony glitters in its stable.
    static constexpr double kShineSeconds = 10;

private:
    stage::Node* dirt() const;
    void showShine();
};

}  // namespace glimmer
