// The help panel's swipe, the shop menu and the grown-ups' outbound buttons, through the real
// scenes: the swipe is played with pointer events tick by tick on the virtual clock.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/data.h"
#include "core/help_panel.h"
#include "game_fixture.h"
#include "stage/stage.h"

using glimmer::Data;
using glimmer::HelpPanel;

namespace {

// Pointer events are played on the booted game and the nodes they should have changed are then
// read by path. For the help panel, presses, moves and ticks alternate, because a swipe is judged
// by its distance and by its speed on the virtual clock. The page number is settled at the
// release, while the strip still needs kSnapTicks to glide to its rest, so positions are checked
// only after those ticks. The shop menu and link tests tap buttons and look at visibility, sounds,
// the outer frame label and the opened addresses. Tests that loop over cases boot the game again
// for each one.
constexpr int kSnapTicks = 25;  // the 0.7 s glide and a little more
// The window reaches from y 215 to 570, so its middle is 392.5, clear of the page dots near 606
// and the dim at 700.
constexpr double kWindowMidY = 215 + 355 / 2.0;

// Page 0 rests at 250 and each later page one page width further left, so x falls as the page
// number grows.
double restX(int page) { return page * -HelpPanel::kPageWidth + 250; }

class PanelsTest : public GameTest {
protected:
    HelpPanel& help() {
        auto* h = dynamic_cast<HelpPanel*>(node("helpScreen"));
        EXPECT_NE(h, nullptr);
        return *h;
    }
    void openHelp() {
        toTitle();
        tap(node("help_button"));
        ASSERT_TRUE(node("helpScreen")->visible());
    }
    stage::Stage& st() { return game->stage(); }
    void press(double x) {
        st().pointerDown(x, kWindowMidY);
        st().flushInput();
    }
    void moveTo(double x, double y = kWindowMidY) {
        st().pointerMove(x, y);
        st().flushInput();
    }
    void release(double x, double y = kWindowMidY) {
        st().pointerUp(x, y);
        st().flushInput();
    }
    /// A drag from `from` by `dx` in `steps` moves, one tick after each; `pause` ticks still
    /// before the release.
    void drag(double from, double dx, int steps, int pause) {
        press(from);
        for (int i = 1; i <= steps; ++i) {
            // With from 640, dx -300 and 30 steps the finger visits 630, 620 and so on to 340. The
            // last move lands exactly on the release point, so the release itself adds no
            // distance.
            moveTo(from + dx * i / steps);
            ticks(1);
        }
        // Ticks without a move let the finger come to rest, which leaves only the distance to
        // decide. With pause 0 the release still counts as moving.
        ticks(pause);
        release(from + dx);
    }
    double stripX() { return node("helpScreen/_container")->x(); }
};

TEST_F(PanelsTest, HelpButtonOpensThePanelOnItsFirstPageAndTheCrossClosesIt) {
    toTitle();
    ASSERT_NE(node("help_button"), nullptr);
    EXPECT_FALSE(node("helpScreen")->visible());
    // Drops the sounds made on the way to the title, so that the one read below belongs to the
    // tap.
    audio->takePlays();
    tap(node("help_button"));
    EXPECT_TRUE(node("helpScreen")->visible());
    EXPECT_EQ(help().page(), 0);
    EXPECT_EQ(stripX(), 250);
    EXPECT_EQ(node("helpScreen/_container")->y(), 215);
    // Pages count from 0 but clip frames from 1, so page 0 lights frame 1 of the indicator.
    EXPECT_EQ(frame("helpScreen/indicator"), 1);
    auto plays = audio->takePlays();
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays.back().name, "ButtonSound");
    tap(node("helpScreen/close"));
    EXPECT_FALSE(node("helpScreen")->visible());
    EXPECT_EQ(audio->takePlays().back().name, "ButtonSound");
    EXPECT_EQ(outer().currentFrameLabel(), "TS") << "the help changes no screen";
}

TEST_F(PanelsTest, TheMapHasAHelpButtonToo) {
    toTitle();
    outer().gotoAndStop("LS");
    ticks(2);
    tap(node("help_button"));
    EXPECT_TRUE(node("helpScreen")->visible());
}

