// The hub through the real scenes: the stable view, the activity map and its scroller, the
// decoration chooser and the promo page; the scroller's grid rule on a small strip of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/data.h"
#include "core/drag_scroller.h"
#include "core/dressing.h"
#include "core/names.h"
#include "game_fixture.h"
#include "hub/activity_map.h"
#include "stage/content.h"
#include "stage/render.h"

using glimmer::Data;
using glimmer::Session;

namespace {

constexpr double kStart = -350, kEnd = -5595;
constexpr double kLeftEdge = 1280 - 7227;
constexpr int kTicksPerSpring = 9;  // 0.3 s at 30 ticks per second

class HubTest : public GameTest {
protected:
    void toView() {
        toTitle();
        tap(node("title/play_button"));
        ASSERT_EQ(outer().currentFrameLabel(), "view");
        ticks(4);  // the status display is refreshed 0.1 s after the view opens
    }
    void toMap() {
        toView();
        enterMap();
    }
    void enterMap() {
        if (outer().currentFrameLabel() != "view") outer().gotoAndStop("view");
        tap(node("screen_13/play_button"));
        ASSERT_EQ(outer().currentFrameLabel(), "LS");
        ticks(4);  // init: status display and the back button
    }
    glimmer::ActivityMap* map() { return dynamic_cast<glimmer::ActivityMap*>(node("screen_3")); }
    glimmer::DragScroller& scroller() { return *map()->scroller(); }
    double mapX() { return node("screen_3/map")->x(); }

    void down(double x, double y = 300) { game->stage().pointerDown(x, y); ticks(1); }
    void move(double x, double y = 300) { game->stage().pointerMove(x, y); ticks(1); }
    void up(double x, double y = 300) { game->stage().pointerUp(x, y); ticks(1); }
    /// Presses at x, moves by dx per tick `steps` times, holds still a tick and lets go.
    void dragStill(double x, double dx, int steps) {
        down(x);
        for (int i = 1; i <= steps; ++i) move(x + dx * i);
        move(x + dx * steps);
        up(x + dx * steps);
    }
    /// Same, but lets go while still moving (a fling).
    void fling(double x, double dx, int steps) {
        down(x);
        for (int i = 1; i <= steps; ++i) move(x + dx * i);
        up(x + dx * steps);
    }
    /// Puts a map button in the middle of the screen and taps it.
    void tapButton(const std::string& name) {
        stage::Node* b = node("screen_3/map/" + name);
        ASSERT_NE(b, nullptr) << name;
        node("screen_3/map")->setX(640 - b->x());
        tap(b);
    }
};

TEST_F(HubTest, FirstVisitStartsAtTheLeftAndClearsTheFirstTimeFlag) {
    Data::FIRST_TIME = true;
    toMap();
    EXPECT_EQ(mapX(), kStart);
    EXPECT_FALSE(Data::FIRST_TIME);
    EXPECT_EQ(Session::LSX, Data::kNoPosition);
}

TEST_F(HubTest, ReleasedBeyondAnEndTheMapSpringsBackToItsSoftLimit) {
    struct Case {
        const char* name;
        double from, pointer, dx;  // map x, pointer x, pointer travel per tick (10 ticks, on screen)
        double edge;               // where the box stops the drag
        double rest;               // where it springs back to
    } cases[] = {{"right end", kStart, 100, 60, 0, kStart}, {"left end", -5000, 1200, -112, kLeftEdge, kEnd}};
    toMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node("screen_3/map")->setX(c.from);
        dragStill(c.pointer, c.dx, 10);
        // The release tick already ran the first inertia tick and started the spring.
        EXPECT_EQ(mapX(), c.edge);
        ticks(kTicksPerSpring - 1);
        EXPECT_NE(mapX(), c.rest);
        ticks(1);
        EXPECT_EQ(mapX(), c.rest);
        ticks(10);
        EXPECT_EQ(mapX(), c.rest);
    }
}

