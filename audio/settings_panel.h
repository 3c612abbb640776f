#pragma once
// The settings panel: music and effects sliders, display quality and the star rating. Volumes and
// quality are kept in their own store, "glimmerpetsettings".
#include <memory>

#include <string>
#include <vector>

#include "stage/clip.h"

namespace platform {
class Store;
}

namespace glimmer {

class Settings : public stage::Clip {
public:
    Settings();
    ~Settings() override;
    /// The nodes this class looks up: "a" (anywhere on its timeline), "a/b" (b inside a).
    static std::vector<std::string> contract();

    static constexpr double sliderLength = 260;

    void initSetings();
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

private:
    void drawStars();
    void drawQuality();
    void followKnob();
    stage::Node* knob(const char* slider) const;

    std::unique_ptr<platform::Store> store_;
    bool dragging_ = false;
    stage::Ref<stage::Node> dragKnob_;
    bool draggingMusic_ = false;
};

}  // namespace glimmer
