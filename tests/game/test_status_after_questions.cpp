// A screen's question (stop? skip?) stands over the status display while it asks, and the display
// stands under it, inside the screen. Answered Yes, the screen goes and the next one shows the
// status display again with what it counts, as after any other way out.
#include <gtest/gtest.h>

#include <string>

#include "core/data.h"
#include "core/screen.h"
#include "core/shell.h"
#include "game_fixture.h"
#include "screen_questions.h"
#include "stage/stage.h"
#include "stage/content.h"

namespace {

class StatusAfterQuestionTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
        glimmer::Session::firstTime = false;
    }
};

TEST_F(StatusAfterQuestionTest, YesToAScreensQuestionLeavesTheStatusDisplayOnTheNextScreen) {
    for (const ScreenQuestion& c : kScreenQuestions) {
        SCOPED_TRACE(c.name);
        glimmer::Session::skipStep = false;
        openAfresh(c.frame, 40);
        ASSERT_EQ(outer().currentFrame(), c.frame);
        glimmer::Screen* screen = glimmer::currentScreen();
        ASSERT_NE(screen, nullptr);
        stage::Node* question = screen->getChildByName(c.question);
        ASSERT_NE(question, nullptr);
        if (*c.opener) {
            tap(screen->getChildByName(c.opener));
        } else {
            game->stage().key(stage::KeyCode::Back);
            game->stage().flushInput();
        }
        ticks(15);
        ASSERT_TRUE(glimmer::showing(question));
        tap(question->getChildByName("yes"));
        ticks(60);
        const int to = outer().currentFrame();
        ASSERT_NE(to, c.frame) << "Yes leaves the screen";
        ASSERT_TRUE(to == 9 || to == 13) << "the running maps or the stable view, not frame " << to;
        glimmer::shell::StatusDisplay s = glimmer::shell::status();
        ASSERT_NE(s.coins, nullptr);
        EXPECT_TRUE(glimmer::showing(s.coins)) << "the coins on frame " << to;
        EXPECT_TRUE(glimmer::showing(s.feedBar)) << "the bars on frame " << to;
        EXPECT_EQ(s.coins->text(), std::to_string(glimmer::Data::TOTAL_MONEY));
        EXPECT_EQ(s.coins->parent()->parent(), &outer()) << "back on the outer timeline";
    }
}

}  // namespace