TEST_F(HubTest, AFlingSlowsByFifteenPercentInsideAndSeventyPercentBeyondTheLimits) {
    toMap();
    node("screen_3/map")->setX(-2000);
    fling(900, -40, 5);
    // The release tick moved the strip once with the last speed and applied friction once.
    EXPECT_DOUBLE_EQ(scroller().menuVelocity, -40 * 0.85);
    while (scroller().gliding()) {
        double v = scroller().menuVelocity, x = mapX();
        ticks(1);
        EXPECT_DOUBLE_EQ(mapX(), x + v);
        if (scroller().gliding()) {
            EXPECT_DOUBLE_EQ(scroller().menuVelocity, v * 0.85);
            EXPECT_GT(std::abs(scroller().menuVelocity), 5);
        }
    }
    EXPECT_LE(std::abs(scroller().menuVelocity), 5);
    double rest = mapX();
    ticks(20);
    EXPECT_EQ(mapX(), rest);  // inside the limits it stays where it stopped

    // Past the right-hand limit the speed falls by 70 % per tick.
    node("screen_3/map")->setX(-420);
    fling(400, 50, 4);
    double v = scroller().menuVelocity;
    ASSERT_GT(mapX(), -350);
    ticks(1);
    EXPECT_DOUBLE_EQ(scroller().menuVelocity, v * 0.3);
    ticks(kTicksPerSpring + 2);
    EXPECT_EQ(mapX(), kStart);
}

TEST_F(HubTest, EightMovesAreStillATapAndTheNinthMakesADrag) {
    struct Case {
        int moves;
        bool opens;
    } cases[] = {{8, true}, {9, false}};
    toMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        if (outer().currentFrameLabel() != "LS") enterMap();
        node("screen_3/map")->setX(kStart);
        auto centre = node("screen_3/map/b_2")->bounds().center();
        down(centre.x, centre.y);
        for (int i = 1; i <= c.moves; ++i) move(centre.x + (i % 2), centre.y);
        EXPECT_EQ(scroller().mouseMoved, !c.opens);
        up(centre.x, centre.y);
        EXPECT_EQ(outer().currentFrame(), c.opens ? 5 : 3);
    }
    // After a drag that ended on a button the back button still works.
    tap(node("back"));
    EXPECT_EQ(outer().currentFrameLabel(), "view");
}

TEST_F(HubTest, LeavingTheScreenWhileDraggingLetsGoAndTheMapGlidesOn) {
    toMap();
    node("screen_3/map")->setX(-3000);
    down(400);
    move(340);
    move(280);
    ASSERT_TRUE(scroller().dragging());
    game->stage().pointerMove(-20, 300);  // 300 px to the left, off the screen
    ticks(1);
    EXPECT_FALSE(scroller().dragging());
    EXPECT_TRUE(scroller().gliding());
    EXPECT_DOUBLE_EQ(scroller().menuVelocity, -300);
    double x = mapX();
    move(600);  // the pointer no longer moves the map
    EXPECT_DOUBLE_EQ(mapX(), x - 300);
    up(600);
    EXPECT_TRUE(scroller().gliding());
}

TEST_F(HubTest, TouchingAGlidingMapStopsItAtOnce) {
    toMap();
    node("screen_3/map")->setX(-3000);
    fling(900, -60, 4);
    ticks(2);
    ASSERT_TRUE(scroller().gliding());
    down(700);
    EXPECT_FALSE(scroller().gliding());
    double x = mapX();
    move(700);
    ticks(5);
    EXPECT_EQ(mapX(), x);
    up(700);
}

