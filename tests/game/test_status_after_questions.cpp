// A screen's question (stop? skip?) stands over the status display while it asks, and the display
// stands under it, inside the screen. Answered Yes, the screen goes and the next one shows the
// status display again with what it counts, as after any other way out.
#include <gtest/gtest.h>

#include <string>

#include "core/data.h"
#include "core/screen.h"
#include "core/shell.h"
#include "game_fixture.h"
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
    struct Case {
        const char* name;
        int frame;
        const char* question;
        const char* opener;  // the button that asks it, or "" for the back key
    } cases[] = {
        {"washing: stop?", 4, "leave_panel", ""},   {"washing: skip?", 4, "skip_panel", "skip"},
        {"cleaning: stop?", 5, "leave_panel", ""},  {"cleaning: skip?", 5, "skip_panel", "skip"},
        {"hoof care: stop?", 6, "leave_panel", ""}, {"hoof care: skip?", 6, "skip_panel", "skip"},
        {"spa: stop?", 7, "leave_panel", ""},       {"spa: skip?", 7, "skip_panel", "skip"},
        {"catching: stop?", 15, "leave_panel", "back"}, {"vet: stop?", 19, "leave_panel", ""},
        {"vet: skip?", 19, "skip_panel", "skip"},   {"minigames: leave?", 20, "leave_panel", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glimmer::Session::skipStep = false;
        glimmer::openScreen("view");
        ticks(2);
        glimmer::shell::showPanel(glimmer::shell::Panel::DailyReward, false);
        glimmer::openScreen(c.frame);
        ticks(40);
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
