// The facial spa's squish game through the real scenes: five waves out of the middle, bugs that
// cannot be squished while they hop in, a box they never leave, and "finished" only 2 s after the
// twentieth squish.
#include <algorithm>
#include <map>

#include "game_fixture.h"
#include "grooming/spa_squish.h"

using glimmer::SpaSquish;
using glimmer::SquishBug;

// The stage holds the panel once SetUp has added it; the plain pointer here is usable for as long
// as it stays there. The listener is set up before a test calls init, so no notice can be missed.
class SpaSquishTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
        outer().gotoAndStop("view");
        ticks(1);
        auto p = game->library().createAs<SpaSquish>("SpaSquish");
        ASSERT_NE(p, nullptr);
        p->setPos(640, 450);  // where the spa shows it
        game->stage().root().addChild(p);
        panel = p.get();
        panel->onNotice("finished", this, &SpaSquishTest::onFinished);
        audio->takePlays();
    }
    void onFinished() { ++finished; }
    void press(SquishBug* b) {
        stage::Point c = b->localToGlobal({0, 0});
        game->stage().pointerDown(c.x, c.y);
        game->stage().pointerUp(c.x, c.y);
        game->stage().flushInput();
    }
    // Taking the plays empties the list, so a call counts the sounds since the one before and also
    // discards those of other names.
    int sounds(const std::string& name) {
        int n = 0;
        for (auto& p : audio->takePlays()) n += p.name == name;
        return n;
    }

    SpaSquish* panel = nullptr;
    int finished = 0;
};

TEST_F(SpaSquishTest, WavesOfTwoToSixComeNinetyTicksApartTheirBugsAFifthOfASecondApart) {
    panel->init();
    EXPECT_EQ(panel->total, 20);
    std::vector<int> arrivals;  // the tick each bug appeared
    std::size_t seen = 0;
    for (int t = 1; t <= 420; ++t) {
        ticks(1);
        auto bugs = panel->creatures();
        // Works because nothing is squished here: bugs are only added, at the end of the list, so
        // those from index seen onwards are the new ones.
        for (; seen < bugs.size(); ++seen) arrivals.push_back(t);
        for (SquishBug* b : bugs) ASSERT_LE(b->scaleX(), 1.0 + 1e-9);
    }
    ASSERT_EQ(arrivals.size(), 20u);
    EXPECT_EQ(panel->currentWave, 6);
    EXPECT_FALSE(panel->spawning());
    const std::vector<int> waves{2, 3, 4, 5, 6};
    std::size_t k = 0;
    int firstOfWave1 = arrivals[0];
    for (std::size_t w = 0; w < waves.size(); ++w) {
        // With 90 ticks between waves, their first bugs come 0, 90, 180, 270 and 360 ticks after
        // the very first; the sixth bug of the last wave follows at 360 + 5 x 6 = 390, inside the
        // 420 ticks watched.
        EXPECT_EQ(arrivals[k] - firstOfWave1, int(90 * w)) << "wave " << w + 1;
        for (int i = 1; i < waves[w]; ++i) EXPECT_EQ(arrivals[k + i] - arrivals[k + i - 1], 6) << "wave " << w + 1;
        k += std::size_t(waves[w]);
    }
}