TEST_F(HubTest, OpeningAScreenRemembersThePositionAndSavesButBackDoesNot) {
    toMap();
    dragStill(900, -50, 8);  // to about -750
    ticks(30);
    double opened = mapX();
    ASSERT_LT(opened, kStart);
    Data::TOTAL_MONEY = 4242;  // unsaved until the map opens a screen
    tap(node("screen_3/map/b_2"));
    EXPECT_EQ(outer().currentFrame(), 5);
    EXPECT_EQ(Session::LSX, opened);

    outer().gotoAndStop("LS");
    ticks(4);
    EXPECT_EQ(mapX(), opened);
    dragStill(900, -60, 10);
    ticks(30);
    EXPECT_NE(mapX(), opened);
    tap(node("back"));
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    enterMap();
    EXPECT_EQ(mapX(), opened);
    EXPECT_EQ(Session::LSX, opened);

    // The save happened; the remembered place itself is for this run only.
    boot();
    EXPECT_EQ(Data::TOTAL_MONEY, 4242);
    toMap();
    EXPECT_EQ(mapX(), kStart);
}

TEST_F(HubTest, EachButtonOpensItsScreen) {
    struct Case {
        const char* button;
        int frame;
    } cases[] = {{"b_1", 4},   {"b_2", 5},   {"b_3", 6},   {"b_4", 7},   {"b_5", 8},  {"b_6", 9},
                 {"b_15", 18}, {"b_16", 19}, {"b_17", 20}, {"b_18", 21}, {"b_19", 22}, {"b_44", 17}};
    toMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        outer().gotoAndStop("LS");
        ticks(4);
        tapButton(c.button);
        EXPECT_EQ(outer().currentFrame(), c.frame);
    }
    EXPECT_EQ(outer().currentFrameLabel(), "decoration");
}

TEST_F(HubTest, TheGiftSignShowsOnlyWithMoreGamesOnOffer) {
    toMap();
    stage::Node* gift = node("screen_3/map/goPromo");
    ASSERT_NE(gift, nullptr);
    EXPECT_FALSE(gift->visible()) << "no feed: no gift sign (as no pink button)";
    EXPECT_FALSE(node("more_games")->visible());
    node("screen_3/map")->setX(640 - gift->x());
    auto c = gift->localToGlobal({0, 0});
    game->stage().pointerDown(c.x, c.y);
    game->stage().pointerUp(c.x, c.y);
    game->stage().flushInput();
    EXPECT_EQ(outer().currentFrameLabel(), "LS") << "nothing where it would stand";

    settingsOverride = {{"more_games_feed_url", "http://127.0.0.1:9/feed.xml"}};
    boot();
    toMap();
    EXPECT_TRUE(node("screen_3/map/goPromo")->visible());
    EXPECT_FALSE(node("more_games")->visible()) << "the pink button waits for the feed's first tile";
    tapButton("goPromo");
    EXPECT_EQ(outer().currentFrameLabel(), "promo");
}

TEST_F(HubTest, PromoAndTheDecorationChooserLeadOnAndBackToTheMap) {
    settingsOverride = {{"more_games_feed_url", "http://127.0.0.1:9/feed.xml"}};
    boot();
    toMap();
    double before = Session::LSX;
    tapButton("goPromo");
    EXPECT_EQ(outer().currentFrameLabel(), "promo");
    EXPECT_EQ(Session::LSX, before);
    tap(node("screen_16/back"));
    EXPECT_EQ(outer().currentFrameLabel(), "LS");

    for (const char* target : {"stable", "horse", "makeup", "girl"}) {
        SCOPED_TRACE(target);
        outer().gotoAndStop("decoration");
        stage::Node* door = nullptr;
        for (const auto& c : node("screen_17")->children())
            if (c->name().starts_with(std::string("goto_") + target + "_")) door = c.get();
        ASSERT_NE(door, nullptr);
        tap(door);
        EXPECT_EQ(outer().currentFrameLabel(), target);
    }
    outer().gotoAndStop("decoration");
    tap(node("screen_17/back"));
    EXPECT_EQ(outer().currentFrameLabel(), "LS");
}

