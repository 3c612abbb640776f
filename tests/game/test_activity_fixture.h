#pragma once
// An activity opened through the outer timeline of the running game, as the map opens it, with
// the hands of a child: pointer presses, moves and releases, a paint step swept row by row.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/data.h"
#include "game_fixture.h"
#include "grooming/care_tool_engine.h"
#include "grooming/paint_tool.h"
#include "stage/render.h"

/// Bounding box of the black pixels of a paint step's target on a W x 750 canvas.
inline stage::Rect targetBoxOf(stage::Node& activity, int step, int w) {
    stage::Node* m = activity.getChildByName("maskMc_" + std::to_string(step));
    if (!m || m->numChildren() == 0) return {};
    stage::Image img = stage::renderToImage(*m->childAt(0), w, 750, stage::Matrix{}, 0xFFFFFFFF);
    int x0 = w, y0 = 750, x1 = -1, y1 = -1;
    for (int y = 0; y < 750; ++y)
        for (int x = 0; x < w; ++x)
            if (img.at(x, y) == 0xFF000000) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    return {double(x0), double(y0), double(x1 - x0 + 1), double(y1 - y0 + 1)};
}

template <class Activity>
class ActivityTest : public GameTest {
protected:
    void open(int outerFrame) {
        toTitle();
        glimmer::Session::firstTime = false;
        enter(outerFrame);
    }
    /// Opens the activity's outer frame (again).
    void enter(int outerFrame) {
        outer().gotoAndStop(outerFrame);
        ticks(1);
        act = nullptr;
        for (auto& c : outer().children())
            if (auto* e = dynamic_cast<Activity*>(c.get())) act = e;
        ASSERT_NE(act, nullptr) << "outer frame " << outerFrame;
        audio->takePlays();
    }
    void down(double x, double y) {
        settleAt({x, y});
        game->stage().pointerDown(x, y);
        ticks(1);
    }
    void move(double x, double y) { game->stage().pointerMove(x, y); ticks(1); }
    void up(double x, double y) { game->stage().pointerUp(x, y); ticks(1); }
    void down(stage::Point p) { down(p.x, p.y); }
    void move(stage::Point p) { move(p.x, p.y); }
    void up(stage::Point p) { up(p.x, p.y); }
    void seconds(double s) { ticks(int(s * 30 + 0.5)); }
    stage::Node* at(const std::string& name) { return act->getChildByName(name); }
    stage::Clip* clipAt(const std::string& name) { return dynamic_cast<stage::Clip*>(at(name)); }
    stage::Point pos(const std::string& name) { return {at(name)->x(), at(name)->y()}; }
    int played(const std::string& name) {
        int n = 0;
        for (auto& p : audio->takePlays()) n += p.name == name;
        return n;
    }
    /// Presses the step's tool where it rests (its own point).
    void pressTool(const std::string& name) {
        stage::Node* t = at(name);
        ASSERT_NE(t, nullptr) << name;
        down(t->localToGlobal({0, 0}));
    }
    /// Sweeps the current paint step's target in rows 100 px apart until the step completes.
    void paintStep(int canvasWidth) {
        int step = act->currentFrame();
        int done = act->completedSteps();
        stage::Rect box = targetBoxOf(*act, step, canvasWidth);
        ASSERT_FALSE(box.empty()) << "step " << step << " has a target";
        pressTool("drawTool_" + std::to_string(step));
        ASSERT_TRUE(act->paint().stroking()) << "step " << step << ": the tool takes the press";
        bool right = true;
        for (double y = box.y; act->completedSteps() == done; y += 60, right = !right) {
            double ry = std::min(std::max(y, 180.0), box.bottom());
            for (double k = 0; k <= box.w && act->completedSteps() == done; k += 20)
                move(right ? box.x + k : box.right() - k, ry);
            if (y > box.bottom() + 60) break;
        }
        ASSERT_EQ(act->completedSteps(), done + 1)
            << "step " << step << " left " << act->paint().remaining() << " of " << act->paint().totalPixels;
        up(box.x, box.bottom());
    }
    /// Waits out the step transition (the next step shows 3 s + two fades later).
    void nextStep() { seconds(3.0 + 2 * act->fadeSeconds + 0.2); }

    Activity* act = nullptr;
};