TEST_F(SpaSquishTest, ABugHoppingInCannotBeSquishedAndOneThatLandedGoesAtOnePress) {
    panel->init();
    ticks(12);  // the first bug is on its way out of the middle
    auto bugs = panel->creatures();
    ASSERT_FALSE(bugs.empty());
    SquishBug* b = bugs.front();
    ASSERT_TRUE(b->entering());
    press(b);
    EXPECT_FALSE(b->squished());
    EXPECT_EQ(sounds("SquishSound"), 0);
    for (int t = 0; t < 60 && !b->moving(); ++t) ticks(1);
    ASSERT_TRUE(b->moving()) << "a bug lands within 1.5 s";
    EXPECT_DOUBLE_EQ(b->scaleX(), b->size / 10.0);
    press(b);
    EXPECT_TRUE(b->squished());
    EXPECT_EQ(b->currentFrame(), 41);
    EXPECT_EQ(sounds("SquishSound"), 1);
    press(b);  // fading: a second press does nothing
    EXPECT_EQ(sounds("SquishSound"), 0);
    // Frame 48 is seven frames on from 41, so 30 ticks would show the clip running past it; the
    // fade takes 2 s, so the bug is still there to be asked.
    ticks(30);
    EXPECT_EQ(b->currentFrame(), 48) << "the squished look ends and rests";
}

TEST_F(SpaSquishTest, BugsFirstHeadTowardsPlusXAndPlusYAndNeverLeaveTheBoxByMoreThanFivePixels) {
    panel->init();
    std::map<SquishBug*, stage::Point> landing;
    std::map<SquishBug*, bool> checked;
    int sizes[11] = {};
    for (int t = 0; t < 1200; ++t) {
        ticks(1);
        for (SquishBug* b : panel->creatures()) {
            ++sizes[b->size];
            if (b->entering()) {
                landing[b] = {b->x(), b->y()};  // where it is when its hop ends
                continue;
            }
            if (!b->moving()) continue;
            // The limits are 390 and 200 px from the middle, plus the 5 px a bug may overstep.
            ASSERT_LE(std::abs(b->x()), 395.0) << "tick " << t;
            ASSERT_LE(std::abs(b->y()), 205.0) << "tick " << t;
            ASSERT_GE(b->xSpeed, 2);
            ASSERT_LE(b->ySpeed, 5);
            if (!checked[b]) {
                checked[b] = true;
                EXPECT_GT(b->x(), landing[b].x) << "first move goes towards +x";
                EXPECT_GT(b->y(), landing[b].y) << "first move goes towards +y";
            }
        }
    }
    // Keyed by bug, so this also says that all twenty landed; none is squished, so none is removed
    // and no address is used twice.
    EXPECT_EQ(checked.size(), 20u);
    for (int s = 0; s < 6; ++s) EXPECT_EQ(sizes[s], 0) << "sizes run from 6 to 10 tenths";
}

TEST_F(SpaSquishTest, TheGameEndsOnlyTwoSecondsAfterTheTwentiethSquishEvenWhenEarlyOnesGoFirst) {
    panel->init();
    int squishes = 0, lastSquishTick = -1, finishedTick = -1;
    for (int t = 0; t < 1200 && finishedTick < 0; ++t) {
        ticks(1);
        for (SquishBug* b : panel->creatures()) {
            if (!b->moving()) continue;
            press(b);  // where two bugs overlap, the one on top takes it
        }
        // Fading bugs are still in the list and faded ones are in the panel's count, so the sum
        // does not change when a bug passes from one to the other: 3 fading and 5 gone are 8
        // squishes. Only a new squish raises it and sets lastSquishTick.
        int now = 0;
        for (SquishBug* b : panel->creatures()) now += b->squished();
        now += panel->squished;  // those that have faded and gone
        if (now > squishes) lastSquishTick = t;
        squishes = now;
        if (squishes < 20) {
            ASSERT_EQ(finished, 0) << "finished with " << squishes << " squished";
        }
        if (finished && finishedTick < 0) finishedTick = t;
    }
    ASSERT_EQ(squishes, 20);
    ASSERT_EQ(finished, 1);
    // Thirty ticks are one second, so the 2 s fade is 60 ticks, give or take one.
    EXPECT_NEAR(finishedTick - lastSquishTick, 60, 1) << "the last bug fades for 2 s first";
    EXPECT_EQ(panel->squished, 20);
    EXPECT_TRUE(panel->creatures().empty());
    ticks(90);
    EXPECT_EQ(finished, 1);
}
