#pragma once
// A small scene built in code to exercise the window, the loop and the renderer.
#include <functional>

#include "stage/clip.h"
#include "stage/content.h"
#include "stage/stage.h"

namespace demo {

class Scene : public stage::Object {
public:
    /// animated: false leaves a still picture (for measuring what an idle screen costs).
    Scene(stage::Stage& s, bool animated);
    /// Called when Back is pressed.
    std::function<void()> onBack;
    /// Feeds a scripted scribble for headless runs (tick = ticks since the start).
    void scriptedInput(int tick);

private:
    void popBouncers();
    void slide();
    void recolourButton();
    void inkDown(stage::Event& e);
    void inkMove(stage::Event& e);

    stage::Stage& stage_;
    std::vector<stage::Ref<stage::Clip>> bouncers_;
    stage::Ref<stage::Clip> slider_;
    stage::Ref<stage::Shape> button_;
    stage::Ref<stage::Shape> ink_;
    int colourIndex_ = 0;
    bool inking_ = false;
};

}  // namespace demo
