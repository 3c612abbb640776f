// The stable view through the real scene: everything in the stable answers a tap with a movement
// and a sound and changes nothing of the game; the pony looks as its bars say (hungry, dusty,
// tired, or glowing when all is well), in the stable and while it is fed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/data.h"
#include "core/pony_needs.h"
#include "game_fixture.h"
#include "stage/clip.h"

using glimmer::Data;
using glimmer::Session;

namespace {

class StableViewTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
        Session::firstTime = false;
    }
    /// The stable view opened afresh on the game state as it is now.
    void openView() {
        outer().gotoAndStop("LS");
        ticks(1);
        outer().gotoAndStop("view");
        ticks(10);
        audio->takePlays();
    }
    /// A point where a child's tap lands on `n` (or a part of it), nothing above it taking it: the
    /// nearest to the middle of what shows of it, with the points round it landing there too.
    std::optional<stage::Point> tapPoint(stage::Node* n) {
        stage::Rect b = n->bounds();
        auto lands = [&](double x, double y) {
            return x > 0 && y > kStatusBand && x < 1280 && y < 800 && n->contains(game->stage().hitTest({x, y}));
        };
        std::optional<stage::Point> best;
        double bestD = 1e18;
        const stage::Point mid = b.center();
        for (double y = b.y + 2; y < b.bottom(); y += 4)
            for (double x = b.x + 2; x < b.right(); x += 4) {
                if (!lands(x, y) || !lands(x - 6, y) || !lands(x + 6, y) || !lands(x, y - 6) || !lands(x, y + 6)) continue;
                double d = (x - mid.x) * (x - mid.x) + (y - mid.y) * (y - mid.y);
                if (d < bestD) bestD = d, best = stage::Point{x, y};
            }
        return best;
    }
    void tapAt(stage::Point p) {
        game->stage().pointerDown(p.x, p.y);
        game->stage().pointerUp(p.x, p.y);
        game->stage().flushInput();
    }
    int played(const std::string& name) {
        int n = 0;
        for (auto& p : audio->takePlays()) n += p.name == name;
        return n;
    }
    struct Look {
        double x, y, sx, sy, r;
        int frame;  // of what a tap leaves (a clip playing its own loop, as the pony, is left out)
        bool operator==(const Look&) const = default;
    };
    Look lookOf(stage::Node* n, bool frame = false) {
        auto* c = dynamic_cast<stage::Clip*>(n);
        return {n->x(), n->y(), n->scaleX(), n->scaleY(), n->rotation(), frame && c ? c->currentFrame() : 1};
    }
    static constexpr double kStatusBand = 175;  // the status display stands above
};

TEST_F(StableViewTest, EverythingInTheStableAnswersATapWithAMovementAndASound) {
    Data::STABLE_CLEAN = 0;  // the cobwebs are up
    struct Thing {
        const char* what;
        const char* tapped;  // under screen_13
        const char* moves;   // what moves (the thing itself, or what it leaves where it was tapped)
        const char* sound;
    };
    const std::vector<Thing> things = {
        {"the door", "deco_mc/door", "deco_mc/door", "DoorCreak"},
        {"the horseshoe", "deco_mc/horseshoe", "deco_mc/horseshoe", "Cui"},
        {"the cobweb in the left corner", "deco_mc/dirt_stable/cobweb_1", "deco_mc/dirt_stable/cobweb_1", "Bing"},
        {"the cobweb in the right corner", "deco_mc/dirt_stable/cobweb_2", "deco_mc/dirt_stable/cobweb_2", "Bing"},
        {"the cobweb by the window", "deco_mc/dirt_stable/cobweb_3", "deco_mc/dirt_stable/cobweb_3", "Bing"},
        {"the cactus", "deco_mc/holder_5/cactus", "deco_mc/holder_5/cactus", "JumpSound"},
        {"the pot plant", "deco_mc/holder_5/item_1", "deco_mc/holder_5/item_1", "TowelSound"},
        {"the floor", "deco_mc/holder_2", "straw_puff", "Broom"},
        {"the wall", "deco_mc/holder_1", "knock", "HammerSound"},
        {"the lantern", "deco_mc/holder_4", "deco_mc/holder_4", "Sparkle"},
        {"the window", "deco_mc/holder_3", "deco_mc/holder_3", "Cui"},
        {"the hay", "deco_mc/holder_6", "deco_mc/holder_6", "TowelSound"},
        {"the pony", "decoHorse_mc", "decoHorse_mc", "HorseSound"},
    };
    openView();
    const double coins = Data::TOTAL_MONEY;
    for (const Thing& t : things) {
        SCOPED_TRACE(t.what);
        stage::Node* tapped = node(std::string("screen_13/") + t.tapped);
        stage::Node* mover = node(std::string("screen_13/") + t.moves);
        ASSERT_NE(tapped, nullptr);
        ASSERT_NE(mover, nullptr);
        auto at = tapPoint(tapped);
        ASSERT_TRUE(at) << "a child's tap reaches it";
        const bool leaves = mover != tapped && !tapped->contains(mover);  // a puff, a knock
        const Look rest = lookOf(mover, leaves);
        tapAt(*at);
        ticks(3);
        EXPECT_FALSE(lookOf(mover, leaves) == rest) << "it moves";
        if (leaves) {
            stage::Rect drawn = mover->bounds();
            EXPECT_TRUE(drawn.contains(*at)) << "drawn where the finger was";
        }
        EXPECT_EQ(played(t.sound), 1) << "with " << t.sound;
        ticks(60);
        if (!leaves) {
            EXPECT_TRUE(lookOf(mover) == rest) << "and comes back to rest";
        } else {
            // what a tap leaves shows where the finger was, and then goes
            EXPECT_EQ(lookOf(mover, true).frame, 1) << "over";
            stage::Point drawnAt = mover->localToGlobal({0, 0});
            EXPECT_NEAR(drawnAt.x, at->x, 1e-6);
            EXPECT_NEAR(drawnAt.y, at->y, 1e-6);
        }
        EXPECT_EQ(outer().currentFrameLabel(), "view");
    }
    EXPECT_EQ(Data::TOTAL_MONEY, coins) << "taps change nothing of the game";
    EXPECT_EQ(Data::STABLE_CLEAN, 0);
}

