// The vet's two little games through the real scenes: the squish game's waves, bugs that cannot
// be squashed while they come in, "finished" only after the last fade; the puzzle's pictures, a
// piece placed the moment it reaches its own place, pieces kept inside the panel; the sparkles.
#include <algorithm>
#include <optional>
#include <set>

#include "care/picture_puzzle.h"
#include "care/shrinking_star.h"
#include "care/vet_squish.h"
#include "game_fixture.h"
#include "grooming/spa_squish.h"
#include "play_steps.h"

using glimmer::PicturePuzzle;
using glimmer::VetSquish;
using glimmer::SquishBug;

namespace {
// Taking the plays empties the record, so the count covers only what sounded since the previous
// take. Asking for two names in a row would lose the second one's plays; take them once and count
// from the list instead.
int played(platform::HeadlessAudio& a, const std::string& name) {
    int n = 0;
    for (auto& p : a.takePlays()) n += p.name == name;
    return n;
}
}  // namespace

/// A game panel laid over the running game where the vet shows it (its middle at 640,470).
template <class Panel>
class PanelTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
        outer().gotoAndStop("view");
        ticks(1);
    }
    // Creates the panel but leaves init() to the test, because some tests must set gameFrame
    // first. The listener goes on before that, so no "finished" can be missed. The local reference
    // ends here and the stage keeps the panel alive, so the raw pointer holds only while the panel
    // is on the stage. Opening a second one redirects `panel` but does not reset `finished`.
    Panel* open(const std::string& symbol) {
        auto p = game->library().createAs<Panel>(symbol);
        EXPECT_NE(p, nullptr) << symbol;
        if (!p) return nullptr;
        p->setPos(640, 470);
        game->stage().root().addChild(p);
        panel = p.get();
        panel->onNotice("finished", this, &PanelTest::onFinished);
        return panel;
    }
    void onFinished() { ++finished; }
    // Only flushes the input and runs no tick, so a test can check what the press itself did.
    // move() and up() each let one tick pass.
    void down(stage::Point p) { game->stage().pointerDown(p.x, p.y); game->stage().flushInput(); }
    void move(stage::Point p) { game->stage().pointerMove(p.x, p.y); ticks(1); }
    void up(stage::Point p) { game->stage().pointerUp(p.x, p.y); ticks(1); }
    // The node's own origin in stage coordinates, which need not be the middle of its bounds.
    stage::Point centre(stage::Node* n) { return n->localToGlobal({0, 0}); }

    Panel* panel = nullptr;
    int finished = 0;
};

// --- the squish game ------------------------------------------------------------------------------

// One squish game, two settings: each scene's game is bound with its own, and each finds the bug
// its settings name, drawn with the frames they count on (two walking loops, then the squished
// look).
TEST_F(GameTest, EachSquishGameFindsTheBugItsSettingsNameWithTheFramesTheyCountOn) {
    struct Case {
        const char* game;
        glimmer::SquishSettings settings;
    } cases[] = {{"VetSquish", glimmer::vetSquishSettings()}, {"SpaSquish", glimmer::spaSquishSettings()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        auto g = game->library().createAs<glimmer::SquishGame>(c.game);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->settings().bugSymbol, c.settings.bugSymbol);
        auto bug = game->library().createAs<SquishBug>(c.settings.bugSymbol);
        ASSERT_NE(bug, nullptr);
        // Two loops of walkFrames each and one squished frame: with 6 walking frames, at least 13
        // are needed.
        EXPECT_GE(bug->totalFrames(), 2 * c.settings.walkFrames + 1);
        EXPECT_LE(c.settings.sizeMin, c.settings.sizeMax);
    }
}

class SquishTest : public PanelTest<VetSquish> {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        ASSERT_NE(open("VetSquish"), nullptr);
        audio->takePlays();
    }
    /// Taps every bug that can be squashed now; returns how many went.
    int tapAll() {
        // A squashed bug is counted by its own flag while it fades and by the panel's counter once
        // it is taken off, so the sum does not dip when it passes from one to the other.
        auto gone = [&] {
            int n = 0;
            for (SquishBug* b : panel->creatures()) n += b->squished();
            return n + panel->squished;
        };
        int before = gone();
        for (SquishBug* b : panel->creatures()) {
            if (!b->canBeSquished()) continue;
            down(centre(b));
            game->stage().pointerUp(centre(b).x, centre(b).y);
            game->stage().flushInput();
        }
        // The difference is used rather than the number of taps, since a tap may land on another
        // bug lying on top. No tick runs in between, so no new wave or finished fade can alter it.
        return gone() - before;
    }
};

