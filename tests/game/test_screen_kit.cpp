// The screen kit through the real game: names that carry numbers, the frame-built hook, screen
// changes, connections to the shell's nodes and the question asked before leaving.
#include <gtest/gtest.h>

#include <cmath>

#include "core/leave_question.h"
#include "core/names.h"
#include "core/screen.h"
#include "core/shell.h"
#include "game_fixture.h"
#include "hub/minigames_menu.h"

using glimmer::Data;

TEST(NodeNames, FieldsAndNumbersAreReadTheSameWayEverywhere) {
    struct Case {
        const char* name;
        int k;
        const char* field;
        int number;
    } cases[] = {
        {"b_15", 1, "15", 15},
        {"holder_12_b", 1, "12", 12},
        {"holder_12_b", 2, "b", -1},
        {"goto_stable_1", 1, "stable", -1},
        {"goto_stable_1", 2, "1", 1},
        {"quality_3", 1, "3", 3},
        {"holder", 1, "", -1},
        {"holder_", 1, "", -1},
        {"holder_x", 1, "x", -1},
        {"holder_4x", 1, "4x", -1},
        {"holder_-2", 1, "-2", -1},
        {"holder_99999999999", 1, "99999999999", -1},
        {"", 0, "", -1},
        {"a_1", -1, "", -1},
        {"a_1", 0, "a", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glimmer::nameField(c.name, c.k), c.field) << c.name << " field " << c.k;
        EXPECT_EQ(glimmer::nameNumber(c.name, c.k), c.number) << c.name << " field " << c.k;
    }
}

// Screens opened straight from the title (where no status display stands) meet a new one: they
// fill it once the frame is complete, before the first picture of it is drawn.
TEST_F(GameTest, AScreenFillsTheStatusDisplayBeforeItsFirstPicture) {
    toTitle();
    for (const char* label : {"decoration", "promo", "catch"}) {
        outer().gotoAndStop("TS");
        Data::TOTAL_MONEY = 1234;
        Data::STABLE_HEALTH = 40;
        ASSERT_TRUE(glimmer::openScreen(label));
        EXPECT_EQ(text("coins_mc/money_text"), "1234") << label;
        EXPECT_EQ(frame("stable_mc"), 41) << label;
    }
    outer().gotoAndStop("TS");
    Data::TOTAL_MONEY = 77;
    ASSERT_TRUE(glimmer::openScreen(4));  // an activity straight from the title
    EXPECT_EQ(text("coins_mc/money_text"), "77");
    EXPECT_FALSE(node("diamonds_anim")->visible());
}

// The stable view and the map refresh 0.1 s after they open, not sooner.
TEST_F(GameTest, TheStableViewAndTheMapRefreshATenthOfASecondLater) {
    toTitle();
    int coins = 4321;
    for (const char* label : {"view", "LS"}) {
        outer().gotoAndStop("TS");
        ASSERT_TRUE(glimmer::openScreen(label));
        Data::TOTAL_MONEY = ++coins;
        ticks(2);
        EXPECT_NE(text("coins_mc/money_text"), std::to_string(coins)) << label;
        ticks(2);
        EXPECT_EQ(text("coins_mc/money_text"), std::to_string(coins)) << label;
    }
}

namespace {
struct Listener : glimmer::Screen {
    int taps = 0;
    void tapped() { ++taps; }
};
}  // namespace

TEST_F(GameTest, ConnectionsToShellNodesAreCutWhenTheScreenGoes) {
    toTitle();
    glimmer::openScreen("LS");
    ticks(4);
    stage::Node* back = glimmer::shell::backButton();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->listenerCount(stage::Ev::Click), 1) << "the map listens to the outer back button";

    auto screen = stage::make<Listener>();
    outer().addChild(screen);
    screen->onOuterTap(back, screen.get(), &Listener::tapped);
    screen->onOuterTap(nullptr, screen.get(), &Listener::tapped);  // a frame without the node
    EXPECT_EQ(back->listenerCount(stage::Ev::Click), 2);
    screen->removeFromParent();
    EXPECT_EQ(back->listenerCount(stage::Ev::Click), 1) << "removing the screen cut its connection";
    EXPECT_EQ(screen->taps, 0);

    tap(back);  // the map's own connection leads to the stable view and is cut on the way
    EXPECT_EQ(outer().currentFrameLabel(), "view");
}

TEST_F(GameTest, OpenScreenIgnoresAMissingLabelAndReportsIt) {
    toTitle();
    glimmer::openScreen("view");
    EXPECT_FALSE(glimmer::openScreen("nowhere"));
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    EXPECT_TRUE(glimmer::openScreen("girl"));
    EXPECT_EQ(outer().currentFrameLabel(), "girl");
}

