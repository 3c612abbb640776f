// The well done at every end, through the real scenes: each activity's last step, the vet visit,
// a food eaten up, the catching game won, every minigame page's round, a run's results and a race
// won end with one celebration (the pony happy among stars and sparkles, with the cheer), drawn
// over the screen, once, and then it rests.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bubbles/bubbles.h"
#include "care/catch_game.h"
#include "care/doctor.h"
#include "care/jigsaw_page.h"
#include "care/picture_puzzle.h"
#include "core/data.h"
#include "core/dressing.h"
#include "core/screen.h"
#include "core/well_done.h"
#include "game_fixture.h"
#include "grooming/care_tool_engine.h"
#include "minigames/flappy_flight.h"
#include "minigames/jump_race.h"
#include "minigames/memory_match.h"
#include "minigames/running.h"
#include "minigames/shadow_pairs.h"
#include "play_steps.h"

using namespace glimmer;
using glimmer::bubbles::Bubbles;
using glimmer::bubbles::BubblesHost;
using glimmer::race::JumpRace;
using glimmer::race::JumpRaceHud;
using glimmer::race::JumpRaceScreen;
using glimmer::race::RacePickup;

namespace {

// Brings the game to the brink of one activity's end after another, takes the final action through
// the real scene and checks that one celebration follows. The methods that reach an end share a
// pattern: set up the state, open the screen, discard the sounds recorded so far, store the
// celebration count in `before`, and only then act. The table-driven test waits for the count to
// rise by one and then looks at the clip, the cheer and the rest that follows. That order matters,
// because a count taken after the final action would already include the celebration. Session,
// Data and JumpRace values are static, so they carry over from one end to the next unless set
// again.
class WellDoneTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
        Session::firstTime = false;
    }

