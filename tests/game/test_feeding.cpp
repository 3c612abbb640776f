// Feeding and the catching game through the real scenes: portions dragged to the pony's mouth,
// the tenth one's reward, the way to the catching game and back; the spawner's rhythm, catches
// counted once, the row of ten, the basket's reach at both ends, the win that stocks the food
// again and is kept across a restart, and leaving through the back confirmation.
#include <gtest/gtest.h>

#include <set>

#include "care/catch_game.h"
#include "care/feeding.h"
#include "core/data.h"
#include "core/hud.h"
#include "core/notices.h"
#include "core/services.h"
#include "game_fixture.h"
#include "stage/library.h"

using glimmer::CatchGame;
using glimmer::Data;
using glimmer::Session;
using glimmer::FallingThing;
using glimmer::Feeding;

namespace {

// Plays the feeding screen and the catching game through pointer input and ticks, and checks them
// by node frames, texts, sounds and the saved counts. The two are joined by the static counts in
// Data: a count of 10 is a used-up food, which offers the catching game, and a win there sets it
// back to 0. Session::catchInstance carries which food is being won back, so it must be set before
// the "catch" frame opens. The helpers work on whichever screen is open, so a test opens one
// first, and boot() is used to prove that a value was stored.
double& countOf(int slot) { return slot == 1 ? Data::count_1 : Data::count_2; }
std::string slotName(const char* prefix, int slot) { return std::string(prefix) + std::to_string(slot); }

// Takes the plays out of the log whatever their name, so a second call counts just what sounded
// since the first. Two sounds from the same moment therefore cannot be counted with two calls.
int played(platform::HeadlessAudio& a, const std::string& name) {
    int n = 0;
    for (auto& p : a.takePlays()) n += p.name == name;
    return n;
}

// --- feeding -------------------------------------------------------------------------------------

class FeedTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
    }
    void open() {
        outer().gotoAndStop("eating");
        ticks(1);
        ASSERT_NE(screen(), nullptr);
        // Drops the sounds of getting here, so that played() counts from the open screen on. The
        // assertion above ends just this helper, not the test that called it.
        audio->takePlays();
    }
    // Looks the screen up anew on each call, because leaving the frame takes the old one away.
    // Null when the node is missing or of another type.
    Feeding* screen() { return dynamic_cast<Feeding*>(node("screen_8")); }
    std::string path(const char* prefix, int slot) { return "screen_8/" + slotName(prefix, slot); }
    stage::Point mouth() { return node("screen_8/zone/mouth")->bounds().center(); }
    /// Presses on a food's portion, carries it to `to` over a few ticks and lets go there.
    void carry(int slot, stage::Point to) { drag(node(path("drag_", slot))->bounds().center(), to); }
};