TEST_F(StableViewTest, AStableSweptCleanHasNoCobwebsToTouch) {
    Data::STABLE_CLEAN = 3;
    openView();
    stage::Node* web = node("screen_13/deco_mc/dirt_stable/cobweb_1");
    ASSERT_NE(web, nullptr);
    stage::Point corner = web->localToGlobal({40, 40});
    tapAt(corner);
    ticks(3);
    EXPECT_EQ(web->scaleX(), 1);
    EXPECT_EQ(played("Bing"), 0);
    EXPECT_FALSE(web->contains(game->stage().hitTest(corner)));
}

TEST_F(StableViewTest, ThePonysLookFollowsTheBars) {
    struct Bars {
        const char* what;
        int washing, cleaning, horseshoe, spa, vet;
        int apples, carrots;  // the feed bar's halves, 0..3 each
        bool hungry, dusty, tired, glowing;
    };
    const std::vector<Bars> rows = {
        {"a new game's pony", 40, 40, 60, 60, 60, 1, 1, true, true, false, false},
        {"all cared for", 100, 100, 100, 100, 100, 3, 3, false, false, false, true},
        {"all full but the stable's sweeping", 100, 99, 100, 100, 100, 3, 3, false, false, false, false},
        {"unwashed", 40, 100, 100, 100, 100, 3, 3, false, true, false, false},
        {"washed a little", 41, 100, 100, 100, 100, 3, 3, false, false, false, false},
        {"hooves not cared for", 100, 100, 30, 100, 100, 3, 3, false, false, true, false},
        {"no spa for a while", 100, 100, 100, 10, 100, 3, 3, false, false, true, false},
        {"wants the vet", 100, 100, 100, 100, 0, 3, 3, false, false, true, false},
        {"one food eaten up", 100, 100, 100, 100, 100, 3, 0, false, false, false, false},
        {"hungry", 100, 100, 100, 100, 100, 1, 1, true, false, false, false},
        {"everything low", 0, 0, 0, 0, 0, 0, 0, true, true, true, false},
    };
    for (const Bars& b : rows) {
        SCOPED_TRACE(b.what);
        Data::STABLE_HEALTH = b.washing;
        Data::CLEAN_HEALTH = b.cleaning;
        Data::HORSESHOE_HEALTH = b.horseshoe;
        Data::FACIAL_HEALTH = b.spa;
        Data::DOCTOR_HEALTH = b.vet;
        Data::FEED_HEALTH = {0, b.apples, b.carrots};
        openView();
        auto shows = [&](const char* part) {
            stage::Node* n = node(std::string("screen_13/decoHorse_mc/") + part);
            EXPECT_NE(n, nullptr) << part;
            return n && n->visible();
        };
        EXPECT_EQ(shows("need_hungry"), b.hungry);
        EXPECT_EQ(shows("need_dust"), b.dusty);
        EXPECT_EQ(shows("need_tired"), b.tired);
        EXPECT_EQ(shows("need_glow"), b.glowing);
        // a look plays its loop while it shows and stands still while hidden
        for (const char* part : {"need_hungry", "need_dust", "need_tired", "need_glow"}) {
            auto* look = dynamic_cast<stage::Clip*>(node(std::string("screen_13/decoHorse_mc/") + part));
            ASSERT_NE(look, nullptr) << part;
            EXPECT_EQ(look->isPlaying(), look->visible()) << part;
            const int at = look->currentFrame();
            ticks(2);
            EXPECT_EQ(look->currentFrame() != at, look->visible()) << part;
        }
        // the looks are drawn on the pony, not beside it
        if (b.hungry) {
            stage::Rect pony = node("screen_13/decoHorse_mc/body")->bounds();
            stage::Rect bubble = node("screen_13/decoHorse_mc/need_hungry")->bounds();
            EXPECT_LT(bubble.y, pony.y) << "the dream of an apple floats above its back";
        }
    }
}

TEST_F(StableViewTest, FedUpThePonyNoLongerLooksHungry) {
    Data::FEED_HEALTH = {0, 0, 1};
    Data::count_1 = 9;
    outer().gotoAndStop("eating");
    ticks(1);
    ASSERT_TRUE(node("screen_8/horse/need_hungry")->visible()) << "hungry while fed";
    stage::Point from = node("screen_8/drag_1")->bounds().center(), to = node("screen_8/zone/mouth")->bounds().center();
    game->stage().pointerDown(from.x, from.y);
    ticks(1);
    game->stage().pointerMove(to.x, to.y);
    ticks(1);
    game->stage().pointerUp(to.x, to.y);
    ticks(1);
    ASSERT_EQ(Data::FEED_HEALTH[1], 3);
    EXPECT_FALSE(node("screen_8/horse/need_hungry")->visible()) << "the apples eaten up: fed";
}

}  // namespace
