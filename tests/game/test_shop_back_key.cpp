// The back key in the shops does what the shop's own way back does at that moment: the buy
// question closes (as its cross does), a category's list goes back to the categories (as the
// back arrow over it does), and from the categories the shop is left (as the done arrow does).
#include <gtest/gtest.h>

#include <string>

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
    void back() {
        game->stage().key(stage::KeyCode::Back);
        game->stage().flushInput();
        ticks(40);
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

}  // namespace