TEST_F(SquishTest, FiveWavesOfTwoToSixBugsComeEveryNinetyTicksFromBothSides) {
    panel->init();
    // 2 + 3 + 4 + 5 + 6 bugs.
    EXPECT_EQ(panel->total, 20);
    // tick 1 brings wave 1; wave k comes 90 ticks after wave k - 1
    std::vector<std::size_t> seen;
    std::set<double> sides;
    // The waves fall on ticks 1, 91, 181, 271 and 361, so 400 ticks take in the last one.
    for (int t = 1; t <= 400; ++t) {
        ticks(1);
        auto bugs = panel->creatures();
        // The size is noted only when it changes. Nothing is tapped here, so each change is a wave
        // arriving.
        if (seen.empty() || bugs.size() != seen.back()) {
            seen.push_back(bugs.size());
            EXPECT_EQ((t - 1) % 90, 0) << "a wave came on tick " << t;
        }
        for (auto* b : bugs) {
            // Only a bug still gliding in tells which side it came from; once in, it may walk
            // across the middle.
            if (b->canBeSquished()) continue;
            sides.insert(b->x() < 0 ? -1 : 1);
        }
    }
    // Running totals, not wave sizes: 2, 2+3, 5+4, 9+5, 14+6.
    EXPECT_EQ(seen, (std::vector<std::size_t>{2, 5, 9, 14, 20}));
    // The counter stands one past the fifth wave when all have come.
    EXPECT_EQ(panel->currentWave, 6);
    EXPECT_EQ(sides.size(), 2u) << "bugs come in from both sides";
}

TEST_F(SquishTest, BugsStayInsideThePanelAndTheirFacingIsDrawnApartFromTheirWay) {
    panel->init();
    bool leftFacingGoingRight = false;
    for (int t = 0; t < 900; ++t) {
        ticks(1);
        for (SquishBug* b : panel->creatures()) {
            // The small margin allows for rounding when a scale sits right at an end of its range.
            EXPECT_GE(b->scaleX(), 0.4 - 1e-9);
            EXPECT_LE(b->scaleX(), 0.6 + 1e-9);
            // Bugs on their way in start outside the panel, so the limits below hold only after
            // they have arrived.
            if (!b->canBeSquished()) continue;
            ASSERT_LE(std::abs(b->x()), 395.0) << "tick " << t;
            ASSERT_LE(std::abs(b->y()), 205.0) << "tick " << t;
            // The speed is a plain size from 2 to 5; the way a bug goes is held apart in
            // xDirection, so it is not negative for a bug going left.
            ASSERT_GE(b->xSpeed, 2);
            ASSERT_LE(b->xSpeed, 5);
            // Frames 7 to 12 are the second walking loop, drawn facing left, while an xDirection
            // of 1 moves the bug right. One such moment in the whole run is enough.
            if (b->currentFrame() >= 7 && b->currentFrame() <= 12 && b->xDirection == 1) leftFacingGoingRight = true;
            // Frame 13 is the squished look, which must not turn up in a walking loop when nobody
            // taps.
            ASSERT_NE(b->currentFrame(), 13);
        }
    }
    EXPECT_TRUE(leftFacingGoingRight) << "a bug facing the other way still walks where its direction takes it";
}

TEST_F(SquishTest, ABugCannotBeSquashedWhileItGlidesInButCanOnceItIsIn) {
    panel->init();
    ticks(1);
    auto bugs = panel->creatures();
    ASSERT_EQ(bugs.size(), 2u);
    SquishBug* b = bugs[0];
    panel->removeChild(bugs[1]);  // alone, so every tap is on this one
    ticks(10);
    ASSERT_FALSE(b->canBeSquished());
    down(centre(b));
    game->stage().pointerUp(centre(b).x, centre(b).y);
    ticks(1);
    EXPECT_FALSE(b->squished()) << "still gliding in";
    EXPECT_EQ(played(*audio, "SquishSound"), 0);
    // With the ticks above this makes 37 since init(), enough for the glide to end and well before
    // the second wave on tick 91.
    ticks(25);
    ASSERT_TRUE(b->canBeSquished());
    down(centre(b));
    // Checked before any tick: the press alone squashes, without waiting for the release.
    EXPECT_TRUE(b->squished());
    EXPECT_EQ(b->currentFrame(), 13);
    EXPECT_EQ(played(*audio, "SquishSound"), 1);
    stage::Point at{b->x(), b->y()};
    ticks(10);
    EXPECT_EQ(b->x(), at.x) << "a squashed bug stops";
}

