// Screens where only decorations move come to rest when the child does: the window then has
// nothing to draw, and the next touch brings the butterflies and twinkles back.
#include "game_fixture.h"

#include "core/effects.h"
#include "core/screen.h"
#include "stage/render.h"
#include "stage/stage.h"
#include "core/services.h"

namespace {

class StillScreenTest : public GameTest {};

TEST_F(StillScreenTest, ScreensWhereOnlyDecorationsMoveComeToRestUntilTheNextTouch) {
    toTitle();
    const int fps = game->stage().fps();
    for (const char* label : {"LS", "decoration"}) {
        SCOPED_TRACE(label);
        glimmer::openScreen(label);
        ticks(60);
        ASSERT_EQ(outer().currentFrameLabel(), label);
        // Moving while the child plays.
        int changed = 0;
        for (int i = 0; i < 30; ++i) {
            ticks(1);
            changed += game->stage().takeDirty();
        }
        EXPECT_GT(changed, 20) << "the decorations play";
        // Untouched: the loops end where they begin and hold still there.
        ticks(int((glimmer::Decoration::kRestSeconds + 5) * fps));
        game->stage().takeDirty();
        changed = 0;
        for (int i = 0; i < 3 * fps; ++i) {
            ticks(1);
            changed += game->stage().takeDirty();
        }
        EXPECT_EQ(changed, 0) << "nothing changes on a screen at rest";
        // A finger moving over the screen wakes them.
        game->stage().pointerMove(640, 790);
        changed = 0;
        for (int i = 0; i < 10; ++i) {
            ticks(1);
            changed += game->stage().takeDirty();
        }
        EXPECT_GT(changed, 5) << "the decorations play again";
    }
}

// A closed panel (its pony still trotting inside) changes no pixel: the stage stays clean.
TEST(StillStage, ChangesInsideSomethingHiddenLeaveTheStageClean) {
    stage::Stage st;
    auto panel = std::make_shared<stage::Node>();
    auto pony = std::make_shared<stage::Node>();
    panel->addChild(pony);
    st.root().addChild(panel);
    st.takeDirty();
    pony->setX(10);
    EXPECT_TRUE(st.takeDirty()) << "shown: a change is drawn";
    panel->setVisible(false);
    EXPECT_TRUE(st.takeDirty()) << "hiding it is a change";
    pony->setX(20);
    pony->setRotation(5);
    EXPECT_FALSE(st.takeDirty()) << "hidden: nothing to draw";
    panel->setVisible(true);
    EXPECT_TRUE(st.takeDirty()) << "shown again, as it is now";
    // A mask shapes what it masks even when it is not shown itself.
    auto window = std::make_shared<stage::Shape>();
    window->setVisible(false);
    st.root().addChild(window);
    panel->setMask(window.get());
    st.takeDirty();
    window->setX(30);
    EXPECT_TRUE(st.takeDirty()) << "a moving mask is a change";
}

}  // namespace

namespace {

// A panel a screen asks to have ready (the runner's continue panel) gets its pictures made in
// the ticks after, while the game is drawn.
TEST_F(StillScreenTest, APanelAskedForIsPreparedInTheTicksAfter) {
    toTitle();
    stage::Renderer r(1280, 800);
    game->showThrough(&r);
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            game->tick();
            if (game->stage().takeDirty() || r.settling()) r.render(game->stage());
        }
    };
    step(300);  // the next screens are prepared first: the budget is full of them
    stage::Node* panel = node("exitPanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->visible());
    // warm() with no time says whether anything is still missing.
    EXPECT_FALSE(r.warm(*panel, 0)) << "not made yet";
    glimmer::preparePictures(panel);
    bool ready = false;
    for (int t = 0; t < 60 && !ready; ++t) {
        step(1);
        ready = r.warm(*panel, 0);
    }
    EXPECT_TRUE(ready) << "its pictures were made within two seconds";
    game->showThrough(nullptr);
}

}  // namespace