TEST_F(FeedTest, TheTenthPortionPaysOnceFillsItsOwnHalfAndOffersTheCatchingGame) {
    for (int slot : {1, 2}) {
        SCOPED_TRACE("food " + std::to_string(slot));
        // The two slots add up to 3, so 3 - 1 gives 2 and 3 - 2 gives 1.
        int other = 3 - slot;
        Data::count_1 = Data::count_2 = 0;
        // The slot number is the index, so entry 0 belongs to neither food. Both foods start at 1,
        // which lets the tenth portion's rise to 3 be told from the other half staying as it was.
        Data::FEED_HEALTH = {0, 1, 1};
        Data::TOTAL_MONEY = 500;
        open();
        const char* sound = slot == 1 ? "BiteSound" : "EyeDropSound";
        // Stops one short of the reward: everything up to the next carry must show nine portions
        // and no pay, with the bars at ten frames a portion, 9 * 10 = 90.
        for (int i = 1; i <= 9; ++i) carry(slot, mouth());
        EXPECT_EQ(countOf(slot), 9);
        EXPECT_EQ(played(*audio, sound), 9);
        EXPECT_EQ(Data::TOTAL_MONEY, 500);
        EXPECT_EQ(Data::FEED_HEALTH[std::size_t(slot)], 1);
        EXPECT_FALSE(node(path("collect_", slot))->visible());
        EXPECT_EQ(text(path("text_", slot)), "9/10");
        EXPECT_EQ(frame(path("loading_", slot)), 90);
        EXPECT_EQ(frame(path("anim_", slot)), 90);

        carry(slot, mouth());
        EXPECT_EQ(countOf(slot), 10);
        EXPECT_EQ(Data::TOTAL_MONEY, 600);
        EXPECT_EQ(Data::FEED_HEALTH[std::size_t(slot)], 3);
        EXPECT_EQ(Data::FEED_HEALTH[std::size_t(other)], 1);
        EXPECT_EQ(frame("feed_mc"), glimmer::feedFrame());
        EXPECT_EQ(text(path("text_", slot)), "10/10");
        EXPECT_EQ(frame(path("anim_", slot)), 100);
        EXPECT_FALSE(node(path("drag_", slot))->visible());
        EXPECT_TRUE(node(path("collect_", slot))->visible());
        EXPECT_EQ(played(*audio, "Bell"), 1);
        EXPECT_EQ(frame("screen_8/horse/faceanim") > 1, true) << "the pony chews";

        // The used-up stock cannot be fed from again: no more coins, no more portions.
        stage::Point where = node(path("anim_", slot))->bounds().center();
        // Pressed by hand at the food's picture, since the portion that carry() would aim at is
        // hidden by now. The 40 ticks leave time for a late reward to show itself.
        game->stage().pointerDown(where.x, where.y);
        ticks(1);
        game->stage().pointerMove(mouth().x, mouth().y);
        ticks(1);
        game->stage().pointerUp(mouth().x, mouth().y);
        ticks(40);
        EXPECT_EQ(countOf(slot), 10);
        EXPECT_EQ(Data::TOTAL_MONEY, 600);
        EXPECT_EQ(text("coins_mc/money_text"), "600");
        EXPECT_EQ(countOf(other), 0);

        // The reward was saved with it.
        boot();
        // The counts come from the store here, not from memory, and nothing left the feeding
        // screen beforehand: the tenth portion itself must have saved them.
        EXPECT_EQ(countOf(slot), 10);
        EXPECT_EQ(Data::FEED_HEALTH[std::size_t(slot)], 3);
        EXPECT_EQ(Data::TOTAL_MONEY, 600);
        toTitle();
    }
}

TEST_F(FeedTest, AHandCarriesTheFoodLeftToTheMouthUntilAPortionIsTaken) {
    // What is left on the table decides the hint: the apples first, then the carrots, none at all
    // once both are used up.
    struct Case {
        int apples, carrots;  // portions eaten
        bool shown;
        int food;             // the hint's frame: the food carried
    } cases[] = {{0, 0, true, 1}, {9, 3, true, 1}, {10, 0, true, 2}, {10, 9, true, 2}, {10, 10, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.apples) + " apples, " + std::to_string(c.carrots) + " carrots eaten");
        Data::count_1 = c.apples;
        Data::count_2 = c.carrots;
        open();
        EXPECT_EQ(node("screen_8/hint_mc")->visible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(frame("screen_8/hint_mc"), c.food);
        }
        // Leaves the frame so that the next open() builds the screen afresh and picks its hint
        // from the new counts.
        outer().gotoAndStop("view");
        ticks(1);
    }

    // The hand goes as a portion is taken, and comes back as it is let go (eaten or not).
    Data::count_1 = 8;
    Data::count_2 = 0;
    open();
    ticks(40);
    auto* hand = node("screen_8/hint_mc/hint_1/hand");
    ASSERT_NE(hand, nullptr);
    // Compared in stage coordinates, because the hand may be moved by a node above it while its
    // own x stays the same.
    stage::Point start = hand->localToGlobal({0, 0});
    ticks(30);
    EXPECT_GT(hand->localToGlobal({0, 0}).x, start.x + 100) << "the hand travels towards the mouth";
    stage::Point from = node(path("drag_", 1))->bounds().center();
    game->stage().pointerDown(from.x, from.y);
    ticks(1);
    EXPECT_FALSE(node("screen_8/hint_mc")->visible()) << "no hint while a portion is held";
    // Let go over the mouth with no move in between: the release point alone must decide that the
    // portion is eaten.
    game->stage().pointerUp(mouth().x, mouth().y);
    ticks(1);
    EXPECT_EQ(Data::count_1, 9);
    EXPECT_TRUE(node("screen_8/hint_mc")->visible());
    EXPECT_EQ(frame("screen_8/hint_mc"), 1);
    // The count began at 8: the release above made it 9, with an apple left and frame 1; this
    // carry makes it 10, so the hint turns to frame 2.
    carry(1, mouth());
    EXPECT_TRUE(node("screen_8/hint_mc")->visible());
    EXPECT_EQ(frame("screen_8/hint_mc"), 2) << "the apples are used up: the hand takes a carrot";
}