// Every opening starts at the beginning, wherever the last look stopped, from the title and the map.
TEST_F(PanelsTest, HelpOpensOnItsFirstPageEveryTime) {
    toTitle();
    // From the second round on, the panel was left on page ten, so a remembered page would show.
    // The last round also comes back to the title from the map.
    for (const char* label : {"TS", "LS", "TS"}) {
        SCOPED_TRACE(label);
        outer().gotoAndStop(label);
        ticks(2);
        tap(node("help_button"));
        ASSERT_TRUE(node("helpScreen")->visible());
        EXPECT_EQ(help().page(), 0);
        EXPECT_EQ(stripX(), 250);
        help().showPage(9);  // looked as far as page ten
        tap(node("helpScreen/close"));
        ticks(2);
    }
}

struct Swipe {
    const char* what;
    int startPage;
    double dx;    // how far the finger goes (negative: to the left, towards the next page)
    int steps;    // moves, one tick apart
    int pause;    // ticks held still before the release
    int endPage;
};

TEST_F(PanelsTest, ASwipeTurnsAtMostOnePageByItsSpeedOrByHalfAPage) {
    // The slow drag moves 10 px a tick and the flick only 6, so it is the pause of 3 ticks that
    // makes the first spring back. Page 13 is the last because pages count from 0.
    const Swipe cases[] = {
        {"a slow drag under half a page that pauses springs back", 5, -300, 30, 3, 5},
        {"the same slow drag to the right springs back", 5, 300, 30, 3, 5},
        {"a quick flick of a few pixels turns the page", 5, -12, 2, 0, 6},
        {"a quick flick to the right turns back", 5, 12, 2, 0, 4},
        {"a drag past half a page turns it even after a pause", 5, -420, 20, 3, 6},
        {"a long fast drag still turns only one page", 5, -1400, 4, 0, 6},
        {"the first page holds against a swipe to the right", 0, 300, 3, 0, 0},
        {"the last page holds against a swipe to the left", 13, -300, 3, 0, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh game for each row, so no page, glide or pointer state is carried over from the
        // row before.
        boot();
        openHelp();
        help().showPage(c.startPage);
        drag(640, c.dx, c.steps, c.pause);
        EXPECT_FALSE(help().swiping());
        // Read before any tick has passed since the release: the page changes at once and the
        // strip follows later.
        EXPECT_EQ(help().page(), c.endPage);
        EXPECT_EQ(frame("helpScreen/indicator"), c.endPage + 1);
        ticks(kSnapTicks);
        EXPECT_NEAR(stripX(), restX(c.endPage), 0.01);
        EXPECT_EQ(node("helpScreen/_container")->y(), 215);
    }
}

TEST_F(PanelsTest, TheStripFollowsTheFingerWithoutLimitAndGlidesWithQuinticEaseOut) {
    openHelp();
    press(900);
    moveTo(900 + 200);  // past the first page's rest: no limit while held
    EXPECT_EQ(stripX(), 250 + 200);
    ticks(1);
    // The strip is placed by the travel since the press, not since the last move: from 900 to -100
    // is -1000, which puts it at -750 although the finger was at 1100 just before.
    moveTo(900 - 1000);
    EXPECT_EQ(stripX(), 250 - 1000);
    // The pause takes the speed out of it, so the page turns by distance alone, and by one page
    // only.
    ticks(3);
    release(900 - 1000);
    ASSERT_EQ(help().page(), 1);
    // Quintic ease-out: after a tenth of the glide (0.07 s, about 2 ticks) it has gone
    // 1 - 0.9^5 ≈ 41 % of the way already.
    double from = 250 - 1000, to = restX(1);
    ticks(2);
    // 0 stands for the place of release and 1 for the rest position. Both differences are taken
    // from the same start, so the direction of the glide does not matter.
    double done = (stripX() - from) / (to - from);
    // An even glide would be only about 0.1 of the way here and would fail this lower bound.
    EXPECT_GT(done, 0.3);
    EXPECT_LT(done, 0.6);
    ticks(kSnapTicks);
    EXPECT_NEAR(stripX(), to, 0.01);
}

TEST_F(PanelsTest, AReleaseOutsideThePanelEndsTheSwipe) {
    openHelp();
    help().showPage(4);
    press(640);
    moveTo(560);
    ticks(1);
    moveTo(560, 860);  // straight down, off the panel and out of the window altogether
    ticks(2);
    release(560, 860);
    EXPECT_FALSE(help().swiping());
    EXPECT_EQ(help().page(), 4) << "80 px and a pause are less than half a page";
    // The comma runs the glide to its end first and reads the strip afterwards. The value is kept
    // so that the later move can be checked for no change at all, not just a small one.
    double settled = (ticks(kSnapTicks), stripX());
    EXPECT_NEAR(settled, restX(4), 0.01);
    moveTo(900);  // the finger no longer drags the strip
    ticks(2);
    EXPECT_EQ(stripX(), settled);
}

TEST_F(PanelsTest, AReleaseInTheSameInstantAsThePressGivesSpeedZero) {
    openHelp();
    help().showPage(6);
    // No tick between the samples and the release: no time has passed, so nothing is known of
    // the speed; a twitch of a few pixels must not turn a page (nor divide by zero).
    press(640);
    // These 15 px are more than the 12 px flick that turns a page when ticks pass between the
    // moves.
    moveTo(625);
    EXPECT_EQ(help().releaseSpeed(), 0);
    release(625);
    EXPECT_EQ(help().page(), 6);
    ticks(kSnapTicks);
    EXPECT_NEAR(stripX(), restX(6), 0.01);
}

TEST_F(PanelsTest, ATapOnAPageTurnsNothingButItsHandTapsAgainWithTheButtonSound) {
    openHelp();
    help().showPage(3);
    // Lets the hand run past frame 5, so that its return to the start can be told from never
    // having moved.
    ticks(20);
    // Node names count pages from 1, so the page shown as 3 is page_4.
    auto* hand = dynamic_cast<stage::Clip*>(node("helpScreen/_container/page_4/hand"));
    ASSERT_NE(hand, nullptr);
    ASSERT_GT(hand->currentFrame(), 5);
    audio->takePlays();
    press(640);
    ticks(2);
    release(640);  // (a wobble of even a few pixels is a flick: 20 px/s is little)
    EXPECT_EQ(help().page(), 3);
    EXPECT_LE(hand->currentFrame(), 2) << "the hand starts its tap again";
    EXPECT_TRUE(hand->isPlaying());
    auto plays = audio->takePlays();
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays.back().name, "ButtonSound");
}