TEST_F(HubTest, APendingSkipRewardIsGrantedOnEntryOnce) {
    toView();
    Session::skipStep = true;
    Session::stepToSkip = 1;
    Data::FACIAL_HEALTH = 20;
    double diamonds = Data::DIAMONDS;
    enterMap();
    EXPECT_EQ(Data::FACIAL_HEALTH, 100);
    EXPECT_EQ(Data::DIAMONDS, diamonds + 1);
    EXPECT_FALSE(Session::skipStep);
    tap(node("back"));
    enterMap();
    EXPECT_EQ(Data::DIAMONDS, diamonds + 1);
}

TEST_F(HubTest, TheStableViewShowsTheDirtTheBackdropAndTheOutfit) {
    toView();
    for (int clean : {0, 1, 2, 3}) {
        SCOPED_TRACE(clean);
        Data::STABLE_CLEAN = clean;
        outer().gotoAndStop("LS");
        outer().gotoAndStop("view");
        EXPECT_DOUBLE_EQ(node("screen_13/deco_mc/dirt_stable")->alpha(), 1 - clean / 3.0);
    }
    std::set<int> backdrops;
    for (int i = 0; i < 12; ++i) {
        outer().gotoAndStop("LS");
        outer().gotoAndStop("view");
        int f = frame("screen_13/maps");
        EXPECT_GE(f, 1);
        EXPECT_LE(f, 6);
        backdrops.insert(f);
    }
    EXPECT_GT(backdrops.size(), 1u);

    // The pony's blanket shows on both of its layers.
    Data::DECO_ARRAY[1][4] = 3;
    outer().gotoAndStop("LS");
    outer().gotoAndStop("view");
    auto* extra = dynamic_cast<stage::Clip*>(node("screen_13/decoHorse_mc/extra_4_1"));
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->currentFrame(), std::min(3, extra->totalFrames()));
    EXPECT_EQ(extra->currentFrame(), frame("screen_13/decoHorse_mc/holder_4"));

    tap(node("screen_13/play_button"));
    EXPECT_EQ(outer().currentFrameLabel(), "LS");
}

// --- the rules on nodes of our own -----------------------------------------------------------

std::shared_ptr<stage::Clip> clipOf(const std::string& name, int frames) {
    auto tl = std::make_shared<stage::Timeline>();
    tl->totalFrames = frames;
    tl->stopped = true;
    auto c = std::make_shared<stage::Clip>(tl);
    c->setName(name);
    return c;
}

TEST(DressScene, EverySlotAndItsCompanionsShowTheEquippedItem) {
    Data::reset();
    auto scene = stage::make<stage::Node>();
    for (const char* n : {"holder_4", "extra_4_1", "extra_4_3", "holder_12", "extra_12_1", "body", "holder_x"})
        scene->addChild(clipOf(n, 9));
    Data::DECO_ARRAY[glimmer::kHorseRow][4] = 5;
    Data::DECO_ARRAY[glimmer::kHorseRow][12] = 7;
    glimmer::dress(scene.get(), Data::DECO_ARRAY[glimmer::kHorseRow]);
    auto f = [&](const char* n) { return dynamic_cast<stage::Clip*>(scene->getChildByName(n))->currentFrame(); };
    EXPECT_EQ(f("holder_4"), 5);
    EXPECT_EQ(f("extra_4_1"), 5);
    EXPECT_EQ(f("extra_4_3"), 5);
    EXPECT_EQ(f("holder_12"), 7);
    EXPECT_EQ(f("extra_12_1"), 7);
    EXPECT_EQ(f("body"), 1);
    EXPECT_EQ(f("holder_x"), 1);
    EXPECT_EQ(glimmer::nameNumber("holder_12_b"), 12);
    EXPECT_EQ(glimmer::nameNumber("holder"), -1);
    EXPECT_EQ(glimmer::nameNumber("holder_x"), -1);
    Data::reset();
}