TEST_F(FeedTest, APortionLetGoAnywhereButTheMouthCountsNothingAndIsBackInvisibleAtOnce) {
    open();
    Feeding* feed = screen();
    auto* portion = node("screen_8/drag_1");
    // The portion's resting place and depth are noted before the first drag; each case must bring
    // them back exactly, or the next press would miss the food or find it at another depth.
    const double x0 = portion->x(), y0 = portion->y();
    const int depth0 = feed->childIndex(portion);
    struct Case {
        const char* where;
        stage::Point at;
        int counted;
    };
    stage::Point body = node("screen_8/horse")->bounds().center();
    const Case cases[] = {
        {"on the pony's back", {body.x + 150, body.y + 60}, 0},
        {"on the table", {320, 690}, 0},
        {"on the other food", node("screen_8/anim_2")->bounds().center(), 0},
        {"where it came from", {x0, y0}, 0},
        {"in the window", {1000, 300}, 0},
        {"just outside the mouth", {mouth().x, node("screen_8/zone/mouth")->bounds().bottom() + 30}, 0},
        {"on the mouth", mouth(), 1},
        {"on the mouth's corner", {node("screen_8/zone/mouth")->bounds().x + 4, node("screen_8/zone/mouth")->bounds().y + 4}, 1},
    };
    // Moved on after each case, so that `counted` is the gain of that one drop and not the sum so
    // far. The two hits on the mouth add one each.
    double before = Data::count_1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        carry(1, c.at);
        EXPECT_EQ(Data::count_1 - before, c.counted);
        before = Data::count_1;
        EXPECT_EQ(feed->held(), 0);
        EXPECT_DOUBLE_EQ(portion->x(), x0);
        EXPECT_DOUBLE_EQ(portion->y(), y0);
        // At rest the portion is a clear handle over the drawn food, so it must be fully
        // transparent again and not merely back in place.
        EXPECT_DOUBLE_EQ(portion->alpha(), 0);
        EXPECT_EQ(feed->childIndex(portion), depth0);
        EXPECT_EQ(game->stage().dragged(), nullptr);
    }
    EXPECT_EQ(Data::count_2, 0);
    EXPECT_EQ(Data::TOTAL_MONEY, 6000) << "no coins before the tenth";
}

TEST_F(FeedTest, OpeningShowsEachStockAsLeftAndAUsedUpOneLeadsToItsOwnCatchingGame) {
    struct Case {
        double count1, count2;
        const char* text1;
        const char* text2;
        int frame1, frame2;
    };
    // Frames are ten times the count, except that an untouched food is on frame 1, as there is no
    // frame 0: 3 eaten gives 30, 7 gives 70, 0 gives 1.
    const Case cases[] = {
        {0, 0, "0/10", "0/10", 1, 1},
        {3, 7, "3/10", "7/10", 30, 70},
        {10, 2, "10/10", "2/10", 100, 20},
        {4, 10, "4/10", "10/10", 40, 100},
        {10, 10, "10/10", "10/10", 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text1) + " and " + c.text2);
        outer().gotoAndStop("view");
        ticks(1);
        Data::count_1 = c.count1;
        Data::count_2 = c.count2;
        open();
        EXPECT_EQ(text("screen_8/text_1"), c.text1);
        EXPECT_EQ(text("screen_8/text_2"), c.text2);
        EXPECT_EQ(frame("screen_8/loading_1"), c.frame1);
        EXPECT_EQ(frame("screen_8/anim_2"), c.frame2);
        // The two nodes of a food swap at ten: below it there is a portion to drag, from it on
        // there is the button to the catching game.
        EXPECT_EQ(node("screen_8/collect_1")->visible(), c.count1 >= 10);
        EXPECT_EQ(node("screen_8/drag_1")->visible(), c.count1 < 10);
        EXPECT_EQ(node("screen_8/collect_2")->visible(), c.count2 >= 10);
        EXPECT_EQ(node("screen_8/drag_2")->visible(), c.count2 < 10);
    }
    // Relies on the last case above, which left both counts at 10: without that neither food would
    // show its collect button.
    for (int slot : {1, 2}) {
        // Cleared first, so that the slot read after the tap was set by the tap and is not left
        // from the round before.
        Session::catchInstance = 0;
        outer().gotoAndStop("view");
        ticks(1);
        open();
        tap(node(path("collect_", slot)));
        EXPECT_EQ(outer().currentFrameLabel(), "catch");
        EXPECT_EQ(Session::catchInstance, slot);
        ticks(1);
        EXPECT_EQ(frame("screen_15/bg2"), slot);
        EXPECT_EQ(frame("screen_15/bucket"), slot);
    }
}