public:
    // Thirty ticks make a second; the added half rounds to the nearest tick, so 0.25 s is 7.5 +
    // 0.5 = 8 ticks.
    void seconds(double s) { ticks(int(s * 30 + 0.5)); }
    void open(int frame) {
        outer().gotoAndStop(frame);
        ticks(1);
    }
    // The input is flushed before returning, so a caller can look at the result without a tick:
    // bubblesBoard polls flying() straight after its tap, and its loop would end at once if the
    // shot had not yet left.
    void tapAt(stage::Point p) {
        game->stage().pointerDown(p.x, p.y);
        game->stage().pointerUp(p.x, p.y);
        game->stage().flushInput();
    }
    // Taking the plays also empties the record, so the result covers only what has sounded since
    // the last takePlays() or cheers(); a second call straight after returns 0.
    int cheers() {
        int n = 0;
        for (auto& p : audio->takePlays()) n += p.name == "Cheer";
        return n;
    }

    // --- each end, reached as a child reaches it ---------------------------------------------------

    /// An activity on its last step: the step is done, and the done step comes.
    void lastStepOf(int frame) {
        open(frame);
        auto* act = screenOf<CareToolEngine>();
        ASSERT_NE(act, nullptr);
        // The final frame is visited first only to prove that it holds the done step; the play
        // then goes back to the step before it.
        const int done = act->totalFrames();
        act->gotoAndStop(done);
        ASSERT_NE(act->getChildByName("done"), nullptr) << "the last step is the done step";
        int last = done - 1;
        // A step that the settings skip is never the last one played: with 8 frames and frame 7
        // skipped, the last step is 6.
        if (last == act->settings().skippedFrame) --last;
        act->gotoAndStop(last);
        act->initMove();
        audio->takePlays();
        before = wellDonesPlayed();
        act->completeStep();
    }
    void vetVisit() {
        // Set before the screen opens, so that the visit starts on the page just before the finish
        // page.
        Session::doctorInstance = Doctor::kPages - 1;
        open(19);
        auto* d = screenOf<Doctor>();
        ASSERT_NE(d, nullptr);
        audio->takePlays();
        before = wellDonesPlayed();
        d->finishStep();  // the last step done: the finish page comes
    }
    void feeding() {
        // One portion short of the full meal, so the single drag below takes the count from 9 to
        // 10 and ends it.
        Data::count_1 = Feed_kPortions - 1;
        open(8);
        audio->takePlays();
        before = wellDonesPlayed();
        stage::Point from = node("screen_8/drag_1")->bounds().center();
        drag(from, node("screen_8/zone/mouth")->bounds().center());
        EXPECT_EQ(Data::count_1, Feed_kPortions);
    }
    void catchingGame() {
        Data::count_1 = 10;
        Session::catchInstance = 1;
        outer().gotoAndStop("catch");
        ticks(1);
        auto* c = screenOf<CatchGame>();
        ASSERT_NE(c, nullptr);
        tap(node("screen_15/hint/button"));
        c->spawnTime = 1 << 30;  // only what the test drops falls
        audio->takePlays();
        before = wellDonesPlayed();
        // The hit box may stand on the screen itself or inside the bucket; the screen's own is
        // taken when there is one.
        stage::Rect box = node("screen_15/hitbox") ? node("screen_15/hitbox")->bounds()
                                                    : node("screen_15/bucket/hitbox")->bounds();
        play::catchUntilWon(*game, c, node("screen_15/bucket"), box);
        EXPECT_TRUE(c->won());
    }
    // Opens the minigames menu and taps the tab whose button is named goTo_ plus `tab`; the page's
    // own node is looked up by the caller afterwards.
    void menuPage(const std::string& tab) {
        open(20);
        tap(node("screen_20/goTo_" + tab));
        ticks(1);
    }
    void bubblesBoard() {
        open(20);
        auto* host = dynamic_cast<BubblesHost*>(node("screen_20/bubbles_page"));
        ASSERT_NE(host, nullptr);
        Bubbles* b = host->game();
        // Two balls of colour 2 stand side by side at x 396 and 432, and the cannon holds the same
        // colour. The shot aimed at x 396 makes three alike, which empties the board and moves the
        // game on to level 2.
        b->clearBoard();
        b->placeBall(396, 0, 2);
        b->placeBall(432, 0, 2);
        b->setCannonColor(2);
        ticks(10);
        audio->takePlays();
        before = wellDonesPlayed();
        tapAt(node("screen_20/bubbles_page/mainMovie")->localToGlobal({396, 100}));
        // Bounded at 200 ticks, so a shot that never lands fails the level check instead of
        // hanging the test.
        for (int i = 0; i < 200 && b->flying(); ++i) ticks(1);
        EXPECT_EQ(b->level(), 2) << "the board is cleared";
    }
    void pairsRound() {
        menuPage("albaneagra");
        auto* p = dynamic_cast<ShadowPairs*>(node("screen_20/pairs_page"));
        ASSERT_NE(p, nullptr);
        audio->takePlays();
        before = wellDonesPlayed();
        for (int k = 1; k <= ShadowPairs::kChoices; ++k)
            if (p->choice(k) == p->target()) {
                tap(node("screen_20/pairs_page/choice_" + std::to_string(k)));
                // Stops after one answer, since the target may change once a pair is found and a
                // later choice could then match as well. With no match nothing is tapped, and
                // found() stays short of 1.
                break;
            }
        EXPECT_EQ(p->found(), 1);
    }
    void memoryDeal() {
        menuPage("match");
        auto* m = dynamic_cast<MemoryMatch*>(node("screen_20/match_page"));
        ASSERT_NE(m, nullptr);
        audio->takePlays();
        before = wellDonesPlayed();
        for (int pair = 0; pair < MemoryMatch::kCards / 2; ++pair) {
            // Cards are numbered from 1, so b == 0 means no pair yet; it also ends both loops as
            // soon as two face-down cards with the same face turn up.
            int a = 0, b = 0;
            for (int i = 1; i <= MemoryMatch::kCards && !b; ++i)
                for (int j = i + 1; j <= MemoryMatch::kCards && !b; ++j)
                    if (!m->isUp(i) && !m->isUp(j) && m->face(i) == m->face(j)) a = i, b = j;
            ASSERT_TRUE(b);
            tap(node("screen_20/match_page/card_" + std::to_string(a)));
            tap(node("screen_20/match_page/card_" + std::to_string(b)));
            ticks(10);
        }
        EXPECT_EQ(m->pairsFound(), MemoryMatch::kCards / 2);
    }
    void jigsaw() {
        menuPage("puzzle");
        auto* page = dynamic_cast<JigsawPage*>(node("screen_20/puzzle_page"));
        ASSERT_NE(page, nullptr);
        PicturePuzzle* p = page->puzzle();
        audio->takePlays();
        before = wellDonesPlayed();
        play::carryEveryPiece(*game, p);
        EXPECT_TRUE(page->showingDone());
    }
    void flightToTheFifthGate() {
        menuPage("flappy");
        auto* f = dynamic_cast<FlappyFlight*>(node("screen_20/flappy_page"));
        ASSERT_NE(f, nullptr);
        audio->takePlays();
        before = wellDonesPlayed();
        // A tap on the pony every 18 ticks (0.6 s) keeps it flying, for at most 3000 ticks, or 100
        // s. The loop stops at the fifth star, so no more gates are flown after the one that
        // celebrates.
        for (int t = 0; t < 3000 && f->stars() < 5; ++t) {
            if (t % 18 == 0) tapAt(node("screen_20/flappy_page/pony")->bounds().center());
            ticks(1);
        }
        EXPECT_EQ(f->stars(), 5);
    }
    void run() {
        Session::currentLevel = 1;
        openScreen("game");
        ticks(1);
        auto* r = screenOf<Running>();
        ASSERT_NE(r, nullptr);
        // Waits up to two seconds for the run to start ticking, then lets it go on for another
        // second before it is ended.
        for (int i = 0; i < 60 && !r->ticking(); ++i) ticks(1);
        ticks(30);
        r->spawnCounter = -100000;
        audio->takePlays();
        before = wellDonesPlayed();
        // The pause menu has to be up before its back button can be tapped.
        r->setPause();
        tap(node("screen_10/pauseMenu/back"));  // the run ends: its results, counted in
    }
    void race() {
        Session::currentLevel = 1;
        open(21);
        auto* r = screenOf<JumpRaceScreen>();
        ASSERT_NE(r, nullptr);
        JumpRace& e = *r->engine();
        // The track is cleared and the next obstacle put off by a gap of 1e9, so that the finish
        // is what the pony meets in the single tick below.
        for (auto* o : e.obstacles()) o->removeThis();
        JumpRace::obstacleDue = JumpRace::obstacleRoom = false;
        JumpRace::obstacleGap = 1e9;
        JumpRace::speed = 0;
        JumpRaceHud::score = 600;  // far enough into the race for the finish to count
        audio->takePlays();
        before = wellDonesPlayed();
        // Set 130 ahead of the pony, within reach of one tick even at speed 0.
        e.placePickup(RacePickup::Finish, JumpRace::pony.get()->x() + 130, 340);
        ticks(1);
        EXPECT_TRUE(JumpRace::gameOver);
    }

    static constexpr int Feed_kPortions = 10;
    // Celebrations counted just ahead of the end under test; -1 while that end has not been
    // reached.
    int before = 0;
};

