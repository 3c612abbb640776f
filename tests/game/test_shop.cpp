// The decoration and dress-up shop through the real scenes: the catalogue's items against the
// price lists and the slot frames, owning, buying at the edge of the coins, the price text and
// experience, trying on and going back, the shared pony list, a prize from the daily reward,
// the lists' settling, and the confirmation that buys once and only its own item.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "care/deco_prices.h"
#include "care/shop.h"
#include "core/data.h"
#include "game_fixture.h"
#include "stage/clip.h"
#include "stage/render.h"

using glimmer::Catalogue;
using glimmer::Data;
using glimmer::Session;
using glimmer::Shop;

namespace {

struct Screen {
    const char* label;
    int frame;
    Catalogue catalogue;
    const char* scene;  // the symbol that deco_mc shows
    int categories;     // how many the scene has slots for
};
const Screen kScreens[] = {
    {"stable", 18, Catalogue::Stable, "Stable", 6},
    {"horse", 22, Catalogue::Horse, "Horse", 13},
    {"makeup", 23, Catalogue::Horse, "Horse", 13},
    {"girl", 24, Catalogue::Girl, "Girl", 10},
};

class ShopTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
    }
    void open(const std::string& label) {
        outer().gotoAndStop(label);
        ticks(1);
        ASSERT_NE(shop(), nullptr) << label;
        audio->takePlays();
    }
    Shop* shop() { return dynamic_cast<Shop*>(outer().childAt(0)); }
    std::string screenName() { return shop() ? shop()->name() : "?"; }
    stage::Node* at(const std::string& path) { return node(screenName() + "/" + path); }
    int holderFrame(int category) {
        auto* c = dynamic_cast<stage::Clip*>(at("deco_mc/holder_" + std::to_string(category)));
        return c ? c->currentFrame() : -1;
    }
    /// A tap on the middle of a list's button (its tile; the picture on it may reach further).
    /// A row below the four on show is first brought up, a whole number of rows, as a finger
    /// sliding the list would.
    void tapTile(stage::Node* b) {
        ASSERT_NE(b, nullptr);
        stage::Node* list = b->parent();
        while (b->localToGlobal({0, 0}).y > 715) list->setY(list->y() - 125);
        stage::Point c = b->localToGlobal({0, 0});
        game->stage().pointerDown(c.x, c.y);
        game->stage().pointerUp(c.x, c.y);
        game->stage().flushInput();
    }
    /// Opens category n and waits for its items to grow in.
    void openCategory(int n) {
        tapTile(at("cat_holder/cat_" + std::to_string(n)));
        ticks(60);
        ASSERT_TRUE(at("buttons_mc")->visible());
        ASSERT_EQ(shop()->category(), n);
    }
    void tapItem(int k) {
        tapTile(at("buttons_mc/b_" + std::to_string(k)));
        ticks(20);
    }
    void backToCategories() {
        tap(at("b_0"));
        ticks(60);
    }
    bool shown(const std::string& path) {
        stage::Node* n = at(path);
        return n && n->visible() && n->scaleX() > 0.5;
    }
    std::string priceShown() { return text(screenName() + "/buttons_mc/buy_button/price_text"); }
    int plays(const std::string& name) {
        int n = 0;
        for (auto& p : audio->takePlays()) n += p.name == name;
        return n;
    }
};

// Every item of the catalogue has its frame in the slot that shows it, on the scene of every
// screen, and a button in its category's panel.
TEST_F(ShopTest, EveryItemHasItsFrameAndItsButton) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.label);
        open(s.label);
        auto* panel = dynamic_cast<stage::Clip*>(at("buttons_mc"));
        ASSERT_NE(panel, nullptr);
        for (int cat = 1; cat <= s.categories; ++cat) {
            int count = glimmer::itemCount(s.catalogue, cat);
            ASSERT_GT(count, 1) << cat;
            auto* holder = dynamic_cast<stage::Clip*>(at("deco_mc/holder_" + std::to_string(cat)));
            ASSERT_NE(holder, nullptr) << cat;
            EXPECT_EQ(holder->totalFrames(), count) << "category " << cat;
            panel->gotoAndStop(cat);
            for (int k = 1; k <= count; ++k) EXPECT_NE(at("buttons_mc/b_" + std::to_string(k)), nullptr) << cat << "/" << k;
            EXPECT_EQ(at("buttons_mc/b_" + std::to_string(count + 1)), nullptr) << cat;
            EXPECT_DOUBLE_EQ(at("buttons_mc/background")->height(), count * 125.0) << cat;
        }
    }
}