TEST_F(FeedTest, BackSavesPartlyEatenStocksAndLeavesThroughTheRoutingRule) {
    open();
    carry(1, mouth());
    carry(2, mouth());
    carry(2, mouth());
    tap(node("screen_8/back"));
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    // Two different counts, 1 and 2, are saved by leaving, so a store that mixed up the foods
    // would show after the restart.
    boot();
    EXPECT_EQ(Data::count_1, 1);
    EXPECT_EQ(Data::count_2, 2);
    toTitle();
    open();
    EXPECT_EQ(text("screen_8/text_2"), "2/10");
}

// --- the catching game ---------------------------------------------------------------------------

class CatchTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
    }
    void open(int slot) {
        // The game is entered with its food used up. A win brings the count to 0 and other ways
        // out leave it at 10, so the count alone tells later what happened.
        countOf(slot) = 10;
        Session::catchInstance = slot;
        outer().gotoAndStop("catch");
        ticks(1);
        ASSERT_NE(game_(), nullptr);
        audio->takePlays();
    }
    CatchGame* game_() { return dynamic_cast<CatchGame*>(node("screen_15")); }
    void start() {
        tap(node("screen_15/hint/button"));
        // Checked in the same tick as the tap, before the countdown to the first thing can have
        // moved on.
        ASSERT_EQ(game_()->spawnTime, CatchGame::kFirstSpawn);
    }
    /// Starts, with the game's own spawner held back: the test alone decides what falls.
    void startQuiet() {
        start();
        // 1 << 30 is 1073741824 ticks, more than a year at 30 a second, so no test lives to see it
        // run out. It must come after start(), which sets the time to the first spawn.
        game_()->spawnTime = 1 << 30;
    }
    stage::Node* bucket() { return node("screen_15/bucket"); }
    stage::Rect hitbox() { return node("screen_15/bucket/hitbox")->bounds(); }
    /// A thing put in by the game's own spawner, then placed to fall at x from just above the
    /// basket's hitbox.
    FallingThing* thingAt(bool good, double x) {
        // The spawner picks look, place and speed by itself. The new thing is found by its height,
        // as those put in earlier have fallen from kSpawnY; everything but its speed is then set
        // here.
        game_()->spawn();
        FallingThing* t = nullptr;
        for (auto* f : game_()->things())
            if (f->y() == CatchGame::kSpawnY) t = f;
        EXPECT_NE(t, nullptr);
        if (!t) return nullptr;
        t->good = good;
        // Frames 1 and 3 are a good and a bad thing of the first food, 5 and 8 of the second. The
        // frame is set before the look is measured below, since each frame has its own picture.
        t->gotoAndStop(good ? (game_()->slot() == 1 ? 1 : 5) : (game_()->slot() == 1 ? 3 : 8));
        t->setX(x);
        // Shifts by the distance between where the lowest point is and where it should be: with
        // the hitbox at 500 and the look's bottom at 20, it moves 500 - 40 - 20 = 440 down, to
        // 460.
        t->setY(t->y() + hitbox().y - 40 - t->look()->bounds().bottom());  // its lowest point 40 px above
        return t;
    }
    /// Drops one thing into the basket and waits until it is caught.
    void drop(bool good) {
        // The Ref empties itself once the node is gone, so it can be asked after the catch, where
        // a plain pointer would dangle. Should thingAt() fail, the Ref stays empty but the failure
        // is already noted there.
        stage::Ref<stage::Node> t;
        if (auto* f = thingAt(good, bucket()->x())) t = f->ref();
        for (int i = 0; i < 30 && t; ++i) ticks(1);
        EXPECT_FALSE(t) << "the thing should have been caught and taken away";
    }
public:
    // Public because the tests are classes derived from this one: C++ lets them form
    // &CatchTest::hear only for a public member.
    void hear() { ++heard; }
    int heard = 0;

protected:
    /// Drags the basket by the pointer to x (it stops at the ends of its range).
    void slideTo(double x) {
        stage::Point from = node("screen_15/bucket/hitbox")->bounds().center();
        game->stage().pointerDown(from.x, from.y);
        ticks(1);
        for (int i = 1; i <= 5; ++i) {
            // Goes in fifths of the way: from 640 to 300 the stops are 572, 504, 436, 368 and 300.
            // The pointer also rises 200 px, so a basket that followed it upwards would leave its
            // row.
            game->stage().pointerMove(from.x + (x - from.x) * i / 5, from.y - 200);
            ticks(1);
        }
        game->stage().pointerUp(x, from.y - 200);
        ticks(1);
    }
};