TEST_F(WellDoneTest, EveryEndPlaysTheCelebrationOnceOverTheScreenWithTheCheer) {
    struct End {
        const char* what;
        std::function<void(WellDoneTest&)> reach;  // ends with `before` taken just ahead of the end
        double within;                             // seconds the celebration may take to come
    };
    // A `within` of 0 means that the celebration must already have begun when `reach` returns. The
    // others get time for what comes first, such as the runner's results with 12 s, or 360 ticks.
    const std::vector<End> ends = {
        {"horse washing", [](WellDoneTest& t) { t.lastStepOf(4); }, 5},
        {"stable cleaning", [](WellDoneTest& t) { t.lastStepOf(5); }, 5},
        {"horseshoe care", [](WellDoneTest& t) { t.lastStepOf(6); }, 5},
        {"facial spa", [](WellDoneTest& t) { t.lastStepOf(7); }, 5},
        {"the vet visit", [](WellDoneTest& t) { t.vetVisit(); }, 4},
        {"feeding", [](WellDoneTest& t) { t.feeding(); }, 0},
        {"the catching game", [](WellDoneTest& t) { t.catchingGame(); }, 0},
        {"the bubble shooter", [](WellDoneTest& t) { t.bubblesBoard(); }, 0},
        {"the pairs", [](WellDoneTest& t) { t.pairsRound(); }, 0},
        {"the memory cards", [](WellDoneTest& t) { t.memoryDeal(); }, 0},
        {"the jigsaw", [](WellDoneTest& t) { t.jigsaw(); }, 0},
        {"the flight", [](WellDoneTest& t) { t.flightToTheFifthGate(); }, 0},
        {"the runner", [](WellDoneTest& t) { t.run(); }, 12},
        {"the jump race", [](WellDoneTest& t) { t.race(); }, 0},
    };
    for (const End& e : ends) {
        SCOPED_TRACE(e.what);
        openScreen("view");
        ticks(40);  // whatever played before is over
        before = -1;
        e.reach(*this);
        // An ASSERT inside a reaching method leaves only that method, so the failure has to be
        // looked for here to stop the test.
        if (HasFatalFailure()) return;
        ASSERT_GE(before, 0);
        for (int t = 0; t < int(e.within * 30) && wellDonesPlayed() == before; ++t) ticks(1);
        stage::Clip* c = lastWellDone();
        // Exactly one more is wanted, so a double celebration fails too. Going on to the next end
        // keeps a null clip from being used below and still tests the remaining ends.
        if (wellDonesPlayed() != before + 1 || !c) {
            ADD_FAILURE() << "the end celebrates: " << wellDonesPlayed() - before << " celebrations";
            continue;
        }
        // The celebration may have been started only in the last tick, so it gets one more to move
        // off frame 1, its resting frame.
        ticks(1);
        EXPECT_GT(c->currentFrame(), 1) << "it plays";
        EXPECT_TRUE(showing(c)) << "on show";
        EXPECT_TRUE(outer().contains(c));
        // This count also empties the record, so the check for 0 cheers further down covers just
        // the three seconds after it.
        EXPECT_EQ(cheers(), 1) << "with the cheer";
        stage::Rect b = c->bounds();
        EXPECT_GT(b.w, 100) << "big enough to see";
        // It plays once and rests, and the end does not celebrate twice. (An end that goes on to
        // another screen may take its celebration with it: held weakly.)
        stage::Ref<stage::Clip> held = c->ref<stage::Clip>();
        seconds(3);
        EXPECT_EQ(wellDonesPlayed(), before + 1);
        if (stage::Clip* still = held.get()) {
            EXPECT_EQ(still->currentFrame(), 1) << "at rest again";
        }
        EXPECT_EQ(cheers(), 0);
    }
}

TEST_F(WellDoneTest, TheCelebrationIsTheChildsPonyAboveTheScreenAndTakesNoTap) {
    // Written before the screen opens; the pony in the celebration must then show frame 3 on its
    // holder_1.
    Data::DECO_ARRAY[kHorseRow][1] = 3;  // holder_1 wears its third item
    Data::count_1 = 9;
    open(8);
    drag(node("screen_8/drag_1")->bounds().center(), node("screen_8/zone/mouth")->bounds().center());
    stage::Clip* c = lastWellDone();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c, node("well_done")) << "the shell's own";
    ticks(12);
    EXPECT_EQ(frame("well_done/face/pony/holder_1"), 3) << "dressed as the child left it";
    // Above the screen: the outer timeline draws it after the screen.
    EXPECT_GT(outer().childIndex(c), outer().childIndex(node("screen_8")));
    // A tap where it shows reaches the screen below.
    stage::Point mid = c->bounds().center();
    // Hitting nothing is fine as well; what must not happen is that the celebration or something
    // inside it takes the tap.
    stage::Node* hit = game->stage().hitTest(mid);
    EXPECT_TRUE(!hit || !c->contains(hit));
}

}  // namespace
