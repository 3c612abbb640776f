// The minigames menu through the real scenes: it opens on the bubble shooter whatever page it
// showed last, its tabs turn the pages (and a page left and come back to is a new game), the
// back question grows and shrinks from wherever it is, and "yes" saves before it leaves.
#include <gtest/gtest.h>

#include "bubbles/bubbles.h"
#include "core/data.h"
#include "game_fixture.h"
#include "hub/minigames_menu.h"

using glimmer::Data;
using glimmer::Session;
using glimmer::MinigamesMenu;
using glimmer::bubbles::BubblesHost;

namespace {

class MinigamesMenuTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
        open();
    }
    void open() {
        outer().gotoAndStop(20);
        ticks(1);
        ASSERT_NE(menu(), nullptr);
    }
    MinigamesMenu* menu() { return dynamic_cast<MinigamesMenu*>(node("screen_20")); }
    BubblesHost* bubbles() { return dynamic_cast<BubblesHost*>(node("screen_20/bubbles_page")); }
    double panelScale() { return node("screen_20/leave_panel")->scaleX(); }
};

TEST_F(MinigamesMenuTest, TabsTurnThePagesAndEveryPageHasAllTabs) {
    EXPECT_EQ(menu()->currentLabel(), "bubbles");
    for (const char* page : {"match", "albaneagra", "puzzle", "flappy", "bubbles", "match"}) {
        tap(node(std::string("screen_20/goTo_") + page));
        EXPECT_EQ(menu()->currentLabel(), page);
        for (const auto& p : MinigamesMenu::kPages)
            EXPECT_TRUE(node("screen_20/goTo_" + p)->buttonMode()) << page << ": tab " << p << " wired";
        EXPECT_EQ(bubbles() != nullptr, std::string(page) == "bubbles");
    }
}

TEST_F(MinigamesMenuTest, AlwaysOpensOnTheBubblesAndAPageComeBackToIsANewGame) {
    auto* first = bubbles()->game();
    first->nextLevel();
    tap(node("screen_20/goTo_flappy"));
    tap(node("screen_20/goTo_bubbles"));
    ASSERT_NE(bubbles(), nullptr);
    EXPECT_EQ(bubbles()->game()->level(), 1) << "a new game";
    EXPECT_EQ(bubbles()->game()->balls().size(), 2u * 22 + 1);

    tap(node("screen_20/goTo_puzzle"));
    outer().gotoAndStop("view");
    ticks(2);
    open();
    EXPECT_EQ(menu()->currentLabel(), "bubbles");
    ASSERT_NE(bubbles(), nullptr);
    EXPECT_EQ(bubbles()->game()->level(), 1);
}

TEST_F(MinigamesMenuTest, NoWhileThePanelGrowsShrinksItFromWhereItIs) {
    auto* panel = node("screen_20/leave_panel");
    EXPECT_FALSE(panel->visible());
    EXPECT_EQ(panelScale(), 0);
    tap(node("screen_20/back"));
    EXPECT_TRUE(panel->visible());
    ticks(3);
    double grown = panelScale();
    ASSERT_GT(grown, 0);
    ASSERT_LT(grown, 1);
    tap(node("screen_20/leave_panel/no"));
    ticks(1);
    EXPECT_LE(panelScale(), grown + 0.05) << "no jump to full size first";
    EXPECT_GT(panelScale(), 0) << "no jump to nothing";
    ticks(15);
    EXPECT_EQ(panelScale(), 0);
    EXPECT_FALSE(panel->visible());
    // Asked again, it grows to full size.
    tap(node("screen_20/back"));
    ticks(15);
    EXPECT_NEAR(panelScale(), 1, 1e-9);
}

// Leaving the games is not leaving the game: the question shows the way back (the back button's
// arrow) out of the games' row, not the pony of the exit question.
TEST_F(MinigamesMenuTest, TheLeaveQuestionShowsTheWayOutOfTheGamesNotTheExitQuestion) {
    tap(node("screen_20/back"));
    ticks(12);
    stage::Node* q = node("screen_20/leave_panel");
    ASSERT_TRUE(q->visible());
    for (const char* n : {"way_back", "game_1", "game_2", "game_3"}) {
        SCOPED_TRACE(n);
        ASSERT_NE(q->getChildByName(n), nullptr);
        EXPECT_TRUE(q->getChildByName(n)->visible());
    }
    EXPECT_EQ(q->getChildByName("pony"), nullptr) << "no pony asking as the exit question does";
    // the arrow points the way the back button does: left, before the games
    EXPECT_LT(q->getChildByName("way_back")->bounds().right(), q->getChildByName("game_1")->bounds().x);
}

TEST_F(MinigamesMenuTest, YesSavesAndLeadsToTheStable) {
    Session::firstTime = false;
    Session::skipStep = false;
    Data::TOTAL_MONEY = 4321;
    tap(node("screen_20/back"));
    ticks(12);
    tap(node("screen_20/leave_panel/yes"));
    ticks(1);
    EXPECT_EQ(outer().currentLabel(), "view");
    Data::flushSaves();
    boot();
    EXPECT_EQ(Data::TOTAL_MONEY, 4321);
}

TEST_F(MinigamesMenuTest, ATabForThePageOnShowChangesNothingAndLeavesTheTabsArmed) {
    // The lit tab tapped, then another: the other page opens.
    tap(node("screen_20/goTo_bubbles"));
    EXPECT_EQ(menu()->currentLabel(), "bubbles");
    tap(node("screen_20/goTo_flappy"));
    EXPECT_EQ(menu()->currentLabel(), "flappy");
    // A quick double tap on a tab, then another tab.
    for (const char* page : {"match", "puzzle", "albaneagra", "bubbles"}) {
        tap(node(std::string("screen_20/goTo_") + page));
        tap(node(std::string("screen_20/goTo_") + page));
        EXPECT_EQ(menu()->currentLabel(), page);
        for (const auto& p : MinigamesMenu::kPages)
            EXPECT_TRUE(node("screen_20/goTo_" + p)->buttonMode()) << page << ": tab " << p << " armed";
    }
    tap(node("screen_20/goTo_flappy"));
    EXPECT_EQ(menu()->currentLabel(), "flappy");
}

}  // namespace