TEST_F(CatchTest, NothingFallsBeforeThePlayButtonThenTheFirstAfterFifteenTicksAndLaterEveryThirtyToNinety) {
    open(1);
    const double y0 = bucket()->y();
    // Longer than the widest gap of 90 ticks, so a spawner already running would have shown
    // something by now.
    ticks(200);
    EXPECT_TRUE(game_()->things().empty());
    EXPECT_TRUE(node("screen_15/hint")->visible());
    start();
    EXPECT_EQ(played(*audio, "PanelSound"), 1);
    std::vector<int> spawnTicks;
    std::set<int> speeds;
    int goodOnes = 0, total = 0;
    for (int t = 1; t <= 2400; ++t) {
        ticks(1);
        for (auto* f : game_()->things()) {
            // A thing stands at kSpawnY just in the tick that puts it in, so this counts each one
            // once, on the tick it came, though it is in the list for many ticks.
            if (f->y() != CatchGame::kSpawnY) continue;  // put in this tick, not moved yet
            spawnTicks.push_back(t);
            ++total;
            goodOnes += f->good;
            speeds.insert(f->speed);
            EXPECT_GE(f->x(), 50);
            EXPECT_LE(f->x(), 1250);
            int look = f->currentFrame();
            EXPECT_TRUE(f->good ? (look == 1 || look == 2) : (look == 3 || look == 4)) << look;
            EXPECT_FALSE(f->mouseEnabled());
            // A lower child index is drawn earlier, so a thing belongs above the background's
            // index and below the basket's.
            EXPECT_LT(game_()->childIndex(f), game_()->childIndex(bucket())) << "things fall behind the basket";
            EXPECT_GT(game_()->childIndex(f), game_()->childIndex(node("screen_15/bg2")));
        }
    }
    EXPECT_FALSE(node("screen_15/hint")->visible()) << "the hint shrank away";
    // Even with gaps of 90 there is room for 26 more things after the one at tick 15, as 15 + 26 *
    // 90 = 2355, so 20 is reached whatever the dice say. It also guards the index 0 below.
    ASSERT_GE(spawnTicks.size(), 20u);
    EXPECT_EQ(spawnTicks[0], 15);
    for (std::size_t i = 1; i < spawnTicks.size(); ++i) {
        EXPECT_GE(spawnTicks[i] - spawnTicks[i - 1], 30);
        EXPECT_LE(spawnTicks[i] - spawnTicks[i - 1], 90);
    }
    // An exact set: both speeds must have turned up in the run, and no third one.
    EXPECT_EQ(speeds, (std::set<int>{12, 18}));
    EXPECT_GT(goodOnes, total / 2) << "two in three are good";
    EXPECT_LT(goodOnes, total) << "some are bad";
    EXPECT_DOUBLE_EQ(bucket()->y(), y0);
}

TEST_F(CatchTest, TenGoodCatchesInARowStockTheFoodAgainAndTheWinIsSavedAtOnce) {
    for (int slot : {1, 2}) {
        SCOPED_TRACE("food " + std::to_string(slot));
        open(slot);
        startQuiet();
        for (int i = 1; i <= 9; ++i) {
            drop(true);
            EXPECT_EQ(game_()->caught, i);
            EXPECT_EQ(frame("screen_15/loading"), 10 * i);
            EXPECT_EQ(frame("screen_15/bucket/anim"), 10 * i);
        }
        EXPECT_FALSE(game_()->won());
        EXPECT_EQ(played(*audio, slot == 1 ? "ObjLandSound" : "EyeDropSound"), 9);
        drop(true);
        EXPECT_TRUE(game_()->won());
        EXPECT_EQ(frame("screen_15/loading"), 100);
        EXPECT_GT(frame("screen_15/cheer"), 1) << "the win ends on the big cheer";
        EXPECT_EQ(played(*audio, "Cheer"), 1) << "the well done";
        EXPECT_EQ(node("screen_15/fader"), nullptr) << "no blank flash";
        // The stock changes at the end of the cheer and not at the tenth catch, so the count must
        // still be the 10 that open() set.
        EXPECT_EQ(countOf(slot), 10) << "stocked again only once the cheer is over";
        // Stops five ticks before the cheer's end, and the ten ticks below go five past it, so the
        // change of screen is caught between the two. drop() returned in the tick of the catch,
        // which keeps this count true.
        ticks(int(CatchGame::kCheerSeconds * 30) - 5);
        EXPECT_EQ(outer().currentFrameLabel(), "catch") << "the cheer plays to its end";
        EXPECT_GT(frame("screen_15/cheer"), 1);
        ticks(10);
        EXPECT_EQ(outer().currentFrameLabel(), "eating");
        EXPECT_EQ(countOf(slot), 0);
        EXPECT_EQ(text("screen_8/" + slotName("text_", slot)), "0/10");
        EXPECT_FALSE(node("screen_8/" + slotName("collect_", slot))->visible());

        // Kept though the program ends before the feeding screen saves anything.
        boot();
        // No feeding portion was eaten and no back button pressed since the win, so the 0 can only
        // have been stored by the win itself.
        EXPECT_EQ(countOf(slot), 0);
        toTitle();
    }
}

