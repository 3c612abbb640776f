// A child who has done all the work often goes back instead of pressing the big tick: on the done
// step of an activity and on the vet's finish page, the back button and the back key finish as
// the tick does (the bar filled, the visit begun afresh next time), with no "stop?" to answer.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "care/catch_game.h"
#include "care/doctor.h"
#include "core/data.h"
#include "core/screen.h"
#include "core/shell.h"
#include "game_fixture.h"
#include "grooming/care_tool_engine.h"
#include "play_steps.h"
#include "stage/stage.h"

using namespace glimmer;

namespace {

class BackAtTheEndTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
        Session::firstTime = false;
    }
    void fresh() {
        openScreen("view");
        ticks(40);
        shell::showPanel(shell::Panel::DailyReward, false);
    }
    /// An activity whose last step has just been done: its done step comes.
    void toDoneStep(int frame) {
        outer().gotoAndStop(frame);
        ticks(1);
        auto* act = screenOf<CareToolEngine>();
        ASSERT_NE(act, nullptr);
        const int done = act->totalFrames();
        int last = done - 1;
        if (last == act->settings().skippedFrame) --last;
        act->gotoAndStop(last);
        act->initMove();
        act->completeStep();
        ticks(6 * 30);
        ASSERT_EQ(act->currentFrame(), done) << "on the done step";
        ASSERT_TRUE(showing(act->getChildByName("done")));
    }
    void toFinishPage() {
        Session::doctorInstance = Doctor::kPages - 1;
        outer().gotoAndStop(19);
        ticks(1);
        auto* d = screenOf<Doctor>();
        ASSERT_NE(d, nullptr);
        d->finishStep();
        ticks(5 * 30);
        ASSERT_EQ(Session::doctorInstance, Doctor::kPages);
        ASSERT_TRUE(showing(node("screen_19/finish_btn")));
    }
    void backKey() {
        game->stage().key(stage::KeyCode::Back);
        game->stage().flushInput();
    }
};

TEST_F(BackAtTheEndTest, BackOnTheDoneStepFinishesTheActivity) {
    struct Case {
        const char* name;
        int frame;
        int* bar;
    } cases[] = {
        {"washing", 4, &Data::STABLE_HEALTH},
        {"cleaning", 5, &Data::CLEAN_HEALTH},
        {"hoof care", 6, &Data::HORSESHOE_HEALTH},
        {"spa", 7, &Data::FACIAL_HEALTH},
    };
    for (const Case& c : cases)
        for (bool button : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (button ? ", the back button" : ", the back key"));
            fresh();
            *c.bar = 20;
            toDoneStep(c.frame);
            Screen* screen = currentScreen();
            if (button) tap(screen->getChildByName("back"));
            else backKey();
            ticks(2);
            if (outer().currentFrame() == c.frame) {
                EXPECT_FALSE(showing(screen->getChildByName("leave_panel"))) << "nothing is left to stop";
            }
            ticks(60);
            EXPECT_EQ(outer().currentFrame(), 13) << "on to the stable view";
            EXPECT_EQ(*c.bar, 100) << "the finished work counts";
        }
}

TEST_F(BackAtTheEndTest, BackOnTheVetsFinishPageFinishesTheVisit) {
    for (bool button : {false, true}) {
        SCOPED_TRACE(button ? "the back button" : "the back key");
        fresh();
        Data::DOCTOR_HEALTH = 20;
        toFinishPage();
        Screen* screen = currentScreen();
        if (button) tap(screen->getChildByName("back"));
        else backKey();
        ticks(2);
        if (outer().currentFrame() == 19) {
            EXPECT_FALSE(showing(screen->getChildByName("leave_panel"))) << "nothing is left to stop";
        }
        ticks(60);
        EXPECT_EQ(outer().currentFrame(), 13);
        EXPECT_EQ(Data::DOCTOR_HEALTH, 100);
        EXPECT_EQ(Session::doctorInstance, 1) << "the next visit begins at its first page";
    }
}

TEST_F(BackAtTheEndTest, BackDuringTheCatchingGamesCheerKeepsTheFoodWon) {
    for (bool button : {false, true}) {
        SCOPED_TRACE(button ? "the back button" : "the back key");
        fresh();
        Data::count_1 = 10;  // the apples all eaten: the game fills the crate again
        Session::catchInstance = 1;
        outer().gotoAndStop("catch");
        ticks(1);
        auto* c = screenOf<CatchGame>();
        ASSERT_NE(c, nullptr);
        tap(node("screen_15/hint/button"));
        c->spawnTime = 1 << 30;  // only what the test drops falls
        play::catchUntilWon(*game, c, node("screen_15/bucket"), node("screen_15/bucket/hitbox")->bounds());
        ASSERT_TRUE(c->won());
        ticks(10);  // the cheer plays
        Screen* screen = currentScreen();
        if (button) tap(screen->getChildByName("back"));
        else backKey();
        ticks(2);
        if (outer().currentFrame() == 15) {
            EXPECT_FALSE(showing(screen->getChildByName("leave_panel"))) << "nothing is left to stop";
        }
        ticks(int(CatchGame::kCheerSeconds * 30) + 30);
        EXPECT_EQ(Data::count_1, 0) << "the crate is full again";
        EXPECT_EQ(outer().currentFrame(), 8) << "back to the feeding";
    }
}

// A step done just before the child goes back: its coins roll and the next step fades in only
// once the question is answered No, not behind it.
TEST_F(BackAtTheEndTest, TheNextStepWaitsUnderTheStopQuestion) {
    for (int frame : {4, 5, 6, 7}) {
        SCOPED_TRACE("activity frame " + std::to_string(frame));
        fresh();
        outer().gotoAndStop(frame);
        ticks(40);
        auto* act = screenOf<CareToolEngine>();
        ASSERT_NE(act, nullptr);
        ASSERT_EQ(act->currentFrame(), 1);
        act->completeStep();
        ticks(2);
        backKey();
        ticks(15);
        ASSERT_TRUE(showing(act->getChildByName("leave_panel")));
        ticks(6 * 30);
        EXPECT_EQ(act->currentFrame(), 1) << "the next step waits under the question";
        backKey();  // No
        ticks(6 * 30);
        EXPECT_EQ(act->currentFrame(), 2) << "and comes once it is answered";
    }
}

// Before the end the way back still asks, and Yes still leaves the work undone.
TEST_F(BackAtTheEndTest, BackBeforeTheEndStillAsks) {
    fresh();
    Data::CLEAN_HEALTH = 20;
    outer().gotoAndStop(5);
    ticks(40);
    Screen* screen = currentScreen();
    backKey();
    ticks(15);
    ASSERT_TRUE(showing(screen->getChildByName("leave_panel")));
    tap(screen->getChildByName("leave_panel")->getChildByName("yes"));
    ticks(60);
    EXPECT_EQ(outer().currentFrame(), 13);
    EXPECT_EQ(Data::CLEAN_HEALTH, 20);
}

}  // namespace