TEST_F(PanelsTest, APressOutsideTheWindowStartsNoSwipe) {
    openHelp();
    st().pointerDown(640, 700);  // on the dim below the frame
    st().flushInput();
    EXPECT_FALSE(help().swiping());
    release(640, 700);
    st().pointerDown(640, 600);  // on the page dots
    st().flushInput();
    EXPECT_FALSE(help().swiping());
    release(640, 600);
    EXPECT_EQ(stripX(), 250);
}

TEST_F(PanelsTest, EveryPageShowsThePlayersOwnPonyDressed) {
    // Entry 6 of the row belongs to holder_6, and its value is the frame shown: 3 here must come
    // out as frame 3 on each page.
    Data::DECO_ARRAY[1][6] = 3;  // a hat
    openHelp();
    for (int p = 1; p <= HelpPanel::kPages; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(frame("helpScreen/_container/page_" + std::to_string(p) + "/pony/holder_6"), 3);
    }
}

TEST_F(PanelsTest, OnlyThePageInViewMovesAndOnlyWhileThePanelShows) {
    toTitle();
    auto hand = [&](int p) { return dynamic_cast<stage::Clip*>(node("helpScreen/_container/page_" + std::to_string(p) + "/hand")); };
    ASSERT_NE(hand(1), nullptr);
    ticks(3);
    EXPECT_FALSE(hand(1)->isPlaying()) << "hidden, the panel is still";
    tap(node("help_button"));
    ticks(2);
    EXPECT_TRUE(hand(1)->isPlaying());
    EXPECT_FALSE(hand(2)->isPlaying());
    // Two moves of 10 px, one tick apart, are a flick to the second page.
    drag(640, -20, 2, 0);
    // Checked with no tick after the release, so the hands change over when the page turns and not
    // when the glide arrives.
    EXPECT_FALSE(hand(1)->isPlaying());
    EXPECT_TRUE(hand(2)->isPlaying());
    tap(node("helpScreen/close"));
    ticks(2);
    EXPECT_FALSE(hand(2)->isPlaying());
}