TEST(DragScroller, AShopListSettlesOnTheNearerGridLineAndAHalfwayTieGoesDown) {
    struct Case {
        double offset;   // released this far below a grid line, at rest
        double settles;  // grid line it settles on, relative to the same line
    } cases[] = {{40, 0}, {90, 125}, {62.5, 125}, {-40, 0}, {-62.5, 0}, {-90, -125}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        stage::Stage st;
        auto shop = stage::make<stage::Node>();
        st.root().addChild(shop);
        auto list = stage::make<stage::Shape>();
        list->beginFill(0x336699);
        list->drawRect(0, 0, 200, 1000);
        list->endFill();
        list->setPos(100, 215);  // the box's top for a 1000 px list
        shop->addChild(list);
        glimmer::DragScroller sc(glimmer::decorationShopScroller(*list, *shop, 1000));
        EXPECT_EQ(sc.settings().boundingBox.y, 215);
        EXPECT_EQ(sc.settings().boundingBox.h, 500);
        double line = 215 + 250;  // two rows down
        st.pointerDown(150, 300);
        st.tick();
        double y = 300 + line - 215 + c.offset;
        st.pointerMove(150, y);
        st.tick();
        st.tick();  // held still: no speed left
        st.pointerUp(150, y);  // let go over the list
        st.tick();
        EXPECT_DOUBLE_EQ(list->y(), line + c.offset);
        for (int i = 0; i < 15; ++i) st.tick();  // 0.5 s
        EXPECT_DOUBLE_EQ(list->y(), line + c.settles);
        // The shop's list does not let go when the pointer leaves the screen.
        st.pointerDown(150, 700);
        st.tick();
        st.pointerMove(150, 900);
        st.tick();
        EXPECT_TRUE(sc.dragging());
        st.pointerUp(150, 900);
        st.tick();
    }
}

TEST(DragScroller, ADroppedScrollerLeavesTheStripAlone) {
    stage::Stage st;
    auto strip = stage::make<stage::Shape>();
    strip->beginFill(0x336699);
    strip->drawRect(0, 0, 7227, 800);
    strip->endFill();
    st.root().addChild(strip);
    auto sc = std::make_unique<glimmer::DragScroller>(glimmer::activityMapScroller(*strip, Data::kNoPosition));
    EXPECT_EQ(strip->x(), kStart);
    st.pointerDown(600, 300);
    st.tick();
    st.pointerMove(500, 300);
    st.tick();
    ASSERT_TRUE(sc->dragging());
    sc.reset();
    st.pointerMove(300, 300);
    st.pointerUp(300, 300);
    for (int i = 0; i < 20; ++i) st.tick();
    EXPECT_EQ(strip->x(), kStart - 100);
    EXPECT_EQ(st.dragged(), nullptr);
    EXPECT_FALSE(strip->hasListener(stage::Ev::EnterFrame));
    EXPECT_FALSE(strip->hasListener(stage::Ev::Down));
    EXPECT_FALSE(st.root().hasListener(stage::Ev::Move));
    EXPECT_FALSE(st.root().hasListener(stage::Ev::Up));
}

}  // namespace

// Nothing important sits under the status display: the map's sun shows its face when the map
// opens. The picture is drawn without the status display and the butterflies, and the sun-yellow
// pixels under the display's band are counted.
TEST_F(HubTest, TheMapsSunIsNotHiddenByTheStatusDisplay) {
    toMap();
    ASSERT_EQ(mapX(), kStart);
    for (auto& n : outer().children())
        if (n.get() != outer().childAt(0)) n->setVisible(false);
    if (auto* fl = node("screen_3/map/butterflies")) fl->setVisible(false);
    stage::Renderer r(1280, 800);
    const stage::Image& img = r.render(game->stage());
    auto sunny = [](std::uint32_t c) {
        int red = c >> 16 & 0xFF, green = c >> 8 & 0xFF, blue = c & 0xFF;
        return red >= 0xF0 && green >= 0xC8 && blue <= 0xB0 && red - blue >= 0x50;
    };
    int band = 0, below = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x)
            if (sunny(img.at(x, y))) ++(y < 175 ? band : below);
    EXPECT_GT(below, 8000) << "the sun is on the left of the first screenful";
    EXPECT_LT(band, below / 10) << "most of the sun is under the status display";
}