// Every item's and category's picture of every shop stays inside its tile, so none reaches over
// its neighbour: drawn alone, nothing of the button shows where its tile (drawn alone) does not.
TEST_F(ShopTest, EveryButtonsPictureStaysInsideItsTile) {
    struct Shelf {
        const char* shop;
        const char* items;  // the item buttons' and the signs' names begin so
        const char* signs;
    };
    const Shelf shelves[] = {
        {"the horse and make-up shops", "ShopItemHorse_", "ShopCatHorse_"},
        {"the girl's shop", "ShopItemGirl_", "ShopCatGirl_"},
        {"the stable's shop", "ShopItemStable_", "ShopCatStable_"},
    };
    for (const Shelf& shelf : shelves) {
        SCOPED_TRACE(shelf.shop);
        int items = 0, signs = 0;
        for (const std::string& name : game->library().symbolNames()) {
            const bool item = name.rfind(shelf.items, 0) == 0, sign = name.rfind(shelf.signs, 0) == 0;
            if (!item && !sign) continue;
            stage::NodePtr b = game->library().create(name);
            ASSERT_NE(b, nullptr) << name;
            stage::Node* tile = b->getChildByName("tile");
            if (!tile || !b->getChildByName("icon")) continue;  // a list, not a button
            const int side = 400, mid = side / 2;
            const auto m = stage::Matrix::translate(mid, mid);
            stage::Image img = stage::renderToImage(*b, side, side, m, 0x00000000);
            for (const auto& c : b->children()) c->setVisible(c.get() == tile);
            stage::Image bare = stage::renderToImage(*b, side, side, m, 0x00000000);
            // the tile's own pixels, grown by one so that the edges' smoothing is not counted
            auto underTile = [&](int x, int y) {
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int u = x + dx, v = y + dy;
                        if (u >= 0 && v >= 0 && u < side && v < side && (bare.at(u, v) >> 24) >= 32) return true;
                    }
                return false;
            };
            int outside = 0, fx = 0, fy = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    if ((img.at(x, y) >> 24) < 32 || underTile(x, y)) continue;
                    if (!outside++) fx = x - mid, fy = y - mid;
                }
            EXPECT_EQ(outside, 0) << name << ": " << outside << " pixels outside its tile, the first at " << fx << ", " << fy;
            ++(item ? items : signs);
        }
        EXPECT_GT(items, 40);
        EXPECT_GE(signs, 6);
    }
}

// Each category's sign is a picture of its own, not one of its items (the saddles' first item,
// shown on their sign, looked like a hat): drawn alone, every sign differs from every item of
// its category and from every other sign of its shop.
TEST_F(ShopTest, EverySignIsAPictureOfItsOwn) {
    const int side = 160, mid = side / 2;
    auto picture = [&](const std::string& symbol) {
        stage::NodePtr b = game->library().create(symbol);
        EXPECT_NE(b, nullptr) << symbol;
        if (!b) return stage::Image(side, side);
        for (const auto& c : b->children()) c->setVisible(c->name() == "icon");
        return stage::renderToImage(*b, side, side, stage::Matrix::translate(mid, mid), 0x00000000);
    };
    // the share of the pixels either picture paints where the two differ clearly
    auto difference = [&](const stage::Image& a, const stage::Image& b) {
        int painted = 0, differ = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                std::uint32_t p = a.at(x, y), q = b.at(x, y);
                if ((p >> 24) < 32 && (q >> 24) < 32) continue;
                ++painted;
                int most = 0;
                for (int sh = 0; sh < 32; sh += 8) most = std::max(most, std::abs(int((p >> sh) & 255) - int((q >> sh) & 255)));
                differ += most > 48;
            }
        return painted ? double(differ) / painted : 0.0;
    };
    struct Shop {
        const char* key;
        Catalogue catalogue;
        int categories;
    };
    for (const Shop& shop : {Shop{"Horse", Catalogue::Horse, 13}, Shop{"Girl", Catalogue::Girl, 10}, Shop{"Stable", Catalogue::Stable, 6}}) {
        SCOPED_TRACE(shop.key);
        std::vector<stage::Image> signs;
        for (int cat = 1; cat <= shop.categories; ++cat) {
            const std::string sign = std::string("ShopCat") + shop.key + "_" + std::to_string(cat);
            stage::Image mine = picture(sign);
            for (int k = 1; k <= glimmer::itemCount(shop.catalogue, cat); ++k) {
                const std::string item = std::string("ShopItem") + shop.key + "_" + std::to_string(cat) + "_" + std::to_string(k);
                EXPECT_GT(difference(mine, picture(item)), 0.25) << sign << " shows " << item;
            }
            for (std::size_t other = 0; other < signs.size(); ++other)
                EXPECT_GT(difference(mine, signs[other]), 0.25) << sign << " looks like the sign of category " << other + 1;
            signs.push_back(std::move(mine));
        }
    }
}

