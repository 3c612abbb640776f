// The back key in the shops does what the shop's own way back does at that moment: the buy
// question closes (as its cross does), a category's list goes back to the categories (as the
// back arrow over it does), and from the categories the shop is left (as the done arrow does).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "care/shop.h"
#include "core/data.h"
#include "core/screen.h"
#include "game_fixture.h"

using glimmer::Data;
using glimmer::Session;
using glimmer::Shop;

namespace {

class ShopBackKeyTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
        Session::firstTime = false;
    }
    void open(const std::string& label) {
        glimmer::openScreen("view");
        ticks(2);
        glimmer::openScreen(label);
        ticks(40);
        ASSERT_NE(shop(), nullptr) << label;
    }
    Shop* shop() { return dynamic_cast<Shop*>(glimmer::currentScreen()); }
    stage::Node* at(const std::string& path) { return node(shop()->name() + "/" + path); }
    void press() {
        game->stage().key(stage::KeyCode::Back);
        game->stage().flushInput();
    }
    void back() {
        press();
        ticks(40);
    }
    /// Whether the categories are back in full: every sign and the done arrow at their size, the
    /// items gone, and a tap on a sign taken.
    ::testing::AssertionResult categoriesInFull() {
        if (!glimmer::showing(at("cat_holder"))) return ::testing::AssertionFailure() << "no categories";
        if (glimmer::showing(at("buttons_mc"))) return ::testing::AssertionFailure() << "the items still show";
        if (glimmer::showing(at("b_0"))) return ::testing::AssertionFailure() << "the arrow back still shows";
        if (!shop()->categoryTapsAllowed()) return ::testing::AssertionFailure() << "the signs take no taps";
        std::vector<stage::Node*> full{at("done")};
        for (const auto& c : at("cat_holder")->children())
            if (c->name().rfind("cat_", 0) == 0) full.push_back(c.get());
        for (stage::Node* n : full)
            if (std::abs(n->scaleX() - 1) > 1e-6)
                return ::testing::AssertionFailure() << n->name() << " is at scale " << n->scaleX();
        return ::testing::AssertionSuccess();
    }
    /// The first category's list, and in it the second item tried on (not owned yet).
    void openList() {
        stage::Node* cats = at("cat_holder");
        ASSERT_NE(cats, nullptr);
        stage::Node* first = nullptr;
        for (const auto& c : cats->children())
            if (c->name().rfind("cat_", 0) == 0) {
                first = c.get();
                break;
            }
        ASSERT_NE(first, nullptr);
        tap(first);
        ticks(40);
        ASSERT_TRUE(glimmer::showing(at("buttons_mc")));
        ASSERT_TRUE(glimmer::showing(at("b_0")));
    }
};

TEST_F(ShopBackKeyTest, BackClosesTheQuestionThenTheListThenLeaves) {
    for (const char* label : {"stable", "horse", "makeup", "girl"}) {
        SCOPED_TRACE(label);
        open(label);
        openList();
        tap(at("buttons_mc/b_2"));
        ticks(20);
        ASSERT_TRUE(glimmer::showing(at("buttons_mc/buy_button")));
        tap(at("buttons_mc/buy_button"));
        ticks(20);
        ASSERT_TRUE(glimmer::showing(at("buy_pop")));
        const int coins = Data::TOTAL_MONEY;

        back();
        EXPECT_FALSE(glimmer::showing(at("buy_pop"))) << "the buy question closes";
        EXPECT_EQ(Data::TOTAL_MONEY, coins) << "and buys nothing";
        EXPECT_TRUE(glimmer::showing(at("buttons_mc"))) << "the list stays";

        back();
        EXPECT_TRUE(glimmer::showing(at("cat_holder"))) << "the categories are back";
        EXPECT_FALSE(glimmer::showing(at("buttons_mc")));
        ticks(60);  // the categories and the done arrow grow in, one after another

        back();
        EXPECT_EQ(outer().currentFrameLabel(), "view") << "the shop is left";
    }
}

// From a list the categories are back in full within half a second, whether the arrow over the
// list or the back key takes the child there.
TEST_F(ShopBackKeyTest, TheWayBackToTheCategoriesIsQuick) {
    for (const char* label : {"stable", "horse", "makeup", "girl"})
        for (bool key : {false, true}) {
            SCOPED_TRACE(std::string(label) + (key ? " by the key" : " by the arrow"));
            open(label);
            openList();
            ticks(60);
            if (key) press();
            else tap(at("b_0"));
            ticks(15);
            EXPECT_TRUE(categoriesInFull());
            EXPECT_EQ(outer().currentFrameLabel(), label);
        }
}

// The arrow back comes with the list, not after all its items have grown in: a child who opened
// the wrong sign sees the way back at once.
TEST_F(ShopBackKeyTest, TheArrowBackComesWithTheList) {
    for (const char* label : {"stable", "horse", "girl"}) {
        SCOPED_TRACE(label);
        open(label);
        stage::Node* first = nullptr;
        for (const auto& c : at("cat_holder")->children())
            if (c->name().rfind("cat_", 0) == 0) {
                first = c.get();
                break;
            }
        ASSERT_NE(first, nullptr);
        tap(first->getChildByName("tile"));
        for (int i = 0; i < 60 && !glimmer::showing(at("buttons_mc")); ++i) ticks(1);
        ASSERT_TRUE(glimmer::showing(at("buttons_mc")));
        ticks(9);
        ASSERT_TRUE(glimmer::showing(at("b_0")));
        EXPECT_DOUBLE_EQ(at("b_0")->scaleX(), 1.0);
        back();
    }
}

// Whenever the key is pressed while a category opens (its signs shrinking away, its items and
// the arrow back growing in), it goes back to the categories at once, and the shop stays open.
TEST_F(ShopBackKeyTest, TheKeyGoesBackAtEveryMomentOfOpeningACategory) {
    for (const char* label : {"horse", "girl"}) {
        SCOPED_TRACE(label);
        open(label);
        for (int k = 0; k <= 60; k += 2) {
            SCOPED_TRACE("pressed " + std::to_string(k) + " ticks after the sign was tapped");
            stage::Node* first = at("cat_holder/cat_" + std::to_string(label == std::string("horse") ? 3 : 1));
            ASSERT_NE(first, nullptr);
            tap(first->getChildByName("tile"));
            ASSERT_FALSE(shop()->categoryTapsAllowed()) << "the sign answers";
            ticks(k);
            press();
            ticks(15);
            ASSERT_EQ(outer().currentFrameLabel(), label) << "the shop is not left";
            EXPECT_TRUE(categoriesInFull());
        }
    }
}

// Whenever the key is pressed on the way back from a list, the categories are what it goes back
// from: the shop is left, as the done arrow leaves it.
TEST_F(ShopBackKeyTest, TheKeyLeavesAtEveryMomentOfTheWayBack) {
    for (int k = 0; k <= 20; k += 2) {
        SCOPED_TRACE("pressed " + std::to_string(k) + " ticks after the arrow back");
        open("horse");
        openList();
        ticks(60);
        tap(at("b_0"));
        ticks(k);
        press();
        ticks(30);
        EXPECT_EQ(outer().currentFrameLabel(), "view");
    }
}

}  // namespace
