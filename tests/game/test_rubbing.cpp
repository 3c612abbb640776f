// Rubbing counts the rubbing, not the pointer events: the stable's fresh straw, the vet's wipe and
// the vet's pad finish after the same distance rubbed whether the finger's moves come densely
// (a slow rub, or a mouse reporting often) or sparsely (a fast rub in a window, which reports
// fewer moves).
#include <cmath>
#include <functional>
#include <string>

#include "care/doctor.h"
#include "core/data.h"
#include "game_fixture.h"
#include "grooming/care_tool_engine.h"

using glimmer::CareToolEngine;
using glimmer::Data;
using glimmer::Session;
using glimmer::Doctor;

namespace {

struct Target {
    const char* name;
    std::function<void()> open;       // opens the page, the tool ready
    std::function<stage::Point()> grabAt;  // where the finger takes the tool
    std::function<stage::Rect()> area;     // what is rubbed
    std::function<bool()> done;
};

class RubbingTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
        Session::firstTime = false;
    }
    glimmer::Screen* openFrame(int frame) {
        outer().gotoAndStop("view");
        ticks(1);
        outer().gotoAndStop(frame);
        ticks(1);
        return glimmer::currentScreen();
    }
    CareToolEngine* cleaning() { return dynamic_cast<CareToolEngine*>(glimmer::currentScreen()); }
    Doctor* vet() { return dynamic_cast<Doctor*>(glimmer::currentScreen()); }

    /// Takes the tool, brings the finger (with the tool) just left of the area's middle, then rubs
    /// back and forth across the middle 80 px of the area in moves of `stepPx`, one move a tick,
    /// until done. Returns the distance rubbed across the area (px).
    double rubUntilDone(const Target& t, double stepPx) {
        t.open();
        stage::Point grab = t.grabAt();
        stage::Rect a = t.area();
        auto& st = game->stage();
        st.pointerDown(grab.x, grab.y);
        ticks(1);
        const double y = a.center().y, x0 = a.center().x - 40, x1 = a.center().x + 40;
        stage::Point finger = grab;
        auto moveTo = [&](stage::Point p) {
            finger = p;
            st.pointerMove(p.x, p.y);
            ticks(1);
        };
        // There in a few big moves, then the rubbing is counted from the first stroke on.
        for (int i = 1; i <= 4; ++i) moveTo({grab.x + (x0 - grab.x) * i / 4, grab.y + (y - grab.y) * i / 4});
        if (t.done()) return 0;
        double rubbed = 0, x = x0, dir = 1;
        while (!t.done() && rubbed < 20000) {
            double next = x + dir * stepPx;
            if (next > x1) next = x1, dir = -1;
            if (next < x0) next = x0, dir = 1;
            rubbed += std::abs(next - x);
            x = next;
            moveTo({x, y});
        }
        st.pointerUp(finger.x, finger.y);
        ticks(1);
        return rubbed;
    }

    std::vector<Target> targets() {
        auto toolGrab = [this](stage::Node* tool) { return tool->localToGlobal({0, 0}); };
        return {
            {"the stable's fresh straw",
             [this] {
                 openFrame(5);
                 CareToolEngine* act = cleaning();
                 // Straight to the straw step; the steps jumped over leave no release listener.
                 game->stage().root().off(stage::Ev::Up, act, &CareToolEngine::stopDragTool);
                 act->gotoAndStop(6);
                 act->initMove();
                 ticks(2);
             },
             [this, toolGrab] { return toolGrab(cleaning()->currentTool.get()); },
             [this] { return cleaning()->getChildByName("showItem_1")->bounds(); },
             [this] { return cleaning()->getChildByName("showItem_1")->alpha() >= 1; }},
            {"the vet's wipe",
             [this] {
                 Session::doctorInstance = 2;
                 openFrame(19);
                 ticks(2);
             },
             [this, toolGrab] { return toolGrab(vet()->getChildByName("item")); },
             [this] { return vet()->getChildByName("spot_1")->bounds(); },
             [this] { return vet()->stepFinished(); }},
            {"the vet's pad",
             [this] {
                 Session::doctorInstance = 3;
                 openFrame(19);
                 ticks(2);
             },
             [this, toolGrab] { return toolGrab(vet()->getChildByName("item")); },
             [this] { return vet()->getChildByName("spot_1")->bounds(); },
             [this] { return !vet()->getChildByName("spot_1")->visible(); }},
        };
    }
};

TEST_F(RubbingTest, SlowAndFastRubbingFinishAfterTheSameRubbing) {
    for (const Target& t : targets()) {
        SCOPED_TRACE(t.name);
        double dense = rubUntilDone(t, 4);   // many small moves
        double sparse = rubUntilDone(t, 40);  // few big ones
        ASSERT_GT(dense, 0);
        ASSERT_GT(sparse, 0);
        // The same rubbing, give or take the last big move (a finish falls within it) and a tenth.
        EXPECT_LE(std::abs(sparse - dense), 40 + 0.1 * dense) << "dense " << dense << " px, sparse " << sparse << " px";
        // And the rubbing it takes is about what a child gives it: a few seconds of strokes.
        EXPECT_LT(dense, 3000);
    }
}

}  // namespace