TEST_F(CatchTest, ABadCatchAtNineStartsTheRowAgain) {
    open(2);
    startQuiet();
    for (int i = 0; i < 9; ++i) drop(true);
    ASSERT_EQ(game_()->caught, 9);
    // Empties the log of the nine good catches, so that what is counted below belongs to the bad
    // one.
    audio->takePlays();
    drop(false);
    EXPECT_EQ(game_()->caught, 0);
    EXPECT_EQ(frame("screen_15/loading"), 1);
    EXPECT_EQ(frame("screen_15/bucket/anim"), 1);
    EXPECT_TRUE(node("screen_15/mistake")->visible());
    EXPECT_GT(frame("screen_15/mistake"), 1) << "the puff plays";
    EXPECT_EQ(played(*audio, "WrongSound"), 1);
    EXPECT_FALSE(game_()->won());
    ticks(60);  // the basket is upright again before the next row
    // Nine more good catches make eighteen in all, so a game that added them up over the mistake
    // would have been won by now.
    for (int i = 0; i < 9; ++i) drop(true);
    EXPECT_FALSE(game_()->won()) << "ten new good catches are needed";
    drop(true);
    EXPECT_TRUE(game_()->won());
    // The win has just begun its cheer, so the food is not stocked again yet.
    EXPECT_EQ(Data::count_2, 10);
}

TEST_F(CatchTest, AGoodCatchSparklesABadOneTipsTheBasketOutGently) {
    open(1);
    startQuiet();
    auto* sparkle = node("screen_15/bucket/sparkle");
    auto* mistake = node("screen_15/mistake");
    drop(true);
    EXPECT_GT(frame("screen_15/bucket/sparkle"), 1) << "a good catch sparkles";
    EXPECT_DOUBLE_EQ(bucket()->rotation(), 0);
    ticks(30);
    EXPECT_EQ(frame("screen_15/bucket/sparkle"), 1) << "once";
    ASSERT_NE(sparkle, nullptr);
    drop(true);
    // Moves the basket from where it stood, so that the puff's place below proves it follows the
    // basket and is not fixed on the screen.
    slideTo(300);
    ASSERT_EQ(game_()->caught, 2);
    drop(false);
    // No red sign: a puff of dust over the basket, wherever it stands.
    ASSERT_NE(mistake, nullptr);
    EXPECT_NE(mistake->getChildByName("puff"), nullptr);
    EXPECT_NEAR(mistake->x(), bucket()->x(), 1e-9);
    EXPECT_EQ(game_()->spills(), 1);
    EXPECT_GT(frame("screen_15/bucket/spill"), 1) << "what it held tumbles out";
    double most = 0;
    for (int i = 0; i < 40; ++i) {
        ticks(1);
        // Tipping turns the basket to negative degrees, so the smallest angle seen is the furthest
        // tip. It is read once a tick and may miss the very peak, which is why a degree is
        // allowed.
        most = std::min(most, bucket()->rotation());
    }
    EXPECT_NEAR(most, CatchGame::kTipDegrees, 1) << "tipped over gently";
    EXPECT_GT(most, -45) << "not turned upside down";
    EXPECT_DOUBLE_EQ(bucket()->rotation(), 0) << "and upright again";
    EXPECT_EQ(frame("screen_15/bucket/spill"), 1);
    // With nothing in it, a bad catch tips it but spills nothing.
    drop(false);
    // The first bad catch emptied the basket, so this one finds a row of 0 and the number of
    // spills stays at 1.
    EXPECT_EQ(game_()->spills(), 1);
    EXPECT_EQ(frame("screen_15/bucket/spill"), 1);
}