// Item 1 is owned in every category of every catalogue: it offers the equip tag, not the buy tag.
TEST_F(ShopTest, ItemOneIsOwnedEverywhere) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.label);
        open(s.label);
        std::vector<int> cats;
        for (auto& c : at("cat_holder")->children())
            if (c->name().rfind("cat_", 0) == 0) cats.push_back(std::stoi(c->name().substr(4)));
        ASSERT_FALSE(cats.empty());
        for (int cat : cats) {
            SCOPED_TRACE("category " + std::to_string(cat));
            openCategory(cat);
            tapItem(1);
            EXPECT_TRUE(shown("buttons_mc/equip_button")) << cat;
            EXPECT_FALSE(at("buttons_mc/buy_button")->visible()) << cat;
            backToCategories();
        }
    }
}

// Buying with exactly the price leaves 0 coins; the price text and the experience follow the
// price; the item is equipped, owned once, saved, and the coins text shows the balance at once.
TEST_F(ShopTest, BuyingAtTheEdgeOfTheCoins) {
    struct Case {
        const char* label;
        int category, item;
        int price;
        const char* text;
        int xp;
    };
    const Case cases[] = {
        {"stable", 1, 6, 1500, "1.5k", 15},
        {"horse", 10, 12, 100000, "100k", 1000},
        {"stable", 3, 2, 100, "100", 1},
        {"girl", 6, 6, 500, "500", 5},
        {"horse", 7, 12, 5000, "5k", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + std::to_string(c.category) + "/" + std::to_string(c.item));
        Data::TOTAL_MONEY = c.price;
        Data::PLAYER_XP = 0;
        open(c.label);
        openCategory(c.category);
        tapItem(c.item);
        ASSERT_TRUE(shown("buttons_mc/buy_button"));
        EXPECT_EQ(priceShown(), c.text);
        tap(at("buttons_mc/buy_button"));
        ticks(20);
        ASSERT_TRUE(shop()->popupOpen());
        EXPECT_EQ(text(screenName() + "/buy_pop/xp_text"), "+" + std::to_string(c.xp));
        EXPECT_EQ(text(screenName() + "/buy_pop/buy_in_popup/price_text"), c.text);
        audio->takePlays();
        tap(at("buy_pop/buy_in_popup"));
        EXPECT_EQ(Data::TOTAL_MONEY, 0);
        EXPECT_EQ(text("coins_mc/money_text"), "0");
        EXPECT_EQ(Data::PLAYER_XP, c.xp);
        int row = int(c.label == std::string("stable") ? 0 : c.label == std::string("girl") ? 2 : 1);
        EXPECT_EQ(Data::DECO_ARRAY[row][c.category], c.item);
        auto& owned = Data::BUYED_ARRAY[row][c.category];
        EXPECT_EQ(std::count(owned.begin(), owned.end(), c.item), 1);
        EXPECT_EQ(plays("Bell"), 1);
        ticks(30);
        EXPECT_FALSE(at("buy_pop")->visible());
        EXPECT_FALSE(at("buttons_mc/buy_button")->visible());
        // Kept after going back, and after a restart.
        backToCategories();
        EXPECT_EQ(holderFrame(c.category), c.item);
    }
    boot();
    EXPECT_EQ(Data::DECO_ARRAY[1][10], 12);
    EXPECT_EQ(Data::TOTAL_MONEY, 0);
}