TEST_F(PanelsTest, APageTurnTwinklesOnceAndTheEffectWaitsHiddenUntilThen) {
    openHelp();
    auto* fx = dynamic_cast<stage::Clip*>(node("helpScreen/page_fx"));
    ASSERT_NE(fx, nullptr);
    EXPECT_FALSE(fx->visible());
    EXPECT_FALSE(fx->isPlaying());
    drag(640, 300, 3, 0);  // to the right on the first page: no turn, no twinkle
    ticks(5);
    EXPECT_FALSE(fx->visible());
    drag(640, -20, 2, 0);
    EXPECT_TRUE(fx->visible());
    EXPECT_TRUE(fx->isPlaying());
    // Long enough to run past frame 49, so a clip that looped instead of stopping would be caught
    // still playing.
    ticks(60);
    EXPECT_EQ(fx->currentFrame(), 49) << "it stops on its last look";
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(PanelsTest, ThePagesAndTheDotsLetThePressThroughToTheWindow) {
    openHelp();
    for (double x : {300.0, 640.0, 950.0}) {
        // Tried at the left, middle and right of the window: the node hit must be the swipe area
        // itself, since page art that took the press would keep a swipe from starting there.
        stage::Node* hit = st().hitTest({x, kWindowMidY});
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name(), "swipe_area") << x;
    }
    stage::Node* dots = st().hitTest({390.5, 606});
    EXPECT_NE(dots->parent(), node("helpScreen/indicator")) << "a dot takes no tap";
}

// --- the shop menu ----------------------------------------------------------------------------

class ShopMenuTest : public GameTest {
protected:
    stage::Stage& st() { return game->stage(); }
    void toView() {
        toTitle();
        tap(node("title/play_button"));
        ASSERT_EQ(outer().currentFrameLabel(), "view");
        ticks(4);
    }
};

TEST_F(ShopMenuTest, TheStableViewsShopButtonOpensTheMenuAndBothClosersHideIt) {
    for (const char* closer : {"close", "close1"}) {
        SCOPED_TRACE(closer);
        boot();
        toView();
        ASSERT_FALSE(node("buy_menu")->visible());
        audio->takePlays();
        tap(node("shop_button"));
        EXPECT_TRUE(node("buy_menu")->visible());
        EXPECT_EQ(audio->takePlays().back().name, "PanelSound");
        stage::Node* c = node(std::string("buy_menu/") + closer);
        ASSERT_NE(c, nullptr);
        // close1 is the dim round the panel: tap it beside the frame.
        if (std::string(closer) == "close1") {
            game->stage().pointerDown(100, 400);
            game->stage().pointerUp(100, 400);
            game->stage().flushInput();
        } else {
            tap(c);
        }
        EXPECT_FALSE(node("buy_menu")->visible());
        EXPECT_EQ(outer().currentFrameLabel(), "view");
    }
}

TEST_F(ShopMenuTest, EachDoorHidesTheMenuAndOpensItsShop) {
    // The middle part of each door's name is the frame label it leads to, as in deco_stable_11 and
    // "stable".
    const std::pair<const char*, const char*> doors[] = {
        {"deco_stable_11", "stable"}, {"dress_horse_3", "horse"}, {"make_makeup_5", "makeup"}};
    for (const auto& [door, label] : doors) {
        SCOPED_TRACE(door);
        boot();
        toView();
        tap(node("shop_button"));
        stage::Node* panel = node("buy_menu");
        ASSERT_TRUE(panel->visible());
        // Holds a share of the menu, because the change of screen may drop it from the tree and
        // `panel` alone would not keep it alive for the check after the tap.
        auto kept = panel->shared_from_this();
        audio->takePlays();
        tap(node(std::string("buy_menu/") + door));
        EXPECT_FALSE(kept->visible());
        EXPECT_EQ(outer().currentFrameLabel(), label);
        bool buttonSound = false;
        // Looks through all the sounds and not just the last, as the shop that opens may play
        // something after the button.
        for (const auto& p : audio->takePlays()) buttonSound |= p.name == "ButtonSound";
        EXPECT_TRUE(buttonSound);
        ticks(3);
    }
}

