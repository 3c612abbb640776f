#pragma once
// Small screens and panels of the shell: the intro, the title, the exit panel and the
// placeholder of screens that are not built yet.
#include <string>
#include <vector>

#include "core/screen.h"
#include "stage/clip.h"

namespace glimmer {

/// Outer frame 1: advances the outer timeline when it reaches its own frame 170, or at once
/// when it is tapped anywhere.
class Intro : public Screen {
public:
    Intro();
    void goTitle();
};

/// Outer frame 2: loops its animation; play_button leaves through the house ad ("ad"), whose
/// next frame runs the routing rule.
class TitleScreen : public Screen {
public:
    TitleScreen();
    /// The nodes this class looks up: "a" (anywhere on its timeline), "a/b" (b inside a).
    static std::vector<std::string> contract();
    void playPressed();
    /// With more than one child's place: a child taps their own pony (place_N) to play.
    void ponyChosen(stage::Event& e);

private:
    void showPlaces();
};

/// The exit confirmation (exitPanel): Yes saves and ends the program, No hides the panel.
class ExitPanel : public stage::Clip {
public:
    ExitPanel();
    /// The nodes this class looks up: "a" (anywhere on its timeline), "a/b" (b inside a).
    static std::vector<std::string> contract();
    void pressYes();
    void pressNo();
};

/// A friendly "coming soon" card with a back button, for screens still being made.
class PlaceholderScreen : public Screen {
public:
    PlaceholderScreen();
    void frameBuilt() override;
    /// The nodes this class looks up: "a" (anywhere on its timeline), "a/b" (b inside a).
    static std::vector<std::string> contract();
    void goBack();
};

}  // namespace glimmer
