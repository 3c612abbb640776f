// The back key (Escape in a window) through the real game: it does what the way back on screen
// does, a panel over the screen closes first, and only a screen without a way back asks whether
// to leave the game.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/data.h"
#include "core/screen.h"
#include "core/shell.h"
#include "game_fixture.h"
#include "minigames/jump_race.h"
#include "minigames/running.h"

using glimmer::Data;

namespace {

class BackKeyTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
        glimmer::Session::firstTime = false;
    }
    void back() {
        game->stage().key(stage::KeyCode::Back);
        game->stage().flushInput();
    }
    bool asked() { return node("exitPanel")->visible(); }
    /// A fresh screen: through the stable view, so the frame is made anew.
    void open(const std::string& label) {
        openAfresh(label, 3);
        ASSERT_EQ(outer().currentFrameLabel(), label);
    }
    /// Where the game stands: the screen's label and the questions that show.
    std::string where() {
        std::string w = outer().currentFrameLabel();
        if (auto* s = glimmer::currentScreen())
            for (const char* q : {"leave_panel", "skip_panel"})
                if (glimmer::showing(s->getChildByName(q))) w += std::string(" + ") + q;
        if (asked()) w += " + exit question";
        return w;
    }
};

// On every screen with a way back, the key goes where a tap on that way back goes.
TEST_F(BackKeyTest, BackDoesWhatTheScreensOwnBackButtonDoes) {
    struct Case {
        const char* label;
        const char* button;  // the screen's way back, a path from the outer timeline
    } cases[] = {{"LS", "back"},           {"LSRUN", "screen_9/back"},      {"eating", "screen_8/back"},
                 {"decoration", "screen_17/back"}, {"promo", "screen_16/back"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        open(c.label);
        ASSERT_TRUE(glimmer::showing(node(c.button))) << c.button;
        tap(node(c.button));
        ticks(10);
        std::string byTap = where();
        open(c.label);
        back();
        ticks(10);
        EXPECT_EQ(where(), byTap);
        EXPECT_FALSE(asked());
    }
}

// An activity asks before it is left: back asks the same, and back again answers No.
TEST_F(BackKeyTest, BackAsksAnActivitysQuestionAndBackAgainAnswersNo) {
    for (int frame : {4, 5, 20}) {
        SCOPED_TRACE(frame);
        glimmer::openScreen("view");
        ticks(2);
        glimmer::openScreen(frame);
        ticks(5);
        auto* s = glimmer::currentScreen();
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->getChildByName("leave_panel"), nullptr);
        back();
        ticks(12);
        EXPECT_TRUE(glimmer::showing(s->getChildByName("leave_panel")));
        EXPECT_FALSE(asked());
        back();
        ticks(12);
        EXPECT_FALSE(glimmer::showing(s->getChildByName("leave_panel")));
        EXPECT_EQ(outer().currentFrame(), frame) << "still playing";
        EXPECT_FALSE(asked());
    }
}

// The title and the stable view have no way back: there, and only there, back asks about leaving.
TEST_F(BackKeyTest, OnlyAScreenWithoutAWayBackAsksAboutLeavingTheGame) {
    for (const char* label : {"TS", "view"}) {
        SCOPED_TRACE(label);
        if (std::string(label) == "view") open("view");
        back();
        EXPECT_TRUE(asked());
        back();
        EXPECT_FALSE(asked()) << "back again answers No";
    }
}

// A panel over the screen closes with the key, as with its own button, and nothing else happens.
TEST_F(BackKeyTest, APanelOverTheScreenClosesFirst) {
    using glimmer::shell::Panel;
    struct Case {
        Panel panel;
        const char* node;
    } cases[] = {{Panel::Settings, "settingsScreen"}, {Panel::Help, "helpScreen"},
                 {Panel::LuckyWheel, "wheelScreen"},  {Panel::DailyReward, "day_reward"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        open("LS");
        glimmer::shell::showPanel(c.panel, true);
        ticks(12);
        ASSERT_TRUE(node(c.node)->visible());
        back();
        ticks(12);
        EXPECT_FALSE(node(c.node)->visible());
        EXPECT_EQ(outer().currentFrameLabel(), "LS") << "the screen under it stays";
        EXPECT_FALSE(asked());
    }
}

// In a run the key pauses and goes on again; on the results it goes on to the maps.
TEST_F(BackKeyTest, InARunBackPausesAndGoesOn) {
    glimmer::Session::currentLevel = 1;
    open("game");
    auto* run = dynamic_cast<glimmer::Running*>(glimmer::currentScreen());
    ASSERT_NE(run, nullptr);
    for (int i = 0; i < 60 && !run->ticking(); ++i) ticks(1);
    ASSERT_TRUE(run->ticking());
    back();
    ticks(1);
    EXPECT_TRUE(node("screen_10/pauseMenu")->visible());
    EXPECT_FALSE(run->ticking());
    EXPECT_FALSE(asked());
    back();
    ticks(1);
    EXPECT_FALSE(node("screen_10/pauseMenu")->visible());
    EXPECT_TRUE(run->ticking());
    run->setPause();
    tap(node("screen_10/pauseMenu/back"));
    ticks(80);
    ASSERT_TRUE(run->ended());
    back();
    ticks(2);
    EXPECT_EQ(outer().currentFrameLabel(), "LSRUN");
    EXPECT_FALSE(asked());
}


TEST_F(BackKeyTest, InTheJumpRaceBackPausesAndGoesOn) {
    glimmer::Session::currentLevel = 1;
    open("view");
    outer().gotoAndStop(21);
    ticks(20);
    auto* race = dynamic_cast<glimmer::race::JumpRaceScreen*>(glimmer::currentScreen());
    ASSERT_NE(race, nullptr);
    back();
    ticks(1);
    EXPECT_TRUE(glimmer::showing(race->hud()->getChildByName("pausePanel")));
    EXPECT_TRUE(glimmer::race::JumpRace::gamePaused);
    EXPECT_FALSE(asked());
    back();
    ticks(1);
    EXPECT_FALSE(glimmer::showing(race->hud()->getChildByName("pausePanel")));
    EXPECT_FALSE(glimmer::race::JumpRace::gamePaused);
    EXPECT_EQ(outer().currentFrame(), 21);
}

}  // namespace

// Play and then the key at once (both within one tick, as a quick child in a window does): the key
// meets the map before its back button listens, and a screen with a way back never asks about
// leaving the game (the question stood over the map).
TEST_F(BackKeyTest, TheKeyRightAfterATapThatChangesTheScreenIsNotTheOldScreens) {
    open("view");
    ticks(40);
    auto c = node("screen_13/play_button")->bounds().center();
    game->stage().pointerDown(c.x, c.y);
    game->stage().pointerUp(c.x, c.y);
    game->stage().key(stage::KeyCode::Back);
    game->stage().flushInput();
    ticks(20);
    EXPECT_EQ(where(), "LS");
}