// What is owned wears a tick in its button's corner: the first item of every list, and whatever
// is bought, at once and whenever the list opens again; nothing else has one.
TEST_F(ShopTest, OwnedItemsWearATick) {
    auto ticked = [this](int k) {
        stage::Node* t = at("buttons_mc/b_" + std::to_string(k) + "/owned");
        return t && t->visible();
    };
    Data::TOTAL_MONEY = 100000;
    open("stable");
    openCategory(3);
    EXPECT_TRUE(ticked(1));
    for (int k = 2; k <= 4; ++k) EXPECT_FALSE(ticked(k)) << k;
    tapItem(2);
    tap(at("buttons_mc/buy_button"));
    ticks(20);
    tap(at("buy_pop/buy_in_popup"));
    ticks(30);
    EXPECT_TRUE(ticked(2)) << "bought: ticked at once";
    EXPECT_FALSE(ticked(3));
    backToCategories();
    openCategory(3);
    EXPECT_TRUE(ticked(1));
    EXPECT_TRUE(ticked(2));
    EXPECT_FALSE(ticked(3));
    // the tick stays inside its button
    auto b = at("buttons_mc/b_2")->bounds();
    auto t = at("buttons_mc/b_2/owned")->bounds();
    EXPECT_LE(t.right(), b.right() + 4);
    EXPECT_GE(t.y, b.y - 4);
}

// The stable behind the shop's lists reaches the left edge: no strip of what lies behind it.
TEST_F(ShopTest, TheSceneFillsTheScreenUpToTheLists) {
    for (const char* label : {"stable", "horse"}) {
        SCOPED_TRACE(label);
        open(label);
        stage::Node* scene = at(std::string(label) == "stable" ? "deco_mc" : "deco_mc2");
        ASSERT_NE(scene, nullptr);
        auto b = scene->bounds();
        EXPECT_LE(b.x, 0);
        EXPECT_GE(b.right(), at("list_back")->bounds().x);
    }
}

// The price tag stands beside the item tried on, never over it: the curtains show whole.
TEST_F(ShopTest, ThePriceTagLeavesTheItemTriedOnInView) {
    struct Case {
        const char* label;
        int category, item;
    } cases[] = {{"stable", 3, 2}, {"stable", 3, 4}, {"stable", 4, 3}, {"horse", 6, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + std::to_string(c.category) + "/" + std::to_string(c.item));
        Data::TOTAL_MONEY = 100000;
        open(c.label);
        openCategory(c.category);
        tapItem(c.item);
        ticks(20);
        ASSERT_TRUE(shown("buttons_mc/buy_button"));
        auto tag = at("buttons_mc/buy_button")->bounds();
        auto item = at("deco_mc/holder_" + std::to_string(c.category))->bounds();
        EXPECT_FALSE(tag.intersects(item)) << "tag " << tag.x << "," << tag.y << " " << tag.w << "x" << tag.h;
        // and it still points at the list from its edge
        EXPECT_NEAR(tag.right(), at("list_back")->bounds().x, 40);
        backToCategories();
        tap(at("done"));
        ticks(10);
    }
}

// One coin short: the tag wiggles and nothing opens.
TEST_F(ShopTest, ShortOfCoinsTheTagWiggles) {
    Data::TOTAL_MONEY = 1499;
    open("stable");
    openCategory(1);
    tapItem(6);
    tap(at("buttons_mc/buy_button"));
    ticks(1);
    EXPECT_FALSE(shop()->popupOpen());
    EXPECT_GT(frame(screenName() + "/buttons_mc/buy_button"), 1);
    ticks(30);
    EXPECT_EQ(frame(screenName() + "/buttons_mc/buy_button"), 1);
    EXPECT_EQ(Data::TOTAL_MONEY, 1499);
    EXPECT_EQ(Data::DECO_ARRAY[0][1], 1);
}

