#pragma once
// The grooming tests' small activity: the real game runs, and our own scene with one step of each
// kind is laid over its outer timeline (on a frame that shows the status display).
#include <cmath>

#include "core/data.h"
#include "game_fixture.h"
#include "grooming/care_tool_engine.h"
#include "grooming/paint_tool.h"

class GroomFixture : public glimmer::CareToolEngine {
public:
    static glimmer::CareSettings settings() {
        glimmer::CareSettings s;
        s.skipCode = 3;
        s.kinds = unsigned(glimmer::StepKind::Click) | unsigned(glimmer::StepKind::Drag) |
                  unsigned(glimmer::StepKind::Rub) | unsigned(glimmer::StepKind::Paint);
        s.hiddenWhileHeld = {"item_holder"};
        s.rubAlphaStep = 0.05;
        s.paint.percentVar[4] = 8;
        s.paint.percentVar[5] = 0;
        s.paint.revealSteps = {5};
        s.paint.toolSound[4] = "Broom";
        s.paint.toolSound[5] = "Broom";
        return s;
    }
    GroomFixture() : CareToolEngine(settings()) { enterActivity(); }
};

class GroomingTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
        game->library().bind<GroomFixture>("GroomFixture");
        std::vector<std::string> errors;
        ASSERT_TRUE(game->library().loadFile(std::string(GLIMMER_SOURCE) + "/tests/game/fixtures/grooming_engine.xml",
                                             std::string(GLIMMER_ASSETS) + "/art", &errors));
        for (auto& e : errors) ADD_FAILURE() << e;
        outer().gotoAndStop(8);  // a screen under the status display
        ticks(1);
        startOn(1);
    }
    /// A fresh activity shown on step `frame`.
    void startOn(int frame) {
        if (fx) fx->removeFromParent();
        auto n = game->library().createAs<GroomFixture>("GroomFixture");
        ASSERT_NE(n, nullptr);
        fx = n.get();
        keep = n;
        outer().addChild(n);
        if (frame != 1) {
            // Step 1's end would take its release listener off; jumping over it does not.
            game->stage().root().off(stage::Ev::Up, fx, &glimmer::CareToolEngine::stopDragTool);
            fx->gotoAndStop(frame);
            fx->initMove();
        }
    }
    void down(double x, double y) {
        settleAt({x, y});
        game->stage().pointerDown(x, y);
        ticks(1);
    }
    void move(double x, double y) { game->stage().pointerMove(x, y); ticks(1); }
    void up(double x, double y) { game->stage().pointerUp(x, y); ticks(1); }
    stage::Node* at(const std::string& name) { return fx->getChildByName(name); }
    stage::Clip* clipAt(const std::string& name) { return dynamic_cast<stage::Clip*>(at(name)); }
    void seconds(double s) { ticks(int(std::lround(s * 30))); }

    GroomFixture* fx = nullptr;
    stage::NodePtr keep;
};
