// The minigames menu's small games through the real pages: the memory cards.
#include <gtest/gtest.h>

#include <map>

#include "game_fixture.h"
#include "minigames/memory_match.h"

using glimmer::MemoryMatch;

namespace {

class MemoryMatchTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
        outer().gotoAndStop(20);
        ticks(1);
        tap(node("screen_20/goTo_match"));
        ticks(1);
        ASSERT_NE(page(), nullptr);
    }
    MemoryMatch* page() { return dynamic_cast<MemoryMatch*>(node("screen_20/match_page")); }
    void tapCard(int n) { tap(node("screen_20/match_page/card_" + std::to_string(n))); }
    /// Two cards with the same picture, or with different ones.
    std::pair<int, int> cards(bool same, int skip = 0) {
        for (int a = 1; a <= MemoryMatch::kCards; ++a)
            for (int b = a + 1; b <= MemoryMatch::kCards; ++b)
                if (!page()->isUp(a) && !page()->isUp(b) && a != skip && b != skip &&
                    (page()->face(a) == page()->face(b)) == same)
                    return {a, b};
        return {0, 0};
    }
    int frameOf(int n) { return frame("screen_20/match_page/card_" + std::to_string(n)); }
};

TEST_F(MemoryMatchTest, SixPairsFaceDown) {
    std::map<int, int> count;
    for (int n = 1; n <= MemoryMatch::kCards; ++n) {
        ++count[page()->face(n)];
        EXPECT_EQ(frameOf(n), 1);
    }
    EXPECT_EQ(count.size(), 6u);
    for (auto [face, c] : count) EXPECT_EQ(c, 2) << face;
}

TEST_F(MemoryMatchTest, APairStaysUpTwoOthersTurnBack) {
    auto [a, b] = cards(false);
    tapCard(a);
    tapCard(b);
    EXPECT_TRUE(page()->waiting());
    auto [c, d] = cards(true, a);
    tapCard(c == b ? d : c);  // a third card while both are looked at: nothing
    EXPECT_EQ(page()->isUp(c == b ? d : c), false);
    ticks(45);
    EXPECT_FALSE(page()->isUp(a));
    EXPECT_FALSE(page()->isUp(b));
    EXPECT_EQ(frameOf(a), 1);
    auto [p, q] = cards(true);
    tapCard(p);
    tapCard(p);  // the same card again does not count as the second
    tapCard(q);
    ticks(45);
    EXPECT_TRUE(page()->isUp(p));
    EXPECT_TRUE(page()->isUp(q));
    EXPECT_EQ(frameOf(p), page()->face(p) + 1);
    EXPECT_EQ(page()->pairsFound(), 1);
}

TEST_F(MemoryMatchTest, AllPairsFoundDealsAgain) {
    for (int pair = 0; pair < 6; ++pair) {
        auto [p, q] = cards(true);
        tapCard(p);
        tapCard(q);
        ticks(10);
    }
    EXPECT_EQ(page()->pairsFound(), 6);
    ticks(70);
    EXPECT_EQ(page()->pairsFound(), 0);
    for (int n = 1; n <= MemoryMatch::kCards; ++n) {
        EXPECT_FALSE(page()->isUp(n));
        EXPECT_EQ(frameOf(n), 1);
    }
}

}  // namespace
