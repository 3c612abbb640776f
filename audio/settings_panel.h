#pragma once
// The settings panel, the family's (it opens behind the grown-up's gate): music and effects
// sliders, display quality, the star rating, quiet mode and starting a new game. Volumes, quality
// and quiet mode are the family's settings of the game state (Data::saveSettings keeps them).
#include <string>
#include <vector>

#include "stage/clip.h"

namespace glimmer {

class SettingsPanel : public stage::Clip {
public:
    SettingsPanel();
    ~SettingsPanel() override;
    /// The nodes this class looks up: "a" (anywhere on its timeline), "a/b" (b inside a).
    static std::vector<std::string> contract();

    static constexpr double sliderLength = 260;

    void loadFamilySettings();
    void setSounds();
    void setQuality(stage::Event& e);
    void setStars(stage::Event& e);
    /// The back button: closes the panel.
    void close();
    /// The exit button: the exit confirmation replaces the panel.
    void openExit();
    void startMusicDrag();
    void startEffectsDrag();
    void stopDragging();
    bool dragging() const { return dragging_; }

    // The family's part: quiet mode (Data::quietMode) and starting over after
    // a second question (`reset_panel`).
    void toggleQuiet();
    /// Calm mode (`calmMode` in the store), beside quiet mode.
    void toggleCalm();
    /// The play time before bedtime: each tap the next choice (off, 15, 30, 45, 60 minutes).
    void stepPlaytime();
    /// The card of the children's places (core/places_panel.h).
    void openPlaces();
    void askStartOver();
    void keepGame();
    void startOver();

private:
    void drawStars();
    void drawQuality();
    void drawQuiet();
    void drawCalm();
    void drawPlaytime();
    void wireFamilyButtons();
    void followKnob();
    /// Knobs and toggles as the volumes are.
    void showVolumes();
    stage::Node* knob(const char* slider) const;

    bool dragging_ = false;
    stage::Ref<stage::Node> dragKnob_;
    bool draggingMusic_ = false;
};

}  // namespace glimmer
