#pragma once
// The running maps ("LSRUN"): six map cards on a strip the finger slides. A card's play button
// shows its price button; the price button pays the map's diamonds and starts the runner on it.
// Short of diamonds, hint_mc offers ten diamonds for a video. A press that became a drag (more
// than 8 pointer moves) starts nothing and hides every price button.
#include <memory>
#include <string>
#include <vector>

#include "core/drag_scroller.h"
#include "core/screen.h"

namespace glimmer {

class RunningMaps : public Screen {
public:
    static constexpr int kMaps = 6;
    static constexpr int kFrame = 9;
    static constexpr double kStripWidth = 4000;

    RunningMaps();
    ~RunningMaps() override;
    static std::vector<std::string> contract();
    void frameBuilt() override;

    void loadLevels();
    void showDiamondButton(stage::Event& e);
    void goPlayAnimal(stage::Event& e);
    void closePanel();
    void watchVideo();
    void goBack();

    DragScroller* scroller() const { return scroller_.get(); }

private:
    stage::Node* strip() const;
    void watchDrag();
    void hidePrices();
    void reopen();

    std::unique_ptr<DragScroller> scroller_;
    bool pricesHidden_ = false;
};

}  // namespace glimmer
