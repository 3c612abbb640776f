// A question a screen asks (stop the activity? skip it?) stands over the screen: while it shows,
// nothing of the screen beneath it takes a tap, a press or a drag, wherever the finger lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "audio/settings_panel.h"
#include "core/data.h"
#include "core/screen.h"
#include "core/shell.h"
#include "game_fixture.h"
#include "screen_questions.h"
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
        openAfresh(frame, 40);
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
    for (const ScreenQuestion& c : kScreenQuestions) {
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

// A question pops in over the screen: its shade covers the whole screen from the first frame and
// fades in while only the panel grows, and on the way out the shade stays whole as it fades and
// the panel shrinks (it was drawn as a dark box growing and shrinking with the panel).
TEST_F(ScreenQuestionTest, AQuestionsShadeCoversTheWholeScreenWhileOnlyItsPanelGrows) {
    struct Case {
        const char* name;
        int frame;  // the screen asking
        std::function<stage::Node*()> ask, answerNo;  // return the question's panel
    };
    auto leave = [this](int frame) {
        return [this, frame] {
            tap(node("screen_" + std::to_string(frame) + "/back"));
            return node("screen_" + std::to_string(frame) + "/leave_panel");
        };
    };
    auto no = [this](int frame) {
        return [this, frame] {
            tap(node("screen_" + std::to_string(frame) + "/leave_panel/no"));
            return node("screen_" + std::to_string(frame) + "/leave_panel");
        };
    };
    std::vector<Case> cases;
    for (int frame : {4, 5, 6, 7, 15, 19, 20})
        cases.push_back({"stop?", frame, leave(frame), no(frame)});
    cases.push_back({"a new game?", 13,
                     [this] {
                         node("settingsScreen")->setVisible(true);
                         dynamic_cast<glimmer::SettingsPanel*>(node("settingsScreen"))->askStartOver();
                         return node("settingsScreen/reset_panel");
                     },
                     {}});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on outer frame " + std::to_string(c.frame));
        open(c.frame);
        stage::Node* panel = c.ask();
        ASSERT_NE(panel, nullptr);
        stage::Node* dim = panel->getChildByName("dim");
        ASSERT_NE(dim, nullptr) << "the question's shade";
        auto whole = [&](const char* when, int t) {
            stage::Rect b = dim->bounds();
            EXPECT_TRUE(b.x <= 0.5 && b.y <= 0.5 && b.right() >= 1279.5 && b.bottom() >= 799.5)
                << when << " tick " << t << ": the shade covers " << b.x << "," << b.y << " to " << b.right() << ","
                << b.bottom();
        };
        // The panel itself (everything but the shade) grows.
        auto boardWidth = [&] {
            double w = 0;
            for (const auto& k : panel->children())
                if (k.get() != dim) w = std::max(w, k->bounds().w);
            return w;
        };
        double firstWidth = 0, lastAlpha = 0;
        for (int t = 1; t <= 12; ++t) {
            ticks(1);
            whole("growing", t);
            const double a = dim->alpha() * panel->alpha();
            EXPECT_GT(a, 0) << "the shade shows from the first frame";
            if (t < 9) {
                EXPECT_GE(a, lastAlpha - 1e-9) << "and fades in";
            }
            lastAlpha = a;
            if (t == 1) firstWidth = boardWidth();
        }
        EXPECT_NEAR(panel->scaleX(), 1, 1e-9);
        EXPECT_DOUBLE_EQ(dim->scaleX(), 1);
        EXPECT_DOUBLE_EQ(dim->alpha(), 1) << "grown, the shade is as drawn";
        EXPECT_LT(firstWidth, 0.7 * boardWidth()) << "the panel grows in";
        if (!c.answerNo) continue;
        c.answerNo();
        for (int t = 1; t <= 12 && panel->visible(); ++t) {
            ticks(1);
            if (panel->visible() && panel->scaleX() > 0.02) whole("shrinking", t);
        }
        EXPECT_FALSE(panel->visible());
    }
}