TEST_F(CatchTest, GoodThingsFallInAGlowAndBadOnesInACloudAndOnlyTheThingIsCaught) {
    open(1);
    startQuiet();
    auto thing = glimmer::services().library->createAs<FallingThing>("FallingThing");
    ASSERT_NE(thing, nullptr);
    // Looks 1 and 2 are the good ones of the first food and 5 to 7 of the second; the remaining 3,
    // 4, 8 and 9 must have the cloud.
    const std::set<int> good{1, 2, 5, 6, 7};
    for (int look = 1; look <= 9; ++look) {
        thing->gotoAndStop(look);
        auto* aura = dynamic_cast<stage::Art*>(thing->getChildByName("aura"));
        ASSERT_NE(aura, nullptr) << look;
        ASSERT_NE(aura->art(), nullptr) << look;
        EXPECT_EQ(aura->art()->id(), good.count(look) ? "good_glow" : "bad_cloud") << look;
        EXPECT_EQ(thing->look()->name(), "look_" + std::to_string(look));
        EXPECT_LT(thing->look()->bounds().w, aura->bounds().w) << look << ": the glow or cloud reaches round the thing";
    }
    // A thing whose cloud brushes the basket but not the thing itself is not caught.
    FallingThing* t = thingAt(false, bucket()->x() + 118 + 62);
    ASSERT_NE(t, nullptr);
    // These two prove the set-up before the fall: the thing itself is clear of the hitbox while
    // its cloud reaches more than 20 px into it. Without both, a missed catch would show nothing.
    ASSERT_GT(t->look()->bounds().x, hitbox().right());
    ASSERT_LT(t->getChildByName("aura")->bounds().x, hitbox().right() - 20);
    // Far below the spawner's own 12 and 18, so the cloud stays beside the basket for many ticks
    // and has many chances of being taken for a hit.
    t->speed = 1;
    stage::Ref<stage::Node> alive = t->ref();
    for (int i = 0; i < 120 && alive; ++i) ticks(1);
    EXPECT_FALSE(t->hit);
    EXPECT_EQ(game_()->spills(), 0);
    game_()->removeChild(t);
}

TEST_F(CatchTest, AThingOverlappingTheBasketForSeveralTicksIsCaughtOnce) {
    open(1);
    startQuiet();
    struct Case {
        bool good;
        const char* notice;
    };
    for (const Case c : {Case{true, glimmer::notices::gotGood}, Case{false, glimmer::notices::gotBad}}) {
        SCOPED_TRACE(c.notice);
        FallingThing* t = thingAt(c.good, bucket()->x());
        ASSERT_NE(t, nullptr);
        // Keep the thing in the basket's way: it falls slowly and nobody takes it away.
        t->speed = 1;
        // thingAt() left the lowest point 40 px above the hitbox; this moves it 44 px down, to 4
        // px inside, so the overlap is there from the start.
        t->setY(t->y() + hitbox().y + 4 - t->look()->bounds().bottom());
        // With the game's own handlers off, nobody takes the thing away or counts it, which is why
        // `caught` is still 0 below. Both are removed, as the loop tries a good and a bad thing.
        t->offNotice(glimmer::notices::gotGood, game_(), &CatchGame::gotGood);
        t->offNotice(glimmer::notices::gotBad, game_(), &CatchGame::gotBad);
        heard = 0;
        t->onNotice(c.notice, this, &CatchTest::hear);
        int overlapping = 0;
        for (int i = 0; i < 12; ++i) {
            ticks(1);

            overlapping += t->look()->hitTestObject(*node("screen_15/bucket/hitbox"));
        }
        // Shows that the thing really lay in the basket for most of the ticks; otherwise hearing
        // one notice would prove nothing about repeats.
        EXPECT_GE(overlapping, 10);
        EXPECT_EQ(heard, 1);
        EXPECT_TRUE(t->hit);
        EXPECT_EQ(game_()->caught, 0);
        // The slow thing would otherwise still be in the basket's way when the next case puts in
        // its own.
        game_()->removeChild(t);
    }
}