TEST_F(SquishTest, FinishedComesTwoSecondsAfterTheLastTapNotAtIt) {
    panel->init();
    int squashed = 0;
    // The last wave comes on tick 361, so 600 leaves time for its bugs to glide in and be tapped.
    for (int t = 0; t < 600 && squashed < 20; ++t) {
        ticks(1);
        squashed += tapAll();
    }
    ASSERT_EQ(squashed, 20);
    EXPECT_EQ(finished, 0) << "the last bug is still fading";
    // At 30 ticks a second the two seconds are 60 ticks: 55 is just short of them, and the 10
    // after that go just past.
    ticks(55);
    EXPECT_EQ(finished, 0);
    ticks(10);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(panel->squished, 20);
    EXPECT_TRUE(panel->creatures().empty()) << "every faded bug is taken off the panel";
    // A further four seconds show that the notice is not sent again.
    ticks(120);
    EXPECT_EQ(finished, 1);
}

TEST_F(SquishTest, TwoBugsOnOneSpotEachNeedTheirOwnTap) {
    panel->init();
    // Long enough for the first pair to be in, too early for the next wave.
    ticks(40);
    auto bugs = panel->creatures();
    ASSERT_EQ(bugs.size(), 2u);
    // No tick runs between this and the tap, so the two cannot walk apart again.
    bugs[1]->setPos(bugs[0]->x(), bugs[0]->y());
    down(centre(bugs[0]));
    game->stage().pointerUp(centre(bugs[0]).x, centre(bugs[0]).y);
    game->stage().flushInput();
    EXPECT_EQ(int(bugs[0]->squished()) + int(bugs[1]->squished()), 1) << "one tap squashes the top one only";
}

// --- the puzzle -----------------------------------------------------------------------------------

class PuzzleTest : public PanelTest<PicturePuzzle> {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        ASSERT_NE(open("PicturePuzzle"), nullptr);
        audio->takePlays();
    }
    stage::Node* at(const std::string& n) { return panel->getChildByName(n); }
    stage::Point zoneMiddle(int i) { return at("zone_" + std::to_string(i))->bounds().center(); }
    /// A point where a tap reaches this piece (pieces lie over each other).
    std::optional<stage::Point> grabPoint(stage::Node* p) { return play::grabPoint(game->stage(), p); }
    /// Picks piece i up and drags it so that its middle passes the points given, one tick a
    /// step; no release. Returns where the pointer is.
    stage::Point drag(int i, std::vector<stage::Point> middles) {
        stage::Node* p = at("piece_" + std::to_string(i));
        auto g = grabPoint(p);
        EXPECT_TRUE(g) << "piece " << i << " can be picked up";
        // ASSERT cannot be used in a function that returns a value, so a failed grab is reported
        // above and the drag is given up here.
        if (!g) return {};
        // How far the grabbed point lies from the piece's middle. With the middle at (300,400) and
        // the grab at (310,395) it is (10,-5), so to bring the middle to (500,450) the pointer
        // goes to (510,445).
        stage::Point off{g->x - centre(p).x, g->y - centre(p).y};
        down(*g);
        ticks(1);
        stage::Point at = *g;
        for (auto m : middles) move(at = {m.x + off.x, m.y + off.y});
        return at;
    }
};

TEST_F(PuzzleTest, EachPictureHasItsOwnNumberOfPiecesAndStartsOpen) {
    std::set<int> counts;
    for (int frame : {1, 2, 3}) {
        if (frame > 1) {
            ASSERT_NE(open("PicturePuzzle"), nullptr);
        }
        // Set before init(), which opens the picture on this frame and sets the piece count.
        panel->gameFrame = frame;
        panel->init();
        EXPECT_EQ(panel->currentFrame(), frame);
        EXPECT_LE(panel->totalPieces, PicturePuzzle::kMaxPieces);
        counts.insert(panel->totalPieces);
        EXPECT_FALSE(at("full_puzzle")->visible());
        for (int i = 1; i <= panel->totalPieces; ++i) {
            auto n = std::to_string(i);
            SCOPED_TRACE("picture " + std::to_string(frame) + " piece " + n);
            ASSERT_NE(at("piece_" + n), nullptr);
            EXPECT_FALSE(at("complete_" + n)->visible());
            // The places are unseen and take no pointer, yet their bounds still serve to tell
            // where a piece belongs.
            EXPECT_EQ(at("zone_" + n)->alpha(), 0);
            EXPECT_FALSE(at("zone_" + n)->mouseEnabled());
            EXPECT_FALSE(at("zone_" + n)->bounds().contains(centre(at("piece_" + n)))) << "no piece starts in its place";
        }
        // The frame holds no piece beyond the count, so totalPieces matches what is drawn.
        EXPECT_EQ(at("piece_" + std::to_string(panel->totalPieces + 1)), nullptr);
        panel->removeFromParent();
    }
    EXPECT_EQ(counts.size(), 3u) << "three pictures, three piece counts";
}

