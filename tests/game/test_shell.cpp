/*
 * Runs the whole game from the intro through the title to its screens and checks what outlives a
 * single screen: routing between outer frames, the status display, music and effects, saving and
 * the shared panels. The current screen is the first child of outer(), while the shell's nodes are
 * found by name from the root. Most tests first call toTitle(), because the start-up work is done
 * on the way there, and then change Data or Session directly and let the game react. ticks() moves
 * time on at 30 ticks a second, and boot() stands for a restart over the same stores.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "audio/music_handler.h"
#include "core/hud.h"
#include "core/screen.h"
#include "core/shell.h"
#include "stage/render.h"
#include "game_fixture.h"
#include "platform/store.h"

using glimmer::Data;
using glimmer::Session;

TEST_F(GameTest, IntroLeadsToTheTitleWithThePrivacyBarAndPlayGoesToTheStableView) {
    EXPECT_EQ(outer().currentFrame(), 1);
    // The intro must still be running after 100 ticks, a little over three seconds.
    ticks(100);
    EXPECT_EQ(outer().currentFrame(), 1);
    toTitle();
    ASSERT_NE(node("privacy_bar"), nullptr);
    EXPECT_TRUE(node("privacy_bar")->visible());
    // The play button belongs to the title's own screen, so it is looked up in outer's first
    // child.
    tap(outer().childAt(0)->getChildByName("play_button"));
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    EXPECT_FALSE(Session::firstTime);
}

TEST_F(GameTest, ATapAnywhereOnTheIntroOpensTheTitleAtOnce) {
    // The middle and two points 5 pixels from opposite corners. A new boot() for each gives every
    // tap an intro of its own.
    for (auto [x, y] : {std::pair{640.0, 400.0}, {5.0, 5.0}, {1275.0, 795.0}}) {
        boot();
        ticks(3);
        ASSERT_EQ(outer().currentFrame(), 1);
        // Press and release are both queued before the flush, so the tap is over within one tick.
        game->stage().pointerDown(x, y);
        game->stage().pointerUp(x, y);
        game->stage().flushInput();
        EXPECT_EQ(outer().currentFrameLabel(), "TS") << "tap at " << x << "," << y;
        // The start-up lowers this value by one, which makes it a counter: if the intro's end ran
        // the start-up again within the 200 ticks, it would drop once more.
        int clean = Data::STABLE_CLEAN;
        ticks(200);
        EXPECT_EQ(outer().currentFrameLabel(), "TS") << "the intro's own end does not move on again";
        EXPECT_EQ(Data::STABLE_CLEAN, clean) << "the start-up ran once";
    }
}

TEST_F(GameTest, EachStartMakesTheStableDirtierAndSaves) {
    Data::STABLE_CLEAN = 3;
    Data::saveData();
    boot();
    toTitle();
    EXPECT_EQ(Data::STABLE_CLEAN, 2);
    // Nothing was saved by hand since the last start, so getting from 2 to 1 needs the first
    // lowering to have been stored.
    boot();
    toTitle();
    EXPECT_EQ(Data::STABLE_CLEAN, 1);
    // Zero is the floor: one more start must not take it to -1.
    Data::STABLE_CLEAN = 0;
    Data::saveData();
    boot();
    toTitle();
    EXPECT_EQ(Data::STABLE_CLEAN, 0);
}

TEST_F(GameTest, AcceptedPrivacyNoticeStaysHiddenOnTheNextStart) {
    toTitle();
    tap(node("close_privacy"));
    EXPECT_FALSE(node("privacy_bar")->visible());
    boot();
    // The bar, its closing button and its link are separate nodes, so each has to be hidden again
    // at the next start.
    toTitle();
    EXPECT_FALSE(node("privacy_bar")->visible());
    EXPECT_FALSE(node("close_privacy")->visible());
    EXPECT_FALSE(node("learn_more")->visible());
}

TEST_F(GameTest, ALinkInThePrivacyPageOpensInTheBrowser) {
    toTitle();
    tap(node("learn_more"));
    EXPECT_TRUE(node("privacy_panel")->visible());
    bool cancel = false;
    // Called directly in place of a click in the page. cancel is handed in to be changed, and true
    // keeps the page from following the link itself.
    outer().onLocationChanging("https://glimmerpet.example/privacy", cancel);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(links->opened().empty()) << "nothing leaves the game before the grown-up's gate";
    passGate();
    // Exactly one: passing the gate opens the waiting link once.
    ASSERT_EQ(links->opened().size(), 1u);
    tap(node("privacy_panel/dispose"));
    EXPECT_FALSE(node("privacy_panel")->visible());
}

TEST_F(GameTest, BackKeyShowsTheExitPanelAndAnyOtherKeyHidesIt) {
    toTitle();
    for (auto k : {stage::KeyCode::Back, stage::KeyCode::Menu, stage::KeyCode::Home}) {
        game->stage().key(k);
        ticks(1);
        EXPECT_TRUE(node("exitPanel")->visible());
        // The panel has to be hidden again before the next key, or that key's check would pass
        // without it doing anything.
        game->stage().key(stage::KeyCode::Other, 'a');
        ticks(1);
        EXPECT_FALSE(node("exitPanel")->visible());
    }
    // Same key kind as the 'a' above but with code 95, and it opens the panel, so the code counts
    // as well as the kind.
    game->stage().key(stage::KeyCode::Other, 95);
    ticks(1);
    EXPECT_TRUE(node("exitPanel")->visible());
    // Asking to leave is not leaving; the request comes only with Yes.
    EXPECT_FALSE(game->exitRequested());
}

TEST_F(GameTest, ExitPanelYesSavesAndEnds) {
    toTitle();
    // Changed without saveData(), so finding 4321 after the restart shows that Yes saved it.
    Data::TOTAL_MONEY = 4321;
    game->stage().key(stage::KeyCode::Back);
    ticks(1);
    tap(node("exitPanel/Yes"));
    EXPECT_TRUE(game->exitRequested());
    boot();
    EXPECT_EQ(Data::TOTAL_MONEY, 4321);
}

// A desktop game sent to the background waits silently for as long as it takes; it never ends by
// itself and so never loses what was won since the last save.
TEST_F(GameTest, InTheBackgroundTheGameFallsSilentAndNeverEndsByItself) {
    toTitle();
    // Twice, since the sound must also come back and go again after a first return.
    for (int trip = 0; trip < 2; ++trip) {
        game->stage().lifecycle(false);
        ticks(1);
        EXPECT_EQ(audio->globalVolume(), 0);
        // 30 ticks a second for 600 seconds, 18000 ticks in all.
        ticks(30 * 600);  // ten minutes away
        EXPECT_FALSE(game->exitRequested());
        game->stage().lifecycle(true);
        ticks(1);
        EXPECT_EQ(audio->globalVolume(), 1);
    }
}

TEST_F(GameTest, ASkipRewardIsGrantedOnceOnTheNextMapEntry) {
    toTitle();
    // These two fields are the note left for the map: skipStep says a reward is waiting and
    // stepToSkip which one. Code 1 fills FACIAL_HEALTH and adds a diamond.
    Session::skipStep = true;
    Session::stepToSkip = 1;
    Data::FACIAL_HEALTH = 20;
    outer().gotoAndStop("view");
    // The stable view leaves the reward waiting; only the map pays it.
    EXPECT_EQ(Data::FACIAL_HEALTH, 20);
    outer().gotoAndStop("LS");
    EXPECT_EQ(Data::FACIAL_HEALTH, 100);
    // The new game's 20 and the one that comes with the reward.
    EXPECT_EQ(Data::DIAMONDS, 21);
    outer().gotoAndStop("view");
    outer().gotoAndStop("LS");
    // The first entry used the note up, so a second visit pays nothing.
    EXPECT_EQ(Data::DIAMONDS, 21);
    boot();
    EXPECT_EQ(Data::FACIAL_HEALTH, 100) << "the reward was saved";
}

TEST_F(GameTest, LeaveRoutingClearsFirstTimeThenPaysAPendingRunningMapOffer) {
    toTitle();
    // With nothing waiting, the way out leads to the stable view.
    glimmer::leaveRouting();
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    EXPECT_FALSE(Session::firstTime);
    Session::skipStep = true;
    Session::stepToSkip = 6;
    // Code 6 is paid here and not on the map: one diamond is added and the running map opens. The
    // map entered afterwards must then only clear the code, or the diamond would be paid twice.
    glimmer::leaveRouting();
    EXPECT_EQ(outer().currentFrameLabel(), "LSRUN");
    EXPECT_EQ(Data::DIAMONDS, 21);
    outer().gotoAndStop("LS");  // code 6 is cleared on the map without a reward
    EXPECT_FALSE(Session::skipStep);
    EXPECT_EQ(Data::DIAMONDS, 21);
}

TEST_F(GameTest, StatusDisplayShowsTheNewGameAndTwoQuickCoinRewardsEndTwentyAbove) {
    toTitle();
    outer().gotoAndStop("view");
    // The view refreshes its display only after a delay, so the refresh is called by hand to read
    // the numbers at once.
    glimmer::initInterface();
    EXPECT_EQ(text("xp_mc/level_text"), "1");
    EXPECT_EQ(text("xp_mc/xp_text"), "0/5");
    EXPECT_EQ(text("coins_mc/money_text"), "6000");
    EXPECT_EQ(text("diamonds_mc/diamonds_text"), "20");
    // The six gauges are compared as one array, so a failure prints them all side by side.
    EXPECT_EQ((std::array{frame("stable_mc"), frame("clean_mc"), frame("horseShoe_mc"), frame("facial_mc"),
                          frame("doctor_mc"), frame("feed_mc")}),
              (std::array{41, 41, 61, 61, 61, 60}));
    glimmer::RewardCounters counters(outer());
    counters.addMoney(10);
    // The balance is raised at once; only the number on show rolls up to it.
    EXPECT_EQ(Data::TOTAL_MONEY, 6010);
    // Three ticks leave the first roll unfinished when the second reward comes.
    ticks(3);
    counters.addMoney(10);
    EXPECT_EQ(counters.score, 6010) << "the second roll starts from the balance before it";
    // Just over a second, enough for the second roll to end on the true balance.
    ticks(31);
    EXPECT_EQ(Data::TOTAL_MONEY, 6020);
    EXPECT_EQ(text("coins_mc/money_text"), "6020");
    counters.addDiamonds(1);
    EXPECT_EQ(text("diamonds_mc/diamonds_text"), "21");
    auto* burst = dynamic_cast<stage::Clip*>(node("reward_anim"));
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->isPlaying());
    // Its full length and two ticks more, so a burst that loops would still be playing here.
    ticks(burst->totalFrames() + 2);
    EXPECT_FALSE(burst->isPlaying()) << "the burst plays once and rests";
    EXPECT_EQ(burst->currentFrame(), 1);
    int bells = 0;
    for (auto& p : audio->takePlays()) bells += p.name == "Bell";
    // One for each reward: two of coins and one of diamonds.
    EXPECT_EQ(bells, 3);
}

TEST_F(GameTest, LevelTenShowsMax) {
    Data::PLAYER_XP = 9999;
    EXPECT_EQ(glimmer::xpText(), "9999/MAX");
    // One point short of the last level, whose goal is 450; from there on MAX stands in place of a
    // goal.
    Data::PLAYER_XP = 449;
    EXPECT_EQ(glimmer::xpText(), "449/450");
}

TEST_F(GameTest, MusicLoopsFollowsTheVolumeAndSwitchesTracks) {
    auto* music = dynamic_cast<glimmer::MusicHandler*>(node("music_handler"));
    ASSERT_NE(music, nullptr);
    ticks(1);
    // Empties the log as well, so the search for a restart below cannot find this first play.
    auto plays = audio->takePlays();
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays.front().name, "Music");
    Data::musicVolume = 0.3;
    ticks(1);
    EXPECT_DOUBLE_EQ(music->sound().volume(), 0.3);
    double len = audio->lengthOf("Music");
    ASSERT_GT(len, 30);
    // One full length of the track in ticks and a few more: a 40 second track would take 1205.
    ticks(int(len * 30) + 5);
    plays = audio->takePlays();
    bool restarted = false;
    // The volume is compared too, as the new round has to start at 0.3 and not at the volume of
    // the first.
    for (auto& p : plays) restarted |= p.name == "Music" && p.volume == 0.3;
    EXPECT_TRUE(restarted) << "the loop restarts at the then-current volume";
    // The log was emptied just above, so exactly these two changes must be in it, in this order.
    music->changeMusic(music->runMusic);
    music->changeMusic(music->mainMusic);
    plays = audio->takePlays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].name, "RunMusic");
    EXPECT_EQ(plays[1].name, "Music");
}

TEST_F(GameTest, EffectsKeepTheVolumeTheyStartedWith) {
    Data::effectsVolume = 1;
    Data::playButtonSound();
    Data::effectsVolume = 0.2;
    Data::playPanelSound();
    auto plays = audio->takePlays();
    ASSERT_GE(plays.size(), 2u);
    // Counted from the end, because the log may already hold sounds from the start.
    EXPECT_EQ(plays[plays.size() - 2].volume, 1);
    EXPECT_DOUBLE_EQ(plays.back().volume, 0.2);
}

TEST_F(GameTest, ScreenLinkToAMissingLabelChangesNothing) {
    toTitle();
    outer().gotoAndStop("view");
    // The result tells the caller that the label is missing, and the current screen stays as it
    // is.
    EXPECT_FALSE(outer().gotoScreenLabel("nowhere"));
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    EXPECT_TRUE(outer().gotoScreenLabel("girl"));
}

TEST_F(GameTest, EndScreenPlaysItsSoundAndLeadsBackToTheTitle) {
    toTitle();
    outer().gotoAndStop(11);
    auto plays = audio->takePlays();
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays.back().name, "EndSound");
    EXPECT_EQ(plays.back().volume, 1);
    stage::Node* next = outer().findDescendant("next");
    ASSERT_NE(next, nullptr);
    tap(next);
    EXPECT_EQ(outer().currentFrameLabel(), "TS");
}

TEST_F(GameTest, PreparingTheNextScreensRunsNoControllerAndFinishes) {
    toTitle();
    // A copy of all saved values; if a screen's controller ran during the preparation and changed
    // one, the comparison would show it.
    auto before = glimmer::Data::all();
    stage::Renderer r(1280, 800);
    bool done = false;
    // warmUp() does a part of the work per call and returns true when there is no more. The limit
    // of 2000 turns a preparation that never ends into a failure instead of a hang.
    for (int i = 0; i < 2000 && !done; ++i) done = game->warmUp(r, 20);
    EXPECT_TRUE(done);
    EXPECT_EQ(glimmer::Data::all(), before);
    EXPECT_EQ(outer().currentFrameLabel(), "TS");
    // Five ticks are about 0.17 s, past the 0.1 s after which the stable view and the map refresh.
    ticks(5);
    EXPECT_EQ(glimmer::Data::all(), before) << "no delayed call of a screen's controller fires";
}

namespace {
// Names in child order, which is also drawing order, so comparing two lists compares the layering
// too. A null node gives an empty list.
std::vector<std::string> childNames(stage::Node* n) {
    std::vector<std::string> v;
    if (n)
        for (auto& c : n->children()) v.push_back(c->name());
    return v;
}
}  // namespace

// One pony everywhere: the title shows the stable's own pony, with all its parts and outfit slots,
// and no scene draws another one.
TEST_F(GameTest, TheTitleShowsTheStablesOwnPony) {
    toTitle();
    stage::Node* titlePony = outer().childAt(0)->getChildByName("pony");
    ASSERT_NE(titlePony, nullptr);
    std::vector<std::string> onTitle = childNames(titlePony);
    tap(node("close_privacy"));
    tap(outer().childAt(0)->getChildByName("play_button"));
    ASSERT_EQ(outer().currentFrameLabel(), "view");
    std::vector<std::string> inStable = childNames(outer().childAt(0)->getChildByName("decoHorse_mc"));
    // Two empty lists would be equal, so the comparison needs this first.
    ASSERT_FALSE(inStable.empty());
    EXPECT_EQ(onTitle, inStable);
    // Goes through the folder itself, so a scene added later is checked without being listed here.
    for (auto& f : fs::directory_iterator(fs::path(GLIMMER_ASSETS) / "scenes")) {
        std::ifstream in(f.path());
        std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const char* other : {"#pony_face", "#pony_neck", "#pony_blink"})
            EXPECT_EQ(xml.find(other), std::string::npos) << f.path().filename() << " draws " << other;
    }
}

// The shell is made once for the whole run: every screen finds the same status display and the
// same panels, and the daily reward opens by itself on the first screen of a start only, however
// far the child goes and even through the title and the end screen.
TEST_F(GameTest, OneShellForTheWholeRunAndTheDailyRewardOpensByItselfOncePerStart) {
    // Both are in milliseconds; the clock is fixed before the title so that the due date does not
    // depend on the day the test runs.
    constexpr double kNow = 1781000000000.0, kDayMs = 24.0 * 3600 * 1000;
    clock->set(kNow);
    Data::DAY_NUMBER = 3;
    Data::DAILY_TIME = kNow - 2 * kDayMs;  // a card is due, and stays due: nobody claims it
    toTitle();
    const char* shellNodes[] = {"xp_mc",         "reward_anim",  "coins_mc",       "diamonds_mc", "stable_mc",
                                "clean_mc",      "horseShoe_mc", "facial_mc",      "doctor_mc",   "feed_mc",
                                "diamonds_anim", "xpAnim_mc",    "day_reward",     "wheelScreen", "settingsScreen",
                                "exitPanel",    "helpScreen",   "grownUpGate",    "privacy_panel"};
    // The addresses are kept, not just the names: a node made anew under the same name would fail
    // the later comparison.
    std::vector<stage::Node*> first;
    for (const char* name : shellNodes) {
        first.push_back(node(name));
        EXPECT_NE(first.back(), nullptr) << name << " is there from the title on";
    }
    auto shown = [this](const char* name) { return node(name) && node(name)->visible(); };
    EXPECT_FALSE(shown("coins_mc")) << "the title shows no status display";
    EXPECT_FALSE(shown("day_reward")) << "nor the daily reward";

    int opened = 0;
    // Opens one screen, checks that the shell's nodes are still the same ones, and counts and puts
    // away the daily reward if it has opened. An ASSERT that fails in here ends only this visit.
    auto visit = [&](int frame, const std::string& label) {
        SCOPED_TRACE("frame " + std::to_string(frame) + " " + label);
        ASSERT_TRUE(glimmer::openScreen(frame));
        ticks(2);
        // Frame 12 does not stay: it passes straight on to Session::frameToGo, so that is the
        // frame to expect.
        ASSERT_EQ(outer().currentFrame(), frame == 12 ? int(Session::frameToGo) : frame);
        for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(node(shellNodes[i]), first[i]) << shellNodes[i];
        if (shown("day_reward")) {
            ++opened;
            node("day_reward")->setVisible(false);  // put away unclaimed: the big tick would claim
            ticks(1);
        }
    };
    visit(13, "the stable view");
    EXPECT_EQ(opened, 1) << "the due card opens the panel on the first screen";
    EXPECT_TRUE(shown("coins_mc"));
    for (int f = 3; f <= 10; ++f) visit(f, "before the replay frame");
    // Set before the visit, since frame 12 reads where to go as it is entered.
    Session::frameToGo = 13;
    visit(12, "the replay frame, on to the stable view");
    for (int f = 15; f <= 24; ++f) visit(f, "after it");
    visit(3, "the map again");
    EXPECT_TRUE(shown("coins_mc"));
    visit(11, "the end screen");
    EXPECT_FALSE(shown("coins_mc"));
    // The title and then the stable view again: coming back through the start of the game must not
    // count as a new start.
    visit(2, "the title");
    visit(13, "the stable view after the title");
    EXPECT_EQ(opened, 1) << "the panel opened by itself once in this start";

    // Writes out what is still waiting to be saved, so the next start finds the same due card.
    Data::flushSaves();
    boot();
    // Set again after the restart and before the title, so the card is still two days old.
    clock->set(kNow);
    toTitle();
    ASSERT_TRUE(glimmer::openScreen("view"));
    EXPECT_TRUE(shown("day_reward")) << "a new start offers the due card again";
}

// However many coins or diamonds, the number stays on its plate and clear of its coin or diamond
// (the coin, with its rim, reaches x 79 of the counter, the diamond 80; the plates end at 210 and
// 190).
TEST_F(GameTest, BigCountsStayOnTheirPlatesClearOfTheirCoinAndDiamond) {
    toTitle();
    outer().gotoAndStop("girl");
    ticks(1);
    struct Piece {
        const char* path;
        double iconRight, plateRight;
    } pieces[] = {{"coins_mc/money_text", 79, 210}, {"diamonds_mc/diamonds_text", 80, 190}};
    // From the starting balance up to nine digits, with 99999 and 100000 on either side of a step
    // in length.
    for (int count : {6000, 99999, 100000, 2500000, 999999999}) {
        Data::TOTAL_MONEY = count;
        Data::DIAMONDS = count;
        glimmer::initInterface();
        for (const auto& p : pieces) {
            SCOPED_TRACE(std::string(p.path) + " at " + std::to_string(count));
            auto* t = dynamic_cast<stage::TextField*>(node(p.path));
            ASSERT_NE(t, nullptr);
            ASSERT_EQ(t->text(), std::to_string(count));
            // The ink is the area the digits really cover, measured from the field's own corner;
            // adding the field's x gives the counter's units, in which the two limits are written.
            stage::Rect ink = stage::textInk(*t);
            double left = t->x() + ink.x, right = t->x() + ink.right();
            // With the margins, the coin number has to lie between 89 and 202 and the diamond
            // number between 90 and 182.
            EXPECT_GE(left, p.iconRight + 10) << "clear of its coin";
            EXPECT_LE(right, p.plateRight - 8) << "on its plate";
            // Keeps a long number from being fitted by making it tiny.
            EXPECT_GE(ink.h, 12) << "still big enough to read";
        }
    }
}

namespace {
/// Where each node comes in the order the stage is drawn (later is on top).
void paintOrder(stage::Node& n, std::map<const stage::Node*, int>& order) {
    // Numbers a node before its children and one sibling after another, as they are painted. The
    // map's size is the next number, so the map must be empty at the start of a walk.
    order[&n] = int(order.size());
    for (auto& c : n.children()) paintOrder(*c, order);
}
}  // namespace

// A screen's own question (leaving, skipping) stands above the status display, which the pony's
// portrait and the diamond of the skip offer reach into; once it goes, the status display is the
// shell's again, and it shows and counts as before.
TEST_F(GameTest, AScreensQuestionStandsAboveTheStatusDisplay) {
    const char* pieces[] = {"xp_mc", "coins_mc", "diamonds_mc", "stable_mc", "clean_mc", "horseShoe_mc", "facial_mc",
                            "doctor_mc", "feed_mc", "reward_anim", "diamonds_anim", "xpAnim_mc"};
    struct Case {
        const char* what;
        int frame;
        const char* open;
        const char* panel;
        const char* close;
    } cases[] = {
        {"spa, leaving", 7, "back", "leave_panel", "leave_panel/no"},
        {"spa, skipping", 7, "skip", "skip_panel", "skip_panel/no"},
        {"vet, leaving", 19, "back", "leave_panel", "leave_panel/no"},
        {"vet, skipping", 19, "skip", "skip_panel", "skip_panel/no"},
        {"catching game, leaving", 15, "back", "leave_panel", "leave_panel/no"},
        {"washing, leaving", 4, "back", "leave_panel", "leave_panel/no"},
    };
    toTitle();
    Session::firstTime = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Passing through the stable view makes a new screen for each case, also where two cases
        // in a row use the same frame.
        outer().gotoAndStop("view");
        ticks(1);
        outer().gotoAndStop(c.frame);
        ticks(5);
        stage::Node* screen = outer().childAt(0);
        const std::string at = screen->name() + "/";
        tap(node(at + c.open));
        ticks(12);  // grown in
        stage::Node* panel = node(at + c.panel);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->visible());
        std::map<const stage::Node*, int> order;
        paintOrder(game->stage().root(), order);
        for (const char* piece : pieces) {
            // Asked from the shell by name and not by path, so the check does not depend on where
            // the piece hangs while the question is open.
            stage::Node* p = glimmer::shell::statusPiece(piece);
            ASSERT_NE(p, nullptr) << piece;
            bool sparkle = std::string(piece).find("anim") != std::string::npos;  // shown only as they play
            if (!sparkle) {
                EXPECT_TRUE(p->visible()) << piece << " still shows, under the question";
            }
            EXPECT_LT(order[p], order[panel]) << piece << " is drawn under the question";
        }
        EXPECT_LT(order[panel], order[node("fadeCover")]) << "the shell's own panels stay on top";
        tap(node(at + c.close));
        ticks(12);
        EXPECT_FALSE(panel->visible());
        // Without this the old entries would stay, the size would no longer grow, and all nodes
        // would get the same number.
        order.clear();
        paintOrder(game->stage().root(), order);
        for (const char* piece : pieces) {
            // Looked up by path this time, which works only once the piece is back in its usual
            // place.
            stage::Node* p = node(piece);
            ASSERT_NE(p, nullptr) << piece << " is the shell's again";
            EXPECT_GT(order[p], order[screen]) << piece << " over the screen again";
        }
        // A value the display has to change to, which shows that the pieces returned are still the
        // ones being refreshed.
        Data::TOTAL_MONEY = 4321;
        glimmer::initInterface();
        EXPECT_EQ(text("coins_mc/money_text"), "4321");
    }
    // Leaving from the question: the next screen has its status display.
    outer().gotoAndStop("view");
    ticks(1);
    outer().gotoAndStop(7);
    ticks(5);
    tap(node("screen_7/back"));
    ticks(12);
    // The question is still open when the screen goes, so the pieces have to find their way back
    // without a No to close it.
    tap(node("screen_7/leave_panel/yes"));
    ticks(5);
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    for (const char* piece : pieces) EXPECT_NE(node(piece), nullptr) << piece;
    Data::TOTAL_MONEY = 1234;
    glimmer::initInterface();
    EXPECT_EQ(text("coins_mc/money_text"), "1234");
}

// A level reached shows: the badge's star grows with rays and a fanfare, once; a refresh that
// reaches no new level, or a level going down (a new game), shows nothing.
TEST_F(GameTest, ALevelReachedGrowsTheStarWithAFanfare) {
    toTitle();
    glimmer::openScreen("LS");
    ticks(3);
    // Counts the fanfares since the last look and empties the log, so each call answers only for
    // what came after the one before.
    auto tadas = [this] {
        int n = 0;
        for (auto& p : audio->takePlays()) n += p.name == "Tada";
        return n;
    };
    auto* star = dynamic_cast<stage::Clip*>(node("xp_mc/level_up"));
    ASSERT_NE(star, nullptr);
    // One point below level 2, which starts at 5.
    glimmer::Data::PLAYER_XP = 4;
    glimmer::initInterface();
    // Throws away the sounds so far, so the next count starts from nothing.
    audio->takePlays();
    EXPECT_EQ(star->currentFrame(), 1);
    glimmer::initInterface();  // the same level again
    EXPECT_EQ(tadas(), 0);
    EXPECT_EQ(star->currentFrame(), 1);
    glimmer::Data::PLAYER_XP = 5;  // level 2
    glimmer::initInterface();
    EXPECT_EQ(tadas(), 1);
    // A third of a second in, the star is in the middle of its growth; two seconds later it must
    // have gone back to frame 1 by itself.
    ticks(10);
    EXPECT_GT(star->currentFrame(), 1);
    EXPECT_GT(star->getChildByName("star")->scaleX(), 1.5) << "grown big";
    ticks(60);
    EXPECT_EQ(star->currentFrame(), 1) << "and back at rest";
    // Level 2 falls back to level 1: the level changes, but only a rise is celebrated.
    glimmer::Data::PLAYER_XP = 0;
    glimmer::initInterface();
    EXPECT_EQ(tadas(), 0);
}