TEST_F(CatchTest, TheBasketReachesThingsFallingAtBothEdges) {
    struct Case {
        int slot;
        double slideTo, expectX, fallX;
    };
    // The slides aim far beyond the stage so that the basket must stop at the ends of its range,
    // and 50 and 1250 are the outermost places where the spawner may drop a thing.
    const Case cases[] = {
        {1, -400, CatchGame::kMinX, 50},
        {1, 2000, CatchGame::kMinX + CatchGame::kRange, 1250},
        {2, -400, CatchGame::kMinX, 50},
        {2, 2000, CatchGame::kMinX + CatchGame::kRange, 1250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("food " + std::to_string(c.slot) + " at x " + std::to_string(int(c.fallX)));
        // Leaving the screen gives each case a new game, whose row starts at 0; the expected
        // single catch depends on it.
        outer().gotoAndStop("view");
        ticks(1);
        open(c.slot);
        startQuiet();
        slideTo(c.slideTo);
        EXPECT_DOUBLE_EQ(bucket()->x(), c.expectX);
        // Nothing of the basket is cut by the stage edge (its hitbox is clear and may reach past).
        stage::Rect b;
        for (auto& part : bucket()->children())
            if (part->name() != "hitbox") b = b.united(part->bounds());
        // Measured from the drawn parts alone, joined into one box that must fit the stage's width
        // of 1280.
        EXPECT_GE(b.x, 0);
        EXPECT_LE(b.right(), 1280);
        FallingThing* t = thingAt(true, c.fallX);
        ASSERT_NE(t, nullptr);
        // Lifted back to the top, so that it comes down the whole way at its own speed as in play,
        // and not from just above the basket.
        t->setY(-50);
        stage::Ref<stage::Node> alive = t->ref();
        for (int i = 0; i < 80 && alive; ++i) ticks(1);
        EXPECT_EQ(game_()->caught, 1);
    }
}

TEST_F(CatchTest, ThingsCaughtDuringTheCheerDoNotUndoTheWin) {
    open(1);
    startQuiet();
    for (int i = 0; i < 10; ++i) drop(true);
    ASSERT_TRUE(game_()->won());
    ticks(10);
    // A bad thing and then a good one: the first must not break the finished row and the second
    // must not begin or pay another win.
    drop(false);
    drop(true);
    ticks(int(CatchGame::kCheerSeconds * 30) + 5);
    EXPECT_EQ(outer().currentFrameLabel(), "eating");
    EXPECT_EQ(Data::count_1, 0);
}

TEST_F(CatchTest, BackAsksFirstAndYesLeavesTheFoodUsedUpAndStopsEverything) {
    open(1);
    startQuiet();
    ticks(100);
    auto* panel = node("screen_15/leave_panel");
    tap(node("screen_15/back"));
    // Gives the panel time to grow to full size before its buttons are pressed; the scale of 1
    // confirms it has.
    ticks(12);
    EXPECT_TRUE(panel->visible());
    EXPECT_DOUBLE_EQ(panel->scaleX(), 1);
    tap(node("screen_15/leave_panel/no"));
    ticks(12);
    EXPECT_FALSE(panel->visible());
    EXPECT_EQ(outer().currentFrameLabel(), "catch");
    EXPECT_TRUE(CatchGame::playing);

    for (int i = 0; i < 3; ++i) drop(true);
    // Put high up, so that it is still falling when the screen is left and its end can be laid to
    // the leaving and not to a catch.
    FallingThing* falling = thingAt(true, 640);
    ASSERT_NE(falling, nullptr);
    falling->setY(-50);
    stage::Ref<stage::Node> thing = falling->ref();
    tap(node("screen_15/back"));
    ticks(12);
    tap(node("screen_15/leave_panel/yes"));
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    EXPECT_FALSE(CatchGame::playing);
    EXPECT_FALSE(thing) << "falling things go with the screen";
    EXPECT_EQ(Data::count_1, 10);
    // A spawner or timer that outlived the screen would have time here to move the game off the
    // "view" frame.
    ticks(200);
    EXPECT_EQ(outer().currentFrameLabel(), "view");

    boot();
    EXPECT_EQ(Data::count_1, 10);
    toTitle();
    outer().gotoAndStop("eating");
    ticks(1);
    // With the count still 10 after the restart, the feeding screen offers the catching game
    // again, so leaving early costs the child nothing but the row.
    EXPECT_TRUE(node("screen_8/collect_1")->visible());
}

TEST_F(CatchTest, APendingCheerDiesWithTheScreen) {
    open(1);
    startQuiet();
    for (int i = 0; i < 10; ++i) drop(true);
    ASSERT_TRUE(game_()->won());
    // Leaves by the frame and not by the back button, with the cheer just begun. Were its end
    // still to come, it would open "eating" and set the count to 0, which the two checks below
    // would show.
    outer().gotoAndStop("view");
    ticks(120);
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    EXPECT_EQ(Data::count_1, 10);
}

}  // namespace