// The question a screen asks before it is left unfinished is one piece, asked the same way on
// every screen that asks it: back grows leave_panel to full size with the panel sound, No shrinks
// it away and hides it, and Yes leaves for the stable view.
TEST_F(GameTest, EveryScreenThatAsksBeforeLeavingAsksTheSameWay) {
    toTitle();
    const int panelTicks = 12;  // 0.3 s at 30 ticks a second, and a little
    for (int frame : {4, 5, 6, 7, 15, 19, 20}) {
        SCOPED_TRACE("outer frame " + std::to_string(frame));
        glimmer::Session::firstTime = false;
        glimmer::Session::skipStep = false;
        outer().gotoAndStop("TS");
        ASSERT_TRUE(glimmer::openScreen(frame));
        ticks(2);
        const std::string screen = "screen_" + std::to_string(frame);
        stage::Node* panel = node(screen + "/leave_panel");
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->visible());
        EXPECT_EQ(panel->scaleX(), 0);

        audio->takePlays();
        tap(node(screen + "/back"));
        ticks(panelTicks);
        EXPECT_TRUE(panel->visible());
        EXPECT_NEAR(panel->scaleX(), 1, 1e-9);
        auto plays = audio->takePlays();
        ASSERT_FALSE(plays.empty());
        EXPECT_EQ(plays.back().name, "PanelSound");

        tap(node(screen + "/leave_panel/no"));
        ticks(panelTicks);
        EXPECT_FALSE(panel->visible());
        EXPECT_NEAR(panel->scaleX(), 0, 1e-9);
        plays = audio->takePlays();
        ASSERT_FALSE(plays.empty());
        EXPECT_EQ(plays.back().name, "PanelSound");

        tap(node(screen + "/back"));
        ticks(panelTicks);
        tap(node(screen + "/leave_panel/yes"));
        ticks(1);
        EXPECT_EQ(outer().currentFrameLabel(), "view");
    }
}

// Asked again while it shrinks away (the back key's No, then the question asked once more), the
// question grows back and stays: the shrink's end never hides it.
TEST_F(GameTest, TheLeaveQuestionAskedAgainWhileItShrinksStaysOpen) {
    toTitle();
    ASSERT_TRUE(glimmer::openScreen(20));
    ticks(2);
    auto* screen = dynamic_cast<glimmer::MinigamesMenu*>(node("screen_20"));
    ASSERT_NE(screen, nullptr);
    stage::Node* panel = node("screen_20/leave_panel");
    screen->leaveQuestion().ask();
    ticks(12);
    screen->leaveQuestion().stay();
    ticks(3);
    ASSERT_TRUE(panel->visible());
    EXPECT_GT(std::abs(panel->scaleX() - 1), 0.01) << "on its way out";
    screen->leaveQuestion().ask();
    ticks(24);
    EXPECT_TRUE(panel->visible());
    EXPECT_NEAR(panel->scaleX(), 1, 1e-9);
}

// Once its screen is on its way out the question is cut: back, Yes and No answer nothing more.
TEST_F(GameTest, ACutLeaveQuestionAnswersNoMoreTaps) {
    toTitle();
    glimmer::Session::firstTime = false;
    ASSERT_TRUE(glimmer::openScreen(20));
    ticks(2);
    auto* screen = dynamic_cast<glimmer::MinigamesMenu*>(node("screen_20"));
    ASSERT_NE(screen, nullptr);
    screen->leaveQuestion().cut();
    tap(node("screen_20/back"));
    ticks(12);
    EXPECT_FALSE(node("screen_20/leave_panel")->visible());
    screen->leaveQuestion().ask();
    ticks(12);
    tap(node("screen_20/leave_panel/yes"));
    ticks(1);
    EXPECT_EQ(outer().currentFrame(), 20) << "no screen change: Yes is cut too";
}

// Every button shrinks a little while pressed; a child's tap at the edge of a big button, inside it
// as it stood before the press, still taps it (the shrunk button left that spot under the finger).
TEST_F(GameTest, ATapAtTheEdgeOfABigButtonTapsIt) {
    struct Case {
        const char* name;
        const char* open;    // the screen's label
        const char* button;  // its path
        const char* opens;   // the label a tap leads to
    } cases[] = {{"the stable view's play button", "view", "screen_13/play_button", "LS"},
                 {"the title's play button", "TS", "title/play_button", "view"}};
    toTitle();
    for (const Case& c : cases) {
        for (bool sameTick : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (sameTick ? ", press and release in one tick" : ", a tick apart"));
            glimmer::Session::firstTime = true;
            if (outer().currentFrameLabel() != c.open) glimmer::openScreen(c.open);
            ticks(30);
            glimmer::shell::showPanel(glimmer::shell::Panel::DailyReward, false);
            ticks(2);
            stage::Node* b = node(c.button);
            ASSERT_NE(b, nullptr);
            // The last point right of the middle that lands on the button at rest.
            const stage::Point mid = b->bounds().center();
            stage::Point edge = mid;
            for (double x = mid.x; x < 1280 && b->contains(game->stage().hitTest({x, mid.y})); x += 1) edge = {x, mid.y};
            ASSERT_GT(edge.x - mid.x, 40) << "a big button";
            edge.x -= 1;
            game->stage().pointerDown(edge.x, edge.y);
            game->stage().flushInput();
            ASSERT_FALSE(b->contains(game->stage().hitTest(edge))) << "pressed, it has shrunk from under the finger";
            if (!sameTick) ticks(1);
            game->stage().pointerUp(edge.x, edge.y);
            game->stage().flushInput();
            ticks(2);
            EXPECT_EQ(outer().currentFrameLabel(), c.opens) << "the tap took";
            glimmer::openScreen("TS");
            ticks(2);
        }
    }
}