// Trying an item on shows it at once; going back shows the equipped one again; equipping an
// owned item keeps it.
TEST_F(ShopTest, TryOnThenBackShowsTheEquippedItem) {
    Data::BUYED_ARRAY[1][6] = {1, 4};
    Data::DECO_ARRAY[1][6] = 4;
    open("horse");
    EXPECT_EQ(holderFrame(6), 4);
    openCategory(6);
    tapItem(9);
    EXPECT_EQ(holderFrame(6), 9);
    EXPECT_TRUE(shown("buttons_mc/buy_button"));
    backToCategories();
    EXPECT_EQ(holderFrame(6), 4);
    EXPECT_TRUE(at("cat_holder")->visible());
    EXPECT_FALSE(at("buttons_mc")->visible());

    // The list goes at once with the arrow back: a tap just after it where an item stood finds the
    // sign growing back there, and tries nothing on.
    openCategory(6);
    stage::Point where = at("buttons_mc/b_2")->localToGlobal({0, 0});
    tap(at("b_0"));
    EXPECT_FALSE(at("buttons_mc")->visible());
    ticks(2);
    game->stage().pointerDown(where.x, where.y);
    game->stage().pointerUp(where.x, where.y);
    game->stage().flushInput();
    ticks(60);
    EXPECT_EQ(holderFrame(6), 4);
    EXPECT_EQ(shop()->category(), 3) << "the sign of the second row opened";
    EXPECT_FALSE(at("buttons_mc/buy_button")->visible());
    backToCategories();

    openCategory(6);
    tapItem(1);
    EXPECT_EQ(holderFrame(6), 1);
    tap(at("buttons_mc/equip_button"));
    EXPECT_EQ(Data::DECO_ARRAY[1][6], 1);
    EXPECT_FALSE(at("buttons_mc/equip_button")->visible());
    backToCategories();
    EXPECT_EQ(holderFrame(6), 1);
}

// "horse" and "makeup" change the same list, and every scene of the pony shows it.
TEST_F(ShopTest, HorseAndMakeupShareThePony) {
    Data::TOTAL_MONEY = 10000;
    open("makeup");
    openCategory(12);
    tapItem(3);
    ASSERT_TRUE(shown("buttons_mc/buy_button"));
    tap(at("buttons_mc/buy_button"));
    ticks(20);
    ASSERT_TRUE(shop()->popupOpen());
    tap(at("buy_pop/buy_in_popup"));
    ticks(30);
    EXPECT_EQ(Data::DECO_ARRAY[1][12], 3);
    open("horse");
    EXPECT_EQ(holderFrame(12), 3);
    open("stable");
    auto* pony = dynamic_cast<stage::Clip*>(at("deco_mc2/holder_12"));
    ASSERT_NE(pony, nullptr);
    EXPECT_EQ(pony->currentFrame(), 3);
    outer().gotoAndStop("view");
    ticks(1);
    EXPECT_EQ(frame("screen_13/decoHorse_mc/holder_12"), 3);
}

// A wing won in the daily reward is owned: the shop offers to put it on.
TEST_F(ShopTest, ADailyPrizeShowsOwned) {
    Data::BUYED_ARRAY[1][10].push_back(4);
    Data::TOTAL_MONEY = 0;
    open("horse");
    openCategory(10);
    tapItem(4);
    EXPECT_TRUE(shown("buttons_mc/equip_button"));
    EXPECT_FALSE(at("buttons_mc/buy_button")->visible());
    tap(at("buttons_mc/equip_button"));
    EXPECT_EQ(Data::DECO_ARRAY[1][10], 4);
    tapItem(5);
    EXPECT_TRUE(shown("buttons_mc/buy_button"));
}

// A released list comes to rest on the 125 px grid of its home, or pinned at an end.
TEST_F(ShopTest, ReleasedListsSettleOnTheGridOrAnEnd) {
    struct Drag {
        const char* label;
        int category;  // 0: the category list
        double dy;
        int steps;
    };
    const Drag drags[] = {
        {"horse", 0, -200, 10}, {"horse", 0, -60, 12},  {"horse", 0, 300, 10}, {"girl", 0, -450, 3},
        {"horse", 4, -180, 10}, {"horse", 4, -480, 2},  {"stable", 1, -90, 9}, {"girl", 7, -40, 10},
        {"stable", 6, -120, 10}, {"horse", 10, 62.5, 10},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(std::string(d.label) + " " + std::to_string(d.category) + " " + std::to_string(d.dy));
        open(d.label);
        if (d.category) openCategory(d.category);
        stage::Node* list = at(d.category ? "buttons_mc" : "cat_holder");
        glimmer::DragScroller* s = d.category ? shop()->itemScroller() : shop()->categoryScroller();
        ASSERT_NE(s, nullptr);
        double home = list->y();
        const stage::Rect box = s->settings().boundingBox;
        // Pressed on the list and let go over the screen: upwards from low down, downwards from high up.
        double x = 1166, y = d.dy < 0 ? 700 : 230;
        game->stage().pointerDown(x, y);
        ticks(1);
        for (int i = 1; i <= d.steps; ++i) {
            game->stage().pointerMove(x, y + d.dy * i / d.steps);
            ticks(1);
        }
        game->stage().pointerUp(x, y + d.dy);
        ticks(120);
        double at = list->y();
        double k = (at - home) / 125;
        bool onGrid = std::abs(k - std::round(k)) < 1e-6;
        bool pinned = std::abs(at - box.y) < 1e-6 || std::abs(at - box.bottom()) < 1e-6;
        EXPECT_TRUE(onGrid || pinned) << "rests at " << at << " (home " << home << ", box " << box.y << ".." << box.bottom() << ")";
        EXPECT_GE(at, box.y - 1e-6);
        EXPECT_LE(at, box.bottom() + 1e-6);
    }
}

