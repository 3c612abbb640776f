// A question a screen asks (stop the activity? skip it?) stands over the screen: while it shows,
// nothing of the screen beneath it takes a tap, a press or a drag, wherever the finger lands.
#include <gtest/gtest.h>

#include <string>

#include "core/data.h"
#include "core/screen.h"
#include "core/shell.h"
#include "game_fixture.h"
#include "stage/stage.h"

namespace {

class ScreenQuestionTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
        glimmer::Session::firstTime = false;
    }
    void open(int frame) {
        glimmer::openScreen("view");
        ticks(2);
        glimmer::shell::showPanel(glimmer::shell::Panel::DailyReward, false);
        glimmer::openScreen(frame);
        ticks(40);
        ASSERT_EQ(outer().currentFrame(), frame);
    }
    /// The first point of a grid over the stage whose press reaches something of the screen
    /// outside the question (and what takes it), or "" when none does. (The status display lies
    /// over every screen and its questions.)
    std::string pointPastTheQuestion(stage::Node* screen, stage::Node* question) {
        for (double y = 10; y < 800; y += 30)
            for (double x = 10; x < 1280; x += 30) {
                stage::Node* hit = game->stage().hitTest({x, y});
                if (hit && screen->contains(hit) && !question->contains(hit)) {
                    std::string path;
                    for (stage::Node* n = hit; n && n != game->main(); n = n->parent()) path = "/" + n->name() + path;
                    return "(" + std::to_string(int(x)) + ", " + std::to_string(int(y)) + ") reaches " + path;
                }
            }
        return "";
    }
};

// Every question of every screen that asks one, opened as a child opens it: the back key or the
// back button for "stop?", the skip button for "skip?".
TEST_F(ScreenQuestionTest, NothingBeneathAQuestionTakesATap) {
    struct Case {
        const char* name;
        int frame;
        const char* question;
        const char* opener;  // the button that asks it, or "" for the back key
    } cases[] = {
        {"washing: stop?", 4, "leave_panel", ""},        {"washing: skip?", 4, "skip_panel", "skip"},
        {"cleaning: stop?", 5, "leave_panel", ""},       {"cleaning: skip?", 5, "skip_panel", "skip"},
        {"hoof care: stop?", 6, "leave_panel", ""},      {"hoof care: skip?", 6, "skip_panel", "skip"},
        {"spa: stop?", 7, "leave_panel", ""},            {"spa: skip?", 7, "skip_panel", "skip"},
        {"catching: stop?", 15, "leave_panel", "back"},  {"vet: stop?", 19, "leave_panel", ""},
        {"vet: skip?", 19, "skip_panel", "skip"},        {"minigames: leave?", 20, "leave_panel", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.frame);
        glimmer::Screen* screen = glimmer::currentScreen();
        ASSERT_NE(screen, nullptr);
        stage::Node* question = screen->getChildByName(c.question);
        ASSERT_NE(question, nullptr);
        if (*c.opener) {
            ASSERT_TRUE(glimmer::showing(screen->getChildByName(c.opener))) << c.opener;
            tap(screen->getChildByName(c.opener));
        } else {
            game->stage().key(stage::KeyCode::Back);
            game->stage().flushInput();
        }
        ticks(15);  // grown in
        ASSERT_TRUE(glimmer::showing(question));
        EXPECT_EQ(pointPastTheQuestion(screen, question), "");
    }
}

// What a child did with the question open: the washing brush dragged over the pony, the skip
// button, the minigames' tabs. None of it reaches the screen.
TEST_F(ScreenQuestionTest, ABrushDraggedOverThePonyUnderTheQuestionWashesNothing) {
    open(4);
    glimmer::Screen* screen = glimmer::currentScreen();
    game->stage().key(stage::KeyCode::Back);
    game->stage().flushInput();
    ticks(15);
    ASSERT_TRUE(glimmer::showing(screen->getChildByName("leave_panel")));
    const int money = glimmer::Data::TOTAL_MONEY;
    stage::Node* tool = screen->getChildByName("drawTool_1");
    stage::Node* target = screen->getChildByName("hitZone");
    ASSERT_TRUE(tool && target);
    const stage::Point from = tool->bounds().center();
    const stage::Rect over = target->bounds();
    game->stage().pointerDown(from.x, from.y);
    game->stage().flushInput();
    // Back and forth over the whole pony, row by row, as a child scrubs.
    for (double y = over.y + 20; y < over.y + over.h; y += 40)
        for (double x = over.x; x < over.x + over.w; x += 30) {
            game->stage().pointerMove(x, y);
            game->stage().flushInput();
            ticks(1);
        }
    game->stage().pointerUp(over.x, over.y);
    game->stage().flushInput();
    ticks(60);
    EXPECT_EQ(glimmer::Data::TOTAL_MONEY, money) << "a step was washed under the question";
    EXPECT_TRUE(glimmer::showing(screen->getChildByName("drawTool_1"))) << "the first step is still to do";
    tap(screen->getChildByName("skip"));
    ticks(5);
    EXPECT_FALSE(glimmer::showing(screen->getChildByName("skip_panel"))) << "a second question over the first";
}

}  // namespace