TEST_F(ShopMenuTest, OpeningTwinklesWithoutTakingTapsAndTheTwinkleGoesByItself) {
    toView();
    auto* twinkle = dynamic_cast<stage::Clip*>(node("buy_menu/twinkle"));
    ASSERT_NE(twinkle, nullptr);
    EXPECT_FALSE(twinkle->isPlaying());
    tap(node("shop_button"));
    EXPECT_TRUE(twinkle->visible());
    EXPECT_TRUE(twinkle->isPlaying());
    ticks(2);
    // Climbs from the node hit to the root, so a hit on a part inside the twinkle would be noticed
    // as well as one on the twinkle itself.
    for (stage::Node* n = st().hitTest({300, 300}); n; n = n->parent()) EXPECT_NE(n, twinkle);
    ticks(40);
    EXPECT_FALSE(twinkle->visible());
    EXPECT_TRUE(node("buy_menu")->visible()) << "the menu stays";
}

TEST_F(ShopMenuTest, ADoorToALabelThatDoesNotExistChangesNothing) {
    toView();
    tap(node("shop_button"));
    // The door takes its label from its name at the time of the tap, so renaming it is enough to
    // send it to a label no frame has.
    node("buy_menu/make_makeup_5")->setName("make_nowhere_5");
    // Taken before the tap and compared as a whole afterwards, so a change to any of the data
    // would fail, not only a change of screen.
    auto before = Data::all();
    tap(node("buy_menu/make_nowhere_5"));
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    EXPECT_EQ(Data::all(), before);
}

// --- decoration details ------------------------------------------------------------------------

TEST_F(GameTest, TheChoosersPlantsMayShowADifferentLookEachTimeTheRoomOpens) {
    toTitle();
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) {
        // Leaves the room before going back in, so that each round is a new opening.
        outer().gotoAndStop("view");
        outer().gotoAndStop("decoration");
        for (const char* plant : {"screen_17/plant_1", "screen_17/plant_2"}) {
            int f = frame(plant);
            ASSERT_GE(f, 1) << plant;
            ASSERT_LE(f, 5) << plant;
            seen.insert(f);
        }
    }
    // The set holds distinct looks, and the range check caps it at 5. With 40 openings of two
    // plants there are 80 picks; if they are even and independent, one look stays away about once
    // in eleven million runs.
    EXPECT_EQ(seen.size(), 5u) << "every one of the five looks comes up";
}

// --- the grown-ups' links -------------------------------------------------------------------

TEST_F(GameTest, SocialAndDownloadButtonsStayHiddenWithoutAnAddress) {
    toTitle();
    for (const char* b : {"settingsScreen/social_btn", "settingsScreen/download_btn"}) {
        // The buttons must exist and be hidden, so a missing node cannot pass for a hidden one.
        ASSERT_NE(node(b), nullptr) << b;
        EXPECT_FALSE(node(b)->visible()) << b;
    }
}

TEST_F(GameTest, SocialAndDownloadButtonsOpenTheirAddressOnlyPastTheGate) {
    // Filled in before the boot() in the loop, so that each new game starts with both addresses.
    settingsOverride = {{"social_url", "https://social.example/glimmer"},
                        {"download_url", "https://store.example/app/another"}};
    const std::pair<const char*, const char*> buttons[] = {
        {"settingsScreen/social_btn", "https://social.example/glimmer"},
        {"settingsScreen/download_btn", "https://store.example/app/another"}};
    for (const auto& [button, url] : buttons) {
        SCOPED_TRACE(button);
        boot();
        toTitle();
        // Shows the settings panel directly, as the way to it is not what is tested here.
        node("settingsScreen")->setVisible(true);
        ASSERT_TRUE(node(button)->visible());
        tap(node(button));
        ticks(10);
        EXPECT_TRUE(node("grownUpGate")->visible());
        EXPECT_TRUE(links->opened().empty());
        tap(node("grownUpGate/box/close"));
        ticks(30);
        EXPECT_TRUE(links->opened().empty()) << "closing the gate opens nothing";
        tap(node(button));
        passGate();
        ticks(30);
        // Exactly one address after two taps: the tap whose gate was closed must not be made good
        // once the gate is passed.
        ASSERT_EQ(links->opened().size(), 1u);
        EXPECT_EQ(links->opened()[0], url);
    }
}

}  // namespace