// A finger let go anywhere ends the list's drag: outside the window on every side, or over
// another screen's node laid on top of the shop. The list then glides and rests on its grid.
TEST_F(ShopTest, AListLetGoAnywhereStopsFollowingThePointer) {
    struct Release {
        const char* where;
        double x, y;
        bool cover;  // a node above the shop takes the release
    };
    const Release releases[] = {
        {"below the window", 1166, 860, false}, {"right of the window", 1330, 500, false},
        {"left of the window", -40, 500, false}, {"above the window", 1166, -50, false},
        {"over a node on top", 1166, 400, true},
    };
    for (const Release& r : releases) {
        SCOPED_TRACE(r.where);
        open("horse");
        glimmer::DragScroller* s = shop()->categoryScroller();
        ASSERT_NE(s, nullptr);
        stage::Node* list = at("cat_holder");
        stage::NodePtr cover;
        if (r.cover) {
            auto c = stage::make<stage::Shape>();
            c->beginFill(0xFFFFFF);
            c->drawRect(0, 0, 1280, 800);
            c->endFill();
            c->setVisible(false);  // shown once the list is pressed
            game->stage().root().addChild(c);
            cover = c;
        }
        game->stage().pointerDown(1166, 700);
        ticks(1);
        if (cover) cover->setVisible(true);
        for (int i = 1; i <= 10; ++i) {
            game->stage().pointerMove(1166, 700 - 30 * i);
            ticks(1);
        }
        ASSERT_TRUE(s->dragging());
        game->stage().pointerMove(r.x, r.y);
        ticks(1);
        game->stage().pointerUp(r.x, r.y);
        ticks(1);
        EXPECT_FALSE(s->dragging());
        EXPECT_EQ(game->stage().dragged(), nullptr);
        ticks(120);
        double rest = list->y();
        game->stage().pointerMove(1166, 300);
        ticks(5);
        EXPECT_DOUBLE_EQ(list->y(), rest) << "the list still follows the pointer";
        if (cover) cover->removeFromParent();
    }
}

// Four rows or fewer do not scroll: the make-up screen's four categories stay put.
TEST_F(ShopTest, AShortListDoesNotScroll) {
    open("makeup");
    EXPECT_EQ(shop()->categoryScroller(), nullptr);
    double y = at("cat_holder")->y();
    game->stage().pointerDown(1166, 460);
    for (int i = 1; i <= 10; ++i) {
        game->stage().pointerMove(1166, 460 - 30 * i);
        ticks(1);
    }
    game->stage().pointerUp(1166, 160);
    ticks(60);
    EXPECT_EQ(at("cat_holder")->y(), y);
}