TEST_F(PuzzleTest, APieceOverAnotherPlaceCountsNothingAndDraggedOnIntoItsOwnIsPlacedWithoutRelease) {
    panel->gameFrame = 2;
    panel->init();
    stage::Point hand = drag(1, {zoneMiddle(5)});
    EXPECT_EQ(panel->piecesSolved, 0);
    EXPECT_TRUE(at("piece_1")->visible());
    up(hand);
    EXPECT_TRUE(at("zone_5")->bounds().contains(centre(at("piece_1")))) << "let go, it stays where it was dropped";
    EXPECT_EQ(played(*audio, "Sparkle"), 0);
    // The stop over place 2 is another wrong one on the way; only the step into place 1 may count.
    hand = drag(1, {zoneMiddle(2), zoneMiddle(1)});
    EXPECT_EQ(panel->piecesSolved, 1) << "placed on entering its own place, still held";
    EXPECT_FALSE(at("piece_1")->visible());
    EXPECT_TRUE(at("complete_1")->visible());
    EXPECT_EQ(played(*audio, "Sparkle"), 1);
    EXPECT_FALSE(panel->heldPiece);
    // The panel has already let go of the piece, so this late release must not count it a second
    // time.
    up(hand);
    EXPECT_NE(game->stage().hitTest(zoneMiddle(1)), at("complete_1")) << "a placed piece takes no taps";
    EXPECT_EQ(panel->piecesSolved, 1);
}

TEST_F(PuzzleTest, APieceLetGoOffThePanelIsKeptInsideIt) {
    panel->init();
    struct Case {
        const char* where;
        stage::Point to;
    } cases[] = {{"under the status display", {640, 60}}, {"off the left edge", {-200, 470}},
                 {"off the bottom right", {1400, 900}}, {"right of the panel", {1220, 300}}};
    stage::Rect inside = at("panel")->bounds();
    for (auto& c : cases) {
        SCOPED_TRACE(c.where);
        stage::Node* p = at("piece_3");
        // The same piece is used throughout, so each drag starts from where the previous case left
        // it.
        up(drag(3, {c.to}));
        stage::Point mid = centre(p);
        EXPECT_TRUE(inside.contains(mid));
        EXPECT_GE(mid.y, 175 + 40) << "out from under the status display";
        EXPECT_TRUE(grabPoint(p)) << "it can be picked up again where it is";
    }
}

TEST_F(PuzzleTest, TheLastPieceFinishesOnceAndShowsTheWholePicture) {
    panel->gameFrame = 1;
    panel->init();
    for (int i = 1; i <= panel->totalPieces; ++i) {
        // The piece is placed during the drag; the release only frees the pointer for the next
        // one.
        up(drag(i, {zoneMiddle(i)}));
        EXPECT_EQ(finished, i == panel->totalPieces ? 1 : 0) << "after piece " << i;
    }
    EXPECT_EQ(panel->piecesSolved, panel->totalPieces);
    EXPECT_TRUE(at("full_puzzle")->visible());
    auto plays = audio->takePlays();
    EXPECT_EQ(std::count_if(plays.begin(), plays.end(), [](auto& p) { return p.name == "Tada"; }), 1);
}

// --- sparkles -------------------------------------------------------------------------------------

class StarTest : public GameTest {};

TEST_F(StarTest, StarsShrinkFromTheirScaleAndTakeThemselvesAway) {
    struct Case {
        const char* symbol;
        double seconds;
    } cases[] = {{"VetStar", 0.7}, {"VetStar2", 2.0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        auto holder = stage::make<stage::Node>();
        game->stage().root().addChild(holder);
        auto star = game->library().create(c.symbol);
        ASSERT_NE(dynamic_cast<glimmer::ShrinkingStar*>(star.get()), nullptr);
        star->setScale(0.8);
        holder->addChild(star);
        stage::Ref<stage::Node> ref = star->ref();
        // Gives up the test's own hold, leaving the holder as the star's owner. Otherwise `ref`
        // would stay set after the star took itself away.
        star.reset();
        // Half the life in ticks, rounded down: 10 for 0.7 s and 30 for 2 s.
        int half = int(c.seconds * 30 / 2);
        ticks(half);
        ASSERT_TRUE(ref);
        EXPECT_LT(ref->scaleX(), 0.8);
        EXPECT_GT(ref->scaleX(), 0);
        // The rest of the life and two ticks to spare, 23 and 62 ticks in all.
        ticks(int(c.seconds * 30) - half + 2);
        EXPECT_FALSE(ref) << "gone after " << c.seconds << " s";
        EXPECT_EQ(holder->numChildren(), 0);
        holder->removeFromParent();
    }
}
