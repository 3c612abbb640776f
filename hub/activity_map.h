#pragma once
// The activity map ("LS"): a wide picture of the horse's world, slid sideways with the finger,
// with a button for every activity. Button b_N opens outer frame 3 + N (b_44 the "decoration"
// chooser); the map remembers where it was when a screen was opened from it.
#include <memory>

#include "core/drag_scroller.h"
#include <string>
#include <vector>

#include "core/screen.h"

namespace glimmer {

class ActivityMap : public Screen {
public:
    ActivityMap();
    /// The nodes this class looks up: "a" (anywhere on its timeline), "a/b" (b inside a).
    static std::vector<std::string> contract();

    void goPlayAnimal(stage::Event& e);
    void goToPromo();
    void goView();
    void init();

    stage::Clip* map() const;
    DragScroller* scroller() const { return scroller_.get(); }

private:
    void stopButterflies();

    std::unique_ptr<DragScroller> scroller_;
};

}  // namespace glimmer