// A press that became a drag buys nothing, opens no category and tries nothing on.
TEST_F(ShopTest, APressThatBecameADragDoesNothing) {
    Data::TOTAL_MONEY = 10000;
    open("horse");
    auto dragOver = [&](stage::Node* n, bool tile) {
        ASSERT_NE(n, nullptr);
        stage::Point c = tile ? n->localToGlobal({0, 0}) : n->bounds().center();
        game->stage().pointerDown(c.x, c.y);
        ticks(1);
        for (int i = 1; i <= 9; ++i) {
            game->stage().pointerMove(c.x, c.y + (i % 2 ? 3 : -3));
            ticks(1);
        }
        game->stage().pointerUp(c.x, c.y);
        game->stage().flushInput();
        ticks(40);
    };
    dragOver(at("cat_holder/cat_3"), true);
    EXPECT_EQ(shop()->category(), 0);
    EXPECT_FALSE(at("buttons_mc")->visible());

    openCategory(3);
    dragOver(at("buttons_mc/b_5"), true);
    EXPECT_EQ(holderFrame(3), 1);
    EXPECT_FALSE(at("buttons_mc/buy_button")->visible());

    tapItem(5);
    ASSERT_TRUE(shown("buttons_mc/buy_button"));
    dragOver(at("buttons_mc/buy_button"), false);
    EXPECT_FALSE(shop()->popupOpen());
    EXPECT_EQ(Data::TOTAL_MONEY, 10000);
}

// The confirmation buys once, and only the item it was opened for.
TEST_F(ShopTest, TheConfirmationBuysOnceAndOnlyItsItem) {
    struct Case {
        const char* what;
        bool doubleTap;    // a second tap on buy while it shrinks
        int otherItem;     // an item tapped while it shows (0: none)
        int coinsLater;    // coins changed while it shows (-1: left alone)
    };
    const Case cases[] = {
        {"double tap", true, 0, -1},
        {"another item tapped", false, 7, -1},
        {"another item, then a double tap", true, 9, -1},
        {"coins gone meanwhile", false, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Data::TOTAL_MONEY = 5000;
        Data::PLAYER_XP = 0;
        Data::DECO_ARRAY[0][5] = 1;
        Data::BUYED_ARRAY[0][5] = {1};
        open("stable");
        openCategory(5);
        tapItem(4);  // 1500
        tap(at("buttons_mc/buy_button"));
        ticks(20);
        ASSERT_TRUE(shop()->popupOpen());
        if (c.otherItem) tapTile(at("buttons_mc/b_" + std::to_string(c.otherItem)));
        if (c.coinsLater >= 0) Data::TOTAL_MONEY = c.coinsLater;
        tap(at("buy_pop/buy_in_popup"));
        if (c.doubleTap) {
            ticks(2);
            tap(at("buy_pop/buy_in_popup"));
        }
        ticks(30);
        const auto& owned = Data::BUYED_ARRAY[0][5];
        if (c.coinsLater >= 0) {
            EXPECT_EQ(Data::TOTAL_MONEY, c.coinsLater);
            EXPECT_EQ(owned, std::vector<int>{1});
            EXPECT_EQ(Data::DECO_ARRAY[0][5], 1);
            continue;
        }
        EXPECT_EQ(Data::TOTAL_MONEY, 3500);
        EXPECT_EQ(Data::PLAYER_XP, 15);
        EXPECT_EQ(owned, (std::vector<int>{1, 4}));
        EXPECT_EQ(Data::DECO_ARRAY[0][5], 4);
        if (c.otherItem) {
            auto o = std::find(owned.begin(), owned.end(), c.otherItem);
            EXPECT_EQ(o, owned.end());
        }
    }
}

// Leaving saves and follows the leave routing.
TEST_F(ShopTest, DoneLeavesThroughTheRouting) {
    Session::firstTime = false;
    open("girl");
    tap(at("done"));
    ticks(2);
    EXPECT_EQ(outer().currentFrameLabel(), "view");
}

TEST(ShopPrices, TextsAndExperience) {
    struct Case {
        int price;
        const char* text;
        int xp;
    };
    const Case cases[] = {{100, "100", 1}, {800, "800", 8}, {1000, "1k", 10}, {1500, "1.5k", 15},
                          {2500, "2.5k", 25}, {5000, "5k", 50}, {15000, "15k", 150}, {100000, "100k", 1000}};
    for (const Case& c : cases) {
        EXPECT_EQ(glimmer::priceText(c.price), c.text);
        EXPECT_EQ(glimmer::experienceFor(c.price), c.xp);
    }
    EXPECT_EQ(glimmer::priceOf(Catalogue::Horse, 10, 12), 100000);
    EXPECT_EQ(glimmer::priceOf(Catalogue::Horse, 10, 1), 0);
    EXPECT_EQ(glimmer::priceOf(Catalogue::Horse, 10, 13), 0);
    EXPECT_EQ(glimmer::itemCount(Catalogue::Girl, 11), 0);
}

}  // namespace
