// The minigames menu's small games through the real pages: the memory cards, the jigsaw, the
// black-and-white pairs and the pony's flight.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <optional>
#include <set>

#include "care/jigsaw_page.h"
#include "care/picture_puzzle.h"
#include "game_fixture.h"
#include "minigames/flappy_flight.h"
#include "minigames/memory_match.h"
#include "minigames/shadow_pairs.h"
#include "play_steps.h"

using glimmer::FlappyFlight;
using glimmer::JigsawPage;
using glimmer::MemoryMatch;
using glimmer::PicturePuzzle;
using glimmer::ShadowPairs;

namespace {

/// The minigames menu opened from the title, on one of its pages.
class MenuPageTest : public GameTest {
protected:
    // Does the whole start-up itself, GameTest::SetUp included, so the fixtures below call it from
    // their own SetUp in place of the base one. The menu opens on another page first; the tap on
    // the tab is what brings up the page under test.
    void openPage(const std::string& tab) {
        GameTest::SetUp();
        toTitle();
        outer().gotoAndStop(20);
        ticks(1);
        tap(node("screen_20/goTo_" + tab));
        ticks(1);
    }
};

class MemoryMatchTest : public MenuPageTest {
protected:
    void SetUp() override {
        openPage("match");
        ASSERT_NE(page(), nullptr);
    }
    // Looked up by name at every call rather than kept, and null when the node is missing or is of
    // another type. SetUp asserts on it once, so the tests can use it without asking again.
    MemoryMatch* page() { return dynamic_cast<MemoryMatch*>(node("screen_20/match_page")); }
    void tapCard(int n) { tap(node("screen_20/match_page/card_" + std::to_string(n))); }
    /// Two cards with the same picture, or with different ones.
    std::pair<int, int> cards(bool same, int skip = 0) {
        // Goes through the card numbers in order with a < b and returns the first pair that is
        // still face down, leaves out `skip`, and whose "same picture" answer equals `same`. A
        // card already up is passed over, so repeated calls with true walk through the pairs not
        // yet found.
        for (int a = 1; a <= MemoryMatch::kCards; ++a)
            for (int b = a + 1; b <= MemoryMatch::kCards; ++b)
                if (!page()->isUp(a) && !page()->isUp(b) && a != skip && b != skip &&
                    (page()->face(a) == page()->face(b)) == same)
                    return {a, b};
        // No such pair is left. Cards are numbered from 1, so 0 names none of them.
        return {0, 0};
    }
    // Frame 1 is a card's back. A card lying open with face f stands on frame f + 1, so face 1
    // shows on frame 2.
    int frameOf(int n) { return frame("screen_20/match_page/card_" + std::to_string(n)); }
};

TEST_F(MemoryMatchTest, SixPairsFaceDown) {
    std::map<int, int> count;
    for (int n = 1; n <= MemoryMatch::kCards; ++n) {
        // The map counts how often a face was dealt. Six keys with a count of two each also fix
        // the number of cards at twelve.
        ++count[page()->face(n)];
        EXPECT_EQ(frameOf(n), 1);
    }
    EXPECT_EQ(count.size(), 6u);
    for (auto [face, c] : count) {
        EXPECT_EQ(c, 2) << face;
        EXPECT_GE(face, 1);
        EXPECT_LE(face, MemoryMatch::kPictures);
    }
}

// Goes through both outcomes of a second card on one deal: first two different pictures, which
// turn back, then a matching pair, which stays up and is counted.
TEST_F(MemoryMatchTest, APairStaysUpTwoOthersTurnBack) {
    auto [a, b] = cards(false);
    tapCard(a);
    tapCard(b);
    EXPECT_TRUE(page()->waiting());
    // Finds a card that is neither a nor b. Leaving out a is not enough, since b may come back as
    // c; d is then taken, and it differs from both because the two numbers returned are never
    // equal.
    auto [c, d] = cards(true, a);
    tapCard(c == b ? d : c);  // a third card while both are looked at does not turn
    EXPECT_EQ(page()->isUp(c == b ? d : c), false);
    // 45 ticks are a second and a half at 30 a second, time for the look to end and for both cards
    // to finish turning back, so that the frame is 1 again and not one from the middle of the
    // turn.
    ticks(45);
    EXPECT_FALSE(page()->isUp(a));
    EXPECT_FALSE(page()->isUp(b));
    EXPECT_EQ(frameOf(a), 1);
    // Asked for again only now: a and b are face down once more, so they may be part of the pair
    // that is found.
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

// A tap that turns no card (a third card while two are looked at, a card already up) still
// answers: the card gives a little squeeze and settles, and stays as it was.
TEST_F(MemoryMatchTest, ATapThatTurnsNoCardStillAnswers) {
    auto [a, b] = cards(false);
    tapCard(a);
    tapCard(b);
    ASSERT_TRUE(page()->waiting());
    auto [c, d] = cards(false, a);
    // The same choice as in the test above: one of c and d is certainly neither of the two open
    // cards.
    const int third = c == b ? d : c;
    stage::Node* card = node("screen_20/match_page/card_" + std::to_string(third));
    // Both taps fall within the look at a and b, first on the face-down third card, then on a,
    // which is open. Each must be answered without changing which cards are up.
    for (int tapped : {third, a}) {
        SCOPED_TRACE(tapped == a ? "a card already up" : "a third card during the look");
        stage::Node* n = node("screen_20/match_page/card_" + std::to_string(tapped));
        tapCard(tapped);
        bool answered = false;
        // Watches tick by tick for up to six ticks, because the squeeze is short and a single
        // check later on could come after it has ended. The loop stops at the first tick on which
        // the height differs from full size.
        for (int i = 0; i < 6 && !answered; ++i) {
            ticks(1);
            answered = n->scaleY() != 1;
        }
        EXPECT_TRUE(answered) << "the card answers the tap";
    }
    ticks(20);
    EXPECT_EQ(card->scaleY(), 1) << "and settles";
    EXPECT_FALSE(page()->isUp(third));
    // Together with the ticks already run, at least 42 have passed since the second card, so the
    // look is over. The extra taps must not have kept a open.
    ticks(20);
    EXPECT_FALSE(page()->isUp(a)) << "the look ends as before";
}

// Three deals in a row, so that the counters are seen to behave differently: pairsFound starts
// again at 0 with a new deal, while cheers goes on counting, one for every finished set.
TEST_F(MemoryMatchTest, AllPairsFoundCheerAndDealANewSet) {
    for (int deal = 1; deal <= 3; ++deal) {
        std::set<int> before;
        for (int n = 1; n <= MemoryMatch::kCards; ++n) before.insert(page()->face(n));
        for (int pair = 0; pair < 6; ++pair) {
            auto [p, q] = cards(true);
            tapCard(p);
            tapCard(q);
            ticks(10);
        }
        EXPECT_EQ(page()->pairsFound(), 6);
        EXPECT_EQ(page()->cheers(), deal);
        EXPECT_GT(frame("screen_20/match_page/cheer"), 1) << "the big cheer";
        // Ten ticks have already run since the last pair. With D ticks until the new deal, this
        // stops at 10 + D - 20 = D - 10, just before it, and the 20 ticks below end at D + 10,
        // just after it.
        ticks(int(MemoryMatch::kDealAgainSeconds * 30) - 20);
        EXPECT_EQ(page()->pairsFound(), 6) << "the found cards stay up while the cheer plays";
        ticks(20);  // the deal, and the cards' half turns
        EXPECT_EQ(page()->pairsFound(), 0);
        std::set<int> after;
        for (int n = 1; n <= MemoryMatch::kCards; ++n) {
            EXPECT_FALSE(page()->isUp(n));
            EXPECT_EQ(frameOf(n), 1);
            after.insert(page()->face(n));
        }
        ASSERT_EQ(after.size(), 6u);
        int fresh = 0;
        // Adds 1 for a picture that was not in the set before. With six pictures in a set, at
        // least four new ones means that at most two may come back.
        for (int f : after) fresh += before.count(f) == 0;
        EXPECT_GE(fresh, 4) << "a new set of pictures, deal " << deal;
    }
}

// --- the jigsaw -----------------------------------------------------------------------------------

class JigsawTest : public MenuPageTest {
protected:
    void SetUp() override {
        openPage("puzzle");
        ASSERT_NE(page(), nullptr);
    }
    JigsawPage* page() { return dynamic_cast<JigsawPage*>(node("screen_20/puzzle_page")); }
    /// Carries every piece to its place, as a child would.
    void solve() {
        // Fetched anew for each picture. The check at the end matters to the caller: the finished
        // picture is expected to appear as soon as the last piece is in place, with no tick in
        // between.
        PicturePuzzle* p = page()->puzzle();
        ASSERT_NE(p, nullptr);
        play::carryEveryPiece(*game, p);
        EXPECT_EQ(p->piecesSolved, p->totalPieces);
    }
};

TEST_F(JigsawTest, AFinishedPictureGrowsToTheMiddleWithACheerAndStaysUntilTapped) {
    auto* done = node("screen_20/puzzle_page/done");
    ASSERT_NE(done, nullptr);
    // The fourth round expects picture 1 again: after the third the pictures start over. Every
    // round also begins with no piece solved and the finished picture hidden, so nothing is
    // carried over from the round before.
    for (int picture : {1, 2, 3, 1}) {
        ASSERT_EQ(page()->picture(), picture);
        EXPECT_EQ(page()->puzzle()->currentFrame(), picture);
        EXPECT_EQ(page()->puzzle()->piecesSolved, 0);
        EXPECT_FALSE(done->visible());
        solve();
        EXPECT_TRUE(page()->showingDone());
        EXPECT_TRUE(done->visible());
        EXPECT_EQ(frame("screen_20/puzzle_page/done"), picture) << "the picture just made";
        for (const char* c : {"cheer_a", "cheer_b", "cheer_pony"}) EXPECT_GT(frame("screen_20/puzzle_page/" + std::string(c)), 1) << c;
        // Both rectangles are taken before the picture has grown. The board is expected to be
        // hidden by then, and its size here is what the grown picture is measured against.
        stage::Rect board = page()->puzzle()->getChildByName("full_puzzle")->bounds();
        stage::Rect panel = page()->puzzle()->getChildByName("panel")->bounds();
        // A tap during the growth must be ignored; otherwise a child still tapping after the last
        // piece would lose the picture before seeing it.
        tap(done);  // too soon: it is still growing
        EXPECT_TRUE(page()->showingDone());
        ticks(int(JigsawPage::kGrowSeconds * 30) + 2);
        // Grown, in the middle of the panel, bigger than the board it was made on.
        stage::Rect pic = done->getChildByName("picture")->bounds();
        // The centre may be off by up to 8 units, while the size has firm limits on both sides:
        // more than 1.3 times the board's width, yet no larger than the panel.
        EXPECT_NEAR(pic.center().x, panel.center().x, 8);
        EXPECT_NEAR(pic.center().y, panel.center().y, 8);
        EXPECT_GT(pic.w, 1.3 * board.w);
        EXPECT_FALSE(page()->puzzle()->getChildByName("full_puzzle")->visible()) << "nothing small beside it";
        EXPECT_LE(pic.w, panel.w);
        EXPECT_LE(pic.h, panel.h);
        // It stays for as long as the child looks at it.
        ticks(600);
        // 600 ticks are twenty seconds, so a timer that moved on by itself within that time would
        // show up here.
        EXPECT_TRUE(page()->showingDone());
        EXPECT_EQ(page()->picture(), picture);
        // A tap anywhere on the panel brings the next picture.
        stage::Point corner{panel.center().x - 0.45 * panel.w, panel.center().y + 0.4 * panel.h};
        // The point is sent as plain coordinates, not as a tap on the picture's node. It lies near
        // the lower left of the panel: in a panel 1000 wide and 500 high it is 50 in from the left
        // edge and 50 up from the bottom.
        game->stage().pointerDown(corner.x, corner.y);
        game->stage().pointerUp(corner.x, corner.y);
        game->stage().flushInput();
        EXPECT_FALSE(page()->showingDone());
        EXPECT_FALSE(done->visible());
        ticks(2);
    }
}

// --- the black-and-white pairs ---------------------------------------------------------------------

class ShadowPairsTest : public MenuPageTest {
protected:
    void SetUp() override {
        openPage("albaneagra");
        ASSERT_NE(page(), nullptr);
    }
    ShadowPairs* page() { return dynamic_cast<ShadowPairs*>(node("screen_20/pairs_page")); }
    // Returns the lowest numbered choice that matches the black card, or with false the lowest one
    // that does not. 0 means there is none, as the choices are numbered from 1.
    int choiceWith(bool right) {
        for (int k = 1; k <= ShadowPairs::kChoices; ++k)
            if ((page()->choice(k) == page()->target()) == right) return k;
        return 0;
    }
    void tapChoice(int k) { tap(node("screen_20/pairs_page/choice_" + std::to_string(k))); }
};

TEST_F(ShadowPairsTest, OnlyTheSameShapeLeadsOn) {
    for (int round = 1; round <= 5; ++round) {
        std::set<int> shapes;
        for (int k = 1; k <= ShadowPairs::kChoices; ++k) shapes.insert(page()->choice(k));
        EXPECT_EQ(shapes.size(), 3u) << "three different shapes";
        EXPECT_EQ(shapes.count(page()->target()), 1u) << "one of them is the black card's";
        EXPECT_EQ(frame("screen_20/pairs_page/target"), page()->target());
        int target = page()->target();
        // The wrong choice comes first in every round. After it both the count and the black card
        // must be unchanged, so that the right choice below is still the answer to the same
        // question.
        tapChoice(choiceWith(false));
        ticks(20);
        EXPECT_EQ(page()->found(), round - 1) << "a wrong one leads nowhere";
        EXPECT_EQ(page()->target(), target);
        tapChoice(choiceWith(true));
        EXPECT_EQ(page()->found(), round);
        EXPECT_TRUE(page()->waiting());
        // The page is waiting for the next round here. Whether choice 1 is the right one or a
        // wrong one, found must stay at this round's number and not go up twice.
        tapChoice(1);  // taps while the right one glows change nothing
        EXPECT_EQ(page()->found(), round);
        // Five ticks past the wait, so the next black card has been put up before it is compared
        // with the old one.
        ticks(int(ShadowPairs::kNextSeconds * 30) + 5);
        EXPECT_FALSE(page()->waiting());
        EXPECT_NE(page()->target(), target) << "never the same shape twice running";
    }
}

TEST_F(ShadowPairsTest, EveryRoundWonCheersAndTheNextIsANewSet) {
    for (int round = 1; round <= 6; ++round) {
        std::set<int> before;
        for (int k = 1; k <= ShadowPairs::kChoices; ++k) before.insert(page()->choice(k));
        int right = choiceWith(true);
        tapChoice(right);
        EXPECT_EQ(page()->cheers(), round);
        EXPECT_GT(frame("screen_20/pairs_page/cheer_burst"), 1) << "stars burst";
        EXPECT_GT(frame("screen_20/pairs_page/cheer_pony"), 1) << "the pony pops up";
        // The burst and the card are compared by their origins in stage coordinates, which stay
        // comparable even if the two nodes have different parents.
        stage::Point burst = node("screen_20/pairs_page/cheer_burst")->localToGlobal({0, 0});
        stage::Point card = node("screen_20/pairs_page/choice_" + std::to_string(right))->localToGlobal({0, 0});
        EXPECT_NEAR(burst.x, card.x, 1e-6) << "from the card tapped";
        ticks(int(ShadowPairs::kNextSeconds * 30) + 5);
        // All three choices have to be new, not just the black card's shape. A round that showed
        // shapes 1, 2 and 3 may be followed by 4, 5 and 6, but not by 3, 4 and 5.
        for (int k = 1; k <= ShadowPairs::kChoices; ++k)
            EXPECT_EQ(before.count(page()->choice(k)), 0u) << "round " << round << ": no shape of the round before";
    }
}

// --- the pony's flight ----------------------------------------------------------------------------

class FlappyTest : public MenuPageTest {
protected:
    void SetUp() override {
        openPage("flappy");
        ASSERT_NE(page(), nullptr);
    }
    FlappyFlight* page() { return dynamic_cast<FlappyFlight*>(node("screen_20/flappy_page")); }
    void flap() {
        // Anywhere on the sky, even right over a cloud or the pony.
        auto p = node("screen_20/flappy_page/pony")->bounds().center();
        // Tapped by position, not by node, so the page has to take the tap whatever is drawn on
        // top at that point.
        game->stage().pointerDown(p.x, p.y);
        game->stage().pointerUp(p.x, p.y);
        game->stage().flushInput();
    }
    /// The gate the pony meets next.
    int nextGate() {
        // A gate still counts as the next one until its right edge is left of the pony's left
        // edge, so the pony keeps aiming at the gap it is inside. Among those gates the leftmost
        // wins; 0 means that all of them have gone by.
        int best = 0;
        for (int k = 1; k <= FlappyFlight::kGates; ++k)
            if (page()->gateX(k) + FlappyFlight::kHalfWidth >= FlappyFlight::kPonyX - FlappyFlight::kRadius &&
                (!best || page()->gateX(k) < page()->gateX(best)))
                best = k;
        return best;
    }
};

TEST_F(FlappyTest, WaitsForTheFirstTapThenRisesAndSinks) {
    double y = page()->ponyY(), gate = page()->gateX(1);
    ticks(60);
    EXPECT_FALSE(page()->flying());
    EXPECT_EQ(page()->ponyY(), y);
    EXPECT_EQ(page()->gateX(1), gate);
    EXPECT_TRUE(node("screen_20/flappy_page/hint")->visible());
    flap();
    ticks(1);
    EXPECT_TRUE(page()->flying());
    EXPECT_FALSE(node("screen_20/flappy_page/hint")->visible());
    // y grows downwards, so a smaller value is higher up. The gate's smaller x shows the clouds
    // coming from the right towards the pony.
    EXPECT_LT(page()->ponyY(), y);
    EXPECT_LT(page()->gateX(1), gate);
    ticks(20);
    EXPECT_GT(page()->velocity(), 0) << "sinks again by itself";
}

TEST_F(FlappyTest, GapsFlownThroughCountAndNothingEndsTheFlight) {
    flap();
    for (int i = 0; i < 900 && page()->stars() < 3; ++i) {
        int g = nextGate();
        // Taps only when the pony is more than 30 below the middle of the gap and already sinking.
        // Without the second condition it would tap again on every tick of the rise and shoot over
        // the gap.
        if (page()->ponyY() > page()->gapY(g) + 30 && page()->velocity() > 0) flap();
        ticks(1);
        ASSERT_TRUE(page()->flying()) << "tick " << i;
    }
    EXPECT_EQ(page()->stars(), 3);
    EXPECT_EQ(page()->bumps(), 0) << "flown through the middle of each gap";
    EXPECT_EQ(text("screen_20/flappy_page/stars"), "3");
    // No more taps: down to the grass, which gives a little hop; the flight goes on.
    double lowest = 0;
    // `lowest` keeps the largest y seen, since y grows downwards. The exact comparison after the
    // loop holds because the pony is stopped with its centre one radius above the grass, never
    // deeper.
    for (int i = 0; i < 300; ++i) {
        ticks(1);
        lowest = std::max(lowest, page()->ponyY());
        ASSERT_TRUE(page()->flying());
    }
    EXPECT_EQ(lowest, FlappyFlight::kGround - FlappyFlight::kRadius);
    EXPECT_GE(page()->stars(), 3) << "the stars stay";
    // Quick taps, with the clouds far off: up to the sky, which holds the pony there.
    for (int k = 1; k <= FlappyFlight::kGates; ++k) node("screen_20/flappy_page/gate_" + std::to_string(k))->setX(9000);
    // Starts far below any real position so that the first tick replaces it. A tap every fourth
    // tick is 7.5 a second, enough to press the pony against the upper limit.
    double highest = 1e9;
    for (int i = 0; i < 400; ++i) {
        if (i % 4 == 0) flap();
        ticks(1);
        highest = std::min(highest, page()->ponyY());
    }
    EXPECT_EQ(highest, FlappyFlight::kTop + FlappyFlight::kRadius);
    EXPECT_TRUE(page()->flying());
}

TEST_F(FlappyTest, ABumpWobblesSlowsAndNudgesThePonyIntoTheGap) {
    // The pony held up in the sky by quick taps, a gate with its gap low down.
    auto* gate = node("screen_20/flappy_page/gate_1");
    auto* pony = node("screen_20/flappy_page/pony");
    flap();
    // Puts the lower edge of the gap 20 above the grass: the gate's y is the middle of the gap,
    // and adding half the gap gives kGround - 20.
    gate->setY(FlappyFlight::kGround - FlappyFlight::kGap / 2 - 20);
    // The highest place for the pony's centre at which its whole body is below the upper cloud:
    // the gap's upper edge plus one radius.
    double lo = gate->y() - FlappyFlight::kGap / 2 + FlappyFlight::kRadius;
    int i = 0;
    for (; i < 400 && !page()->bumping(); ++i) {
        if (i % 4 == 0) flap();
        ticks(1);
    }
    ASSERT_TRUE(page()->bumping());
    EXPECT_EQ(page()->bumps(), 1);
    EXPECT_TRUE(page()->flying()) << "a bump ends nothing";
    double x = page()->gateX(1), y = page()->ponyY();
    ticks(3);
    // During a bump the clouds move by kSpeed times kBumpSpeed in a tick, so three ticks give
    // three times that product. The pony itself stays at kPonyX; what slows is the gates' motion.
    EXPECT_NEAR(x - page()->gateX(1), 3 * FlappyFlight::kSpeed * FlappyFlight::kBumpSpeed, 1e-9) << "the clouds slow";
    EXPECT_GT(page()->ponyY(), y) << "nudged down towards the gap";
    EXPECT_NE(pony->rotation(), 0) << "it wobbles";
    // The child taps on as before; the pony still goes through and the gate counts.
    for (int t = 0; t < 200 && page()->stars() < 1; ++t) {
        if (t % 4 == 0) flap();
        ticks(1);
        // Checked only while the gate's body is over the pony's x. The taps go on pushing the pony
        // up against the nudge, so it may be up to 60 above the clear height, but no more.
        if (std::abs(page()->gateX(1) - FlappyFlight::kPonyX) < FlappyFlight::kHalfWidth) {
            EXPECT_GE(page()->ponyY(), lo - 60) << "never far into the cloud";
        }
    }
    EXPECT_EQ(page()->stars(), 1);
    ticks(40);
    EXPECT_EQ(page()->pace(), 1) << "back to full speed";
    EXPECT_FALSE(page()->bumping());
}

TEST_F(FlappyTest, TheGapsAreWiderThanTwoAndAHalfPonies) {
    auto* gate = node("screen_20/flappy_page/gate_1");
    ASSERT_EQ(gate->numChildren(), 2);
    // The first child is the upper cloud and the second the lower one, so the opening as drawn
    // runs from the bottom of the first to the top of the second.
    double drawn = gate->childAt(1)->bounds().y - gate->childAt(0)->bounds().bottom();
    double pony = node("screen_20/flappy_page/pony")->bounds().h;
    EXPECT_GE(drawn, 2.5 * pony);
    EXPECT_GE(FlappyFlight::kGap, 2.5 * pony);
    EXPECT_LE(std::abs(drawn - FlappyFlight::kGap), 30) << "the clouds are drawn where they bump";
}

TEST_F(FlappyTest, ATapEveryPointSixSecondsPassesTenGatesWithACheerEveryFive) {
    // The steady tapper of the tuning, over a few boards; and children tapping slower or faster
    // than that, who bump now and then and still get through.
    struct Case {
        int every;  // ticks between taps (30 a second)
        int seed;
    };
    // At 30 ticks a second, 18 ticks are the steady 0.6 seconds between taps, tried on four seeds.
    // 15, 24 and 30 are taps every 0.5, 0.8 and 1 second.
    for (Case c : {Case{18, 1}, Case{18, 2}, Case{18, 3}, Case{18, 4}, Case{15, 5}, Case{24, 6}, Case{30, 7}}) {
        // Seeded before the restart, so that the gates set up by it already come from this seed
        // and a case gives the same flight each time.
        game->stage().random().seed(c.seed);
        page()->restart();
        // Cheers and bumps are compared with their values at the start of the case, as they may
        // include those of earlier cases. The stars are read directly: they begin at 0 again with
        // the restart.
        int cheersBefore = page()->cheers(), bumpsBefore = page()->bumps();
        std::vector<int> cheerAt;
        int t = 0;
        for (; t < 4000 && page()->stars() < 10; ++t) {
            // True at t = 0 as well. That first tap starts the flight, without which the check for
            // flying just below would fail on the first tick.
            if (t % c.every == 0) flap();
            int before = page()->stars();
            ticks(1);
            ASSERT_TRUE(page()->flying());
            // Looks only at ticks on which the star count has just changed; otherwise the fifth
            // star would be recorded again on every tick until the sixth.
            if (page()->stars() != before && page()->stars() % 5 == 0) {
                EXPECT_GT(frame("screen_20/flappy_page/cheer"), 1) << "the stars burst round the pony";
                EXPECT_GT(frame("screen_20/flappy_page/cheer_count"), 1);
                cheerAt.push_back(page()->stars());
            }
        }
        std::cout << "flight, a tap every " << c.every << " ticks: 10 gates in " << t << " ticks, "
                  << page()->bumps() - bumpsBefore << " bumps\n";
        EXPECT_GE(page()->stars(), 10) << c.every;
        EXPECT_EQ(page()->cheers() - cheersBefore, 2) << c.every;
        EXPECT_EQ(cheerAt, (std::vector<int>{5, 10})) << c.every;
        if (c.every == 18) {
            EXPECT_EQ(page()->bumps(), bumpsBefore) << "the steady tapper flies clean through";
        }
    }
}

}  // namespace
