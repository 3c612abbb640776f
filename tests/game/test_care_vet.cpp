// The vet visit through the real scenes and real input: a whole visit page by page, each page's
// rule at its edges, the games opening and closing, leaving, skipping and coming back.
#include <functional>
#include <optional>

#include "care/doctor.h"
#include "care/picture_puzzle.h"
#include "care/vet_squish.h"
#include "game_fixture.h"

using glimmer::Data;
using glimmer::Session;
using glimmer::Doctor;

// Drives the vet as a player would: enter() opens a page, grab(), toolTo() and release() work the
// tool, and the whole-step helpers further down chain these to finish one page. Nodes are looked
// up by name on the page now showing. A failed ASSERT inside a helper ends that helper alone, not
// the test that called it.
class VetTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
        // A fresh start sets this flag to true again, so it is cleared after the base set-up and
        // the walk to the title, not before.
        Session::firstTime = false;
    }
    /// Opens the vet on page `page` the way the map does.
    void enter(int page = 1) {
        // The page number has to be in the session before the jump: the screen takes its page from
        // it when frame 19 builds it.
        Session::doctorInstance = page;
        outer().gotoAndStop(19);
        ticks(1);
        ASSERT_NE(doctor(), nullptr) << "outer frame 19 shows the vet";
        ASSERT_EQ(doctor()->page(), page);
    }
    // Searches afresh on each call, because every page is a new Doctor object and a pointer kept
    // from the page before is stale. Null while outer shows something other than the vet.
    Doctor* doctor() {
        for (auto& c : outer().children())
            if (auto* d = dynamic_cast<Doctor*>(c.get())) return d;
        return nullptr;
    }
    // Needs the vet on screen, since doctor() is used without a null check. Gives null for a name
    // this page does not have, which the tests use to check that a tool or button is absent.
    stage::Node* at(const std::string& name) { return doctor()->getChildByName(name); }
    stage::Clip* clip(const std::string& name) { return dynamic_cast<stage::Clip*>(at(name)); }
    stage::Point middle(const std::string& name) { return at(name)->bounds().center(); }
    // The tool's own origin in stage coordinates. This is its working point, the one the tests
    // bring onto zones and spots, and it need not be where the finger holds the tool.
    stage::Point toolPoint() { return at("item")->localToGlobal({0, 0}); }
    // The game runs 30 ticks a second. Adding 0.5 rounds to the nearest tick, so a product just
    // under a whole number does not lose one: 1.1 s is 33 ticks.
    void seconds(double s) { ticks(int(s * 30 + 0.5)); }

    /// A point where a tap reaches `n`.
    std::optional<stage::Point> tapPoint(stage::Node* n) {
        stage::Rect b = n->bounds();
        stage::Point o = n->localToGlobal({0, 0});
        // Asks the stage what a tap there would hit, so a point of n that lies under another node
        // does not count.
        auto reaches = [&](stage::Point p) { return n->contains(game->stage().hitTest(p)); };
        // The origin comes first because a press there leaves no offset between the pointer and
        // the node.
        if (reaches(o)) return o;
        // Otherwise probes the bounds on a 6 px grid starting 3 px inside the edge. A 30 by 30 px
        // node gets 25 probes, at 3, 9, 15, 21 and 27 each way; a free strip thinner than 6 px can
        // be missed.
        for (double y = b.y + 3; y < b.bottom(); y += 6)
            for (double x = b.x + 3; x < b.right(); x += 6)
                if (reaches({x, y})) return stage::Point{x, y};
        return std::nullopt;
    }
    /// Presses on the tool; later moves place the tool's working point where asked.
    void grab() {
        auto p = tapPoint(at("item"));
        ASSERT_TRUE(p) << "the tool can be picked up";
        // Remembers how far the finger is from the working point. Pressed 20 px right of and 5 px
        // below it, the pointer must later go to (520, 425) to bring the tool to (500, 420).
        offset = {p->x - toolPoint().x, p->y - toolPoint().y};
        pointer = *p;
        game->stage().pointerDown(p->x, p->y);
        ticks(1);
        ASSERT_TRUE(doctor()->holding());
    }
    /// Moves the held tool's working point to `p` (one tick).
    void toolTo(stage::Point p) {
        // With no tool held this moves the bare pointer, which is how the tests show that a tool
        // that let go by itself no longer follows.
        pointer = {p.x + offset.x, p.y + offset.y};
        game->stage().pointerMove(pointer.x, pointer.y);
        ticks(1);
    }
    // Lifts the pointer where it last was. Also needed after the tool has let go by itself, so
    // that the press is over before the next grab().
    void release() {
        game->stage().pointerUp(pointer.x, pointer.y);
        ticks(1);
    }
    /// Rubs over a node's middle with small strokes until `done` or `n` ticks.
    template <class Done>
    void rub(const std::string& name, Done done, int n = 200) {
        // The middle is read once, before the strokes begin, so the strokes stay around one fixed
        // point.
        stage::Point c = middle(name);
        // The strokes visit (-12, 6), (12, 6), (-12, -6) and (12, -6) in turn, so the pointer
        // travels at least 24 px a tick after the first. At page 2's 0.02 per 10 px that fades
        // 0.048 a tick, about 21 ticks for a whole spot, far below the limit of 200. Done is asked
        // before each stroke, so a finished spot gets none.
        for (int k = 0; k < n && !done(); ++k) toolTo({c.x + (k % 2 ? 12 : -12), c.y + (k % 4 < 2 ? 6 : -6)});
    }
    void tapNode(stage::Node* n) {
        auto p = tapPoint(n);
        ASSERT_TRUE(p) << stage::pathOf(n);
        // Press and release go in together with no tick between them; the tick that follows lets
        // the scene react.
        game->stage().pointerDown(p->x, p->y);
        game->stage().pointerUp(p->x, p->y);
        ticks(1);
    }
    void tapIn(const std::string& panel, const std::string& button) { tapNode(at(panel)->getChildByName(button)); }
    /// Waits for the next page to open; false if it does not within 5 s.
    bool nextPage(int page) {
        // 150 ticks are 5 s. The null check covers ticks on which no vet screen is up.
        for (int k = 0; k < 150; ++k) {
            ticks(1);
            if (doctor() && doctor()->page() == page) return true;
        }
        return false;
    }

    // --- whole steps ---------------------------------------------------------------------------
    void tweezers() {
        // The tweezers stay held through all five burrs. Frame 3 of the tool means a burr is in
        // it, and the plate starts on frame 1 and moves on one frame per delivery, so it stands on
        // frame 6 after the fifth.
        grab();
        for (int i = 1; i <= 5; ++i) {
            toolTo(middle("zone_" + std::to_string(i)));
            ASSERT_EQ(clip("item")->currentFrame(), 3) << "burr " << i;
            toolTo(middle("plate"));
            ASSERT_EQ(clip("plate")->currentFrame(), i + 1);
        }
        release();
    }
    void cloth() {
        // This page has a single spot to rub, so the loop can wait for the step itself to finish.
        grab();
        rub("spot_1", [&] { return doctor()->stepFinished(); });
        release();
    }
    void pad() {
        grab();
        // The pad is held from spot to spot. A spot that is already hidden is passed over without
        // a stroke, so this also completes a page that was partly rubbed before.
        for (int i = 1; i <= doctor()->spotCount; ++i) {
            std::string s = "spot_" + std::to_string(i);
            rub(s, [&] { return !at(s)->visible(); });
        }
        release();
    }
    void plasters() {
        for (int i = 1; i <= doctor()->spotCount; ++i) {
            // Each plaster needs a new grab, because the tool lets go and returns home as soon as
            // one is on.
            grab();
            toolTo(middle("spot_" + std::to_string(i)));
            ASSERT_FALSE(doctor()->holding()) << "a plaster on, the tool goes home";
            release();
        }
        // The page pays 3 s after the last plaster; the extra 0.1 s carries the wait past that
        // moment.
        seconds(3.1);
    }
    void squishAll() {
        // This local hides the fixture's own game, which is why the stage is reached through
        // this->game below.
        auto* game = dynamic_cast<glimmer::VetSquish*>(at("minigame_panel"));
        ASSERT_NE(game, nullptr);
        // Stops at 20 squished or after 900 ticks, 30 s of play, so a game that brings no more
        // creatures cannot hang the test.
        for (int t = 0; t < 900 && game->squished < 20; ++t) {
            for (auto* b : game->creatures())
                if (b->canBeSquished()) {
                    stage::Point p = b->localToGlobal({0, 0});
                    this->game->stage().pointerDown(p.x, p.y);
                    this->game->stage().pointerUp(p.x, p.y);
                    // Handles this tap at once, so several creatures can be tapped one after
                    // another within the same tick.
                    this->game->stage().flushInput();
                }
            ticks(1);
        }
    }
    void spray() {
        grab();
        toolTo(middle("zone"));
        ASSERT_TRUE(doctor()->gameOpened());
        release();
        // The squish game starts once its panel has grown to full size, so tapping has to wait for
        // that.
        seconds(1.1);
        squishAll();
        seconds(1.5);
    }
    void solvePuzzle() {
        auto* puzzle = dynamic_cast<glimmer::PicturePuzzle*>(at("minigame_panel2"));
        ASSERT_NE(puzzle, nullptr);
        // Takes each piece to the place with its own number, which fits whatever the picture.
        for (int i = 1; i <= puzzle->totalPieces; ++i) {
            stage::Node* piece = puzzle->getChildByName("piece_" + std::to_string(i));
            // A neighbouring piece may lie over this one's middle, so the press goes wherever the
            // piece can really be reached.
            auto p = tapPoint(piece);
            ASSERT_TRUE(p) << "piece " << i;
            stage::Point o = piece->localToGlobal({0, 0});
            stage::Point z = puzzle->getChildByName("zone_" + std::to_string(i))->bounds().center();
            game->stage().pointerDown(p->x, p->y);
            ticks(1);
            // Adds the distance between finger and piece origin, so that the origin, not the
            // finger, lands in the middle of the place. The move is one jump, so the piece does
            // not stop over other places on its way.
            game->stage().pointerMove(z.x + p->x - o.x, z.y + p->y - o.y);
            ticks(1);
            game->stage().pointerUp(z.x + p->x - o.x, z.y + p->y - o.y);
            ticks(1);
        }
    }
    void scanner() {
        grab();
        // The page has several sore places; xrayVariant tells which one counts on this visit.
        toolTo(middle("zone_" + std::to_string(doctor()->xrayVariant)));
        ASSERT_FALSE(doctor()->holding()) << "found: the scanner stays on the sore place";
        release();
        // The puzzle opens 1 s after the find, which leaves 1.1 s to spare before the first piece
        // is carried.
        seconds(2.1);
        solvePuzzle();
        seconds(1.5);
    }

    // Both are in stage pixels and set by grab(): offset runs from the tool's working point to the
    // finger, and pointer is the finger's last position, which release() uses.
    stage::Point offset, pointer;
};

TEST_F(VetTest, AFullVisitPaysSixtyCoinsAndADiamondAndFillsTheVetBar) {
    int coins = Data::TOTAL_MONEY;
    double diamonds = Data::DIAMONDS;
    // Starts the bar below full, so that the 100 at the end can come from nothing but the visit.
    Data::DOCTOR_HEALTH = 40;
    enter(1);
    // Indexed by page - 1. Page 7 has no entry because it asks for no work, just the finish
    // button.
    std::function<void()> steps[] = {[&] { tweezers(); }, [&] { cloth(); }, [&] { pad(); },
                                     [&] { plasters(); }, [&] { spray(); },   [&] { scanner(); }};
    for (int page = 1; page <= 6; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        // Kept for comparing addresses, not for use: this screen is gone once the next page opens.
        Doctor* before = doctor();
        steps[page - 1]();
        ASSERT_TRUE(nextPage(page + 1));
        EXPECT_NE(doctor(), before) << "every page is a fresh screen";
        EXPECT_EQ(Data::TOTAL_MONEY, coins + 10 * page);
        EXPECT_EQ(outer().currentFrame(), 19);
    }
    // nextPage() returns on the tick page 7 appears, and the diamond comes about 0.1 s after that.
    seconds(0.2);
    EXPECT_EQ(Data::DIAMONDS, diamonds + 1);
    seconds(1);
    EXPECT_FALSE(node("fadeCover")->visible());
    tapNode(at("finish_btn"));
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    EXPECT_EQ(Data::DOCTOR_HEALTH, 100);
    // A finished visit puts the page back to 1, so the next one starts over. The coin and diamond
    // checks below show that the finish button itself pays nothing more.
    EXPECT_EQ(Session::doctorInstance, 1);
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 60);
    EXPECT_EQ(Data::DIAMONDS, diamonds + 1);
    boot();  // saved
    EXPECT_EQ(Data::DOCTOR_HEALTH, 100);
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 60);
}

TEST_F(VetTest, EveryPageOpensDressedWithItsHintAndFadesInFromThePreviousOne) {
    Data::DECO_ARRAY[1][1] = 1;
    for (int page = 1; page <= 7; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        enter(page);
        EXPECT_EQ(doctor()->currentFrame(), page);
        EXPECT_EQ(clip("hint_mc")->currentFrame(), page);
        EXPECT_TRUE(at("hint_mc")->visible());
        EXPECT_FALSE(at("leave_panel")->visible());
        // Page 1 is entered from the map, so it has no previous page to fade from.
        EXPECT_EQ(node("fadeCover")->visible(), page > 1) << "the overlay fades away from the previous page";
        seconds(1.1);
        EXPECT_FALSE(node("fadeCover")->visible());
        EXPECT_EQ(at("item") != nullptr, page < 7);
        EXPECT_EQ(at("finish_btn") != nullptr, page == 7);
        // Leaves frame 19 between rounds, so the next enter() gets a screen built for its own
        // page.
        outer().gotoAndStop("view");
        ticks(1);
    }
}

// --- page 1 ---------------------------------------------------------------------------------------

TEST_F(VetTest, TweezersLetGoWhileHoldingABurrGlideHomeHoldingItAndTheNextGrabDeliversIt) {
    enter(1);
    grab();
    // Frame 2 is the tweezers held and empty, frame 3 the tweezers with a burr.
    EXPECT_EQ(clip("item")->currentFrame(), 2);
    toolTo(middle("zone_2"));
    EXPECT_FALSE(at("spot_2")->visible());
    EXPECT_EQ(clip("item")->currentFrame(), 3);
    toolTo(middle("zone_3"));
    EXPECT_TRUE(at("spot_3")->visible()) << "one burr at a time";
    release();
    // The glide home takes about a second; the checks below need the tool at rest.
    seconds(1.1);
    EXPECT_EQ(toolPoint().x, doctor()->toolHome.x);
    EXPECT_EQ(clip("item")->currentFrame(), 3) << "still holding it at home";
    grab();
    EXPECT_EQ(clip("item")->currentFrame(), 3) << "picking it up again keeps the burr";
    toolTo(middle("plate"));
    EXPECT_EQ(clip("plate")->currentFrame(), 2);
    EXPECT_EQ(clip("item")->currentFrame(), 2);
}

TEST_F(VetTest, TheFifthDeliveryEndsTheTweezersPageEvenWithBurrsLeft) {
    enter(1);
    int coins = Data::TOTAL_MONEY;
    grab();
    for (int k = 1; k <= 5; ++k) {
        // Showing spot_1 again after each pick lets this one zone supply all five burrs.
        toolTo(middle("zone_1"));
        ASSERT_EQ(clip("item")->currentFrame(), 3);
        at("spot_1")->setVisible(true);  // a page with more burrs than the plate takes
        toolTo(middle("plate"));
        EXPECT_EQ(doctor()->stepFinished(), k == 5) << "delivery " << k;
    }
    // A burr is still there, so the step is ended by the count of deliveries and not by the spots
    // running out.
    EXPECT_TRUE(at("spot_1")->visible());
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 10);
    EXPECT_FALSE(doctor()->holding());
    // The pointer is still down and passes over a visible burr, yet the finished page must neither
    // pick it up nor pay again.
    toolTo(middle("zone_1"));
    release();
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 10) << "paid once";
    EXPECT_TRUE(nextPage(2));
}

// --- pages 2 and 3 ------------------------------------------------------------------------------

TEST_F(VetTest, RubbingFadesByTheDistanceRubbedOverASpotAndTheLowerSpotFirst) {
    struct Case {
        int page;
        double step;  // for every 10 px rubbed
    } cases[] = {{2, 0.02}, {3, 0.03}};
    for (auto& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page));
        enter(c.page);
        grab();
        stage::Point m = middle("spot_1");
        toolTo(m);
        // Taken after the tool has arrived, since the part of the way that crossed the spot has
        // already faded it by an amount that depends on the layout.
        double a = at("spot_1")->alpha();
        EXPECT_LT(a, 1) << "the way onto it rubs what lay over it";
        EXPECT_GT(a, 0.1);
        // 20 ticks without movement must change nothing, which shows that distance and not time
        // does the fading.
        ticks(20);  // held still
        EXPECT_EQ(at("spot_1")->alpha(), a);
        toolTo({m.x + 10, m.y});
        EXPECT_NEAR(at("spot_1")->alpha(), a - c.step, 1e-9);
        toolTo({m.x - 10, m.y});
        // From 10 px right to 10 px left is 20 px, two more steps on top of the first. Measured
        // from a, that is 0.06 on page 2 and 0.09 on page 3.
        EXPECT_NEAR(at("spot_1")->alpha(), a - 3 * c.step, 1e-9) << "20 px in one move";
        if (c.page == 3) {
            at("spot_2")->setPos(at("spot_1")->x(), at("spot_1")->y());  // two dusty spots under the pad
            double a1 = at("spot_1")->alpha(), a2 = at("spot_2")->alpha();
            // Back to the middle is 10 px over both spots at once; spot_1 loses 0.03 and spot_2
            // nothing.
            toolTo(m);
            EXPECT_NEAR(at("spot_1")->alpha(), a1 - c.step, 1e-9);
            EXPECT_EQ(at("spot_2")->alpha(), a2) << "one spot a tick, the lower-numbered";
        }
        release();
        outer().gotoAndStop("view");
        ticks(1);
    }
}

// The rub's towel sound is an effect like any other: the family's quiet mode silences it.
TEST_F(VetTest, RubbingIsHeardOnlyOutsideQuietMode) {
    for (bool quiet : {false, true}) {
        for (int page : {2, 3}) {
            SCOPED_TRACE(std::string(quiet ? "quiet" : "sound") + " on page " + std::to_string(page));
            Data::quietMode = quiet;
            enter(page);
            grab();
            // Throws away what was played up to the grab, so the count below holds just the sounds
            // of the rubbing.
            audio->takePlays();
            stage::Point m = middle("spot_1");
            toolTo(m);
            for (int k = 0; k < 6; ++k) toolTo({m.x + (k % 2 ? 10 : -10), m.y});
            int towel = 0, any = 0;
            for (auto& p : audio->takePlays()) {
                towel += p.name == "TowelSound";
                // Music and Bing are left out of the count, as they are not sounds of the rub.
                any += p.name != "Music" && p.name != "Bing";
            }
            if (quiet) {
                EXPECT_EQ(any, 0) << "nothing heard in quiet mode";
            } else {
                EXPECT_GE(towel, 1) << "the towel is heard";
            }
            release();
            outer().gotoAndStop("view");
            ticks(1);
        }
    }
    // The loop ends with quiet mode on, and Data is shared by the whole program, so it is switched
    // off again for later tests.
    Data::quietMode = false;
}

TEST_F(VetTest, TheCleaningPadPageEndsWhenEverySpotIsGone) {
    enter(3);
    int coins = Data::TOTAL_MONEY;
    // With a single spot, the check that the page goes on after the first one would mean nothing.
    ASSERT_GE(doctor()->spotCount, 2);
    grab();
    rub("spot_1", [&] { return !at("spot_1")->visible(); });
    EXPECT_FALSE(doctor()->stepFinished());
    EXPECT_EQ(doctor()->spotsDone, 1);
    release();
    pad();
    EXPECT_TRUE(doctor()->stepFinished());
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 10);
}

// --- page 4 ---------------------------------------------------------------------------------------

TEST_F(VetTest, PlastersGoOnBareScrapesOnlyAndTheWaitAfterTheLastPaysOnce) {
    // Chosen before the page opens, because the scrapes already carry their plaster frame when it
    // appears.
    Session::selectedColor = 3;
    enter(4);
    int coins = Data::TOTAL_MONEY;
    auto* s1 = clip("spot_1");
    EXPECT_EQ(dynamic_cast<stage::Clip*>(s1->getChildByName("bandaid"))->currentFrame(), 3) << "the chosen plaster";
    grab();
    toolTo(middle("spot_1"));
    EXPECT_FALSE(doctor()->holding()) << "let go by itself";
    EXPECT_EQ(toolPoint().x, doctor()->toolHome.x);
    EXPECT_EQ(toolPoint().y, doctor()->toolHome.y);
    EXPECT_FALSE(at("hint_mc")->visible());
    // The finger is still down, but it no longer carries a tool.
    toolTo(middle("spot_2"));
    EXPECT_EQ(clip("spot_2")->currentFrame(), 1) << "the tool must be picked up again";
    release();
    seconds(1);
    EXPECT_EQ(s1->currentFrame(), s1->totalFrames()) << "the plaster stays on";
    grab();
    toolTo(middle("spot_1"));
    // Elsewhere a plaster going on makes the tool let go, so still holding it means that nothing
    // was applied.
    EXPECT_TRUE(doctor()->holding()) << "a scrape with its plaster takes no other";
    release();
    EXPECT_EQ(doctor()->spotsDone, 1);
    for (int i = 2; i <= doctor()->spotCount; ++i) {
        grab();
        toolTo(middle("spot_" + std::to_string(i)));
        release();
    }
    seconds(1);
    // Picks the tool up halfway through the wait to show that this neither restarts the wait nor
    // pays early. At the unpaid check about 64 ticks have passed since the last plaster, and 30
    // more bring it to 94, just over the 90 of 3 s.
    grab();  // during the wait
    toolTo(middle("spot_2"));
    seconds(1);
    release();
    EXPECT_EQ(Data::TOTAL_MONEY, coins);
    seconds(1);
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 10) << "3 s after the last plaster";
    EXPECT_TRUE(nextPage(5)) << "the wait goes on to the bug spray";
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 10);
}

// --- page 5 ---------------------------------------------------------------------------------------

TEST_F(VetTest, TheBugZoneTestRunsOnAfterAReleaseAndTheGameOpensOnTheWayHome) {
    enter(5);
    grab();
    stage::Rect z = at("zone")->bounds();
    // Starting 120 px left of the zone makes the tool cross it on its way home.
    toolTo({z.x - 120, z.center().y});  // left of the bugs: home is on the right
    release();
    EXPECT_FALSE(doctor()->gameOpened());
    EXPECT_FALSE(at("hint_mc")->visible());
    for (int k = 0; k < 30 && !doctor()->gameOpened(); ++k) ticks(1);
    ASSERT_TRUE(doctor()->gameOpened()) << "the gliding tool touched the bugs";
    EXPECT_TRUE(at("overlay")->visible());
    // The overlay darkens the page but must not take the touches meant for the game.
    EXPECT_FALSE(at("overlay")->mouseEnabled());
    seconds(1.2);
    EXPECT_DOUBLE_EQ(at("minigame_panel")->scaleX(), 1);
    EXPECT_EQ(dynamic_cast<glimmer::VetSquish*>(at("minigame_panel"))->total, 20) << "started once grown";
    // The open panel may cover the tool completely, and then there is no point to press. Either
    // way no tool may end up held.
    auto p = tapPoint(at("item"));
    if (p) {
        game->stage().pointerDown(p->x, p->y);
        ticks(1);
    }
    EXPECT_FALSE(doctor()->holding()) << "no tool once the game is open";
    squishAll();
    seconds(2.1);
    EXPECT_FALSE(at("flies")->visible());
    EXPECT_TRUE(doctor()->stepFinished());
}

// --- page 6 ---------------------------------------------------------------------------------------

TEST_F(VetTest, TheScannerStaysWhereItIsLetGoAndVariantFourShowsPictureOne) {
    enter(6);
    // Forces the fourth sore place after the page has opened, so the result does not depend on the
    // variant the page chose.
    doctor()->xrayVariant = 4;
    grab();
    stage::Point spotOff{500, 420};  // over the pony, away from every sore place
    toolTo(spotOff);
    EXPECT_EQ(at("xray_mask")->x(), at("item")->x()) << "the x-ray window follows";
    release();
    seconds(1.1);
    // The other tools glide home when let go. This one must be exactly where it was left even
    // after the time a glide would take.
    EXPECT_EQ(toolPoint().x, spotOff.x);
    EXPECT_EQ(toolPoint().y, spotOff.y);
    EXPECT_EQ(at("xray_mask")->x(), at("item")->x());
    EXPECT_EQ(at("xray_mask")->y(), at("item")->y());
    grab();
    toolTo(middle("zone_4"));
    EXPECT_FALSE(doctor()->holding());
    EXPECT_TRUE(at("item")->getChildByName("circle")->visible());
    EXPECT_EQ(toolPoint().x, middle("zone_4").x);
    // 0.9 s is 27 ticks, short of the 30 the puzzle waits; the next 0.2 s adds 6 and takes it past
    // them.
    seconds(0.9);
    EXPECT_FALSE(at("minigame_panel2")->visible()) << "the puzzle opens 1 s after the find";
    seconds(0.2);
    auto* puzzle = dynamic_cast<glimmer::PicturePuzzle*>(at("minigame_panel2"));
    EXPECT_TRUE(puzzle->visible());
    EXPECT_EQ(puzzle->currentFrame(), 1);
    EXPECT_EQ(puzzle->gameFrame, 1);
}

TEST_F(VetTest, AScannerLetGoUnderTheStatusDisplayComesHomeAndCanBePickedUpAgain) {
    enter(6);
    grab();
    // A point inside the top band, where a tool left lying would be hidden and could not be picked
    // up. That is why the scanner comes home from here instead of staying.
    toolTo({640, 100});
    EXPECT_FALSE(at("item")->visible()) << "hidden in the top band while held";
    release();
    seconds(1.1);
    EXPECT_TRUE(at("item")->visible());
    EXPECT_EQ(toolPoint().x, doctor()->toolHome.x);
    EXPECT_EQ(at("xray_mask")->x(), doctor()->toolHome.x);
    grab();
    EXPECT_TRUE(doctor()->holding());
}

// --- leaving, skipping, coming back ---------------------------------------------------------------

TEST_F(VetTest, SkippingOnPageThreeLeavesThePageForTheNextVisit) {
    enter(3);
    double diamonds = Data::DIAMONDS;
    tapNode(at("skip"));
    EXPECT_TRUE(at("skip_panel")->visible());
    tapIn("skip_panel", "yes");
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    EXPECT_TRUE(Session::skipStep);
    // The step number is not the page number: skipping on page 3 records step 2. The visit keeps
    // its page, whereas leaving by the back button returns it to 1.
    EXPECT_EQ(Session::stepToSkip, 2);
    EXPECT_EQ(Session::doctorInstance, 3);
    // The skipped step takes effect on this frame: the bar fills and one diamond is paid.
    outer().gotoAndStop("LS");
    ticks(1);
    EXPECT_EQ(Data::DOCTOR_HEALTH, 100);
    EXPECT_EQ(Data::DIAMONDS, diamonds + 1);
    // Goes to the frame directly, since enter() would set the page itself and hide what the
    // session remembered.
    outer().gotoAndStop(19);
    ticks(1);
    ASSERT_NE(doctor(), nullptr);
    EXPECT_EQ(doctor()->page(), 3);
}

TEST_F(VetTest, BackKeepsTheCoinsAndTheNextVisitStartsOnPageOne) {
    enter(1);
    int coins = Data::TOTAL_MONEY;
    tweezers();
    ASSERT_TRUE(nextPage(2));
    // Any colour but 1 will do; leaving has to put it back to 1.
    Session::selectedColor = 4;
    tapNode(at("back"));
    seconds(0.4);
    EXPECT_DOUBLE_EQ(at("leave_panel")->scaleX(), 1);
    tapIn("leave_panel", "yes");
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    EXPECT_EQ(Session::doctorInstance, 1);
    EXPECT_EQ(Session::selectedColor, 1);
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 10);
    EXPECT_NE(Data::DOCTOR_HEALTH, 100);
    boot();
    EXPECT_EQ(Data::TOTAL_MONEY, coins + 10) << "saved on leaving";
    toTitle();
    outer().gotoAndStop(19);
    ticks(1);
    EXPECT_EQ(doctor()->page(), 1);
}

TEST_F(VetTest, ALeftVetScreenNeverMovesOnToItsNextPage) {
    // until plays the page up to the moment named by when; skip chooses whether the screen is then
    // left by the skip panel or by the leave question.
    struct Case {
        const char* when;
        int page;
        std::function<void()> until;
        bool skip;
    };
    std::vector<Case> cases{
        {"during the step-end fade", 1, [&] { tweezers(); seconds(1.5); }, false},
        {"during the wait after the last plaster", 4, [&] {
             for (int i = 1; i <= doctor()->spotCount; ++i) {
                 grab();
                 toolTo(middle("spot_" + std::to_string(i)));
                 release();
             }
             seconds(1);
         }, false},
        {"between the find and the puzzle", 6, [&] {
             grab();
             toolTo(middle("zone_" + std::to_string(doctor()->xrayVariant)));
             release();
             seconds(0.5);
         }, false},
        {"skipping during the step-end fade", 2, [&] { cloth(); seconds(1.5); }, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.when);
        enter(c.page);
        c.until();
        if (c.skip) {
            tapNode(at("skip"));
            tapIn("skip_panel", "yes");
        } else {
            doctor()->leaveQuestion().ask();
            seconds(0.4);
            tapIn("leave_panel", "yes");
        }
        ASSERT_EQ(outer().currentFrameLabel(), "view");
        // Longer than the waits that could still be running: 3 s after the last plaster, 1 s
        // before the puzzle, and the step-end fade.
        seconds(5);
        EXPECT_EQ(outer().currentFrameLabel(), "view") << "nothing leads back to the vet";
        EXPECT_FALSE(node("fadeCover")->visible());
        // Skipping keeps the page for next time, leaving starts over at 1.
        EXPECT_EQ(Session::doctorInstance, c.skip ? c.page : 1);
        Session::skipStep = false;
    }
}

TEST_F(VetTest, TheFinishPagePaysOneDiamondPerOpeningEvenWhenLeftAtOnce) {
    double diamonds = Data::DIAMONDS;
    enter(7);
    EXPECT_EQ(Data::DIAMONDS, diamonds) << "0.1 s later";
    // enter() has run a single tick, too early for the payment; 0.2 s more passes the 0.1 s mark.
    seconds(0.2);
    EXPECT_EQ(Data::DIAMONDS, diamonds + 1);
    seconds(2);
    EXPECT_EQ(Data::DIAMONDS, diamonds + 1);
    // opened again and left at once
    outer().gotoAndStop("view");
    ticks(1);
    enter(7);
    // Leaves before the 0.1 s is up, so the diamond has to arrive although its page is gone.
    doctor()->leaveQuestion().leave();
    EXPECT_EQ(outer().currentFrameLabel(), "view");
    seconds(0.5);
    EXPECT_EQ(Data::DIAMONDS, diamonds + 2);
    EXPECT_EQ(text("diamonds_mc/diamonds_text"), std::to_string(int(diamonds + 2)));
}

// --- the x-ray puzzle's look-alike pieces ---------------------------------------------------------

class LookAlikePuzzleTest : public GameTest {
protected:
    // Puts the puzzle straight on the stage root without the vet around it. The fixture keeps a
    // bare pointer, valid as long as the panel stays on the stage, and counts the finished
    // notices.
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
        auto p = game->library().createAs<glimmer::PicturePuzzle>("PicturePuzzle");
        ASSERT_NE(p, nullptr);
        p->setPos(640, 450);  // where the vet shows it
        game->stage().root().addChild(p);
        puzzle = p.get();
        puzzle->onNotice("finished", this, &LookAlikePuzzleTest::onFinished);
    }
    void onFinished() { ++finished; }
    /// A new puzzle panel in place of the last one.
    void SetUpAgain() {
        // The old panel leaves the stage first and its pointer is cleared, so nothing refers to it
        // while the new one is made.
        if (puzzle) puzzle->parent()->removeChild(puzzle);
        puzzle = nullptr;
        finished = 0;
        auto p = game->library().createAs<glimmer::PicturePuzzle>("PicturePuzzle");
        p->setPos(640, 450);
        game->stage().root().addChild(p);
        puzzle = p.get();
        puzzle->onNotice("finished", this, &LookAlikePuzzleTest::onFinished);
    }
    void start(int picture) {
        // The picture must be set before init(), which lays out the pieces for it.
        puzzle->gameFrame = picture;
        puzzle->init();
    }
    stage::Node* piece(int n) { return puzzle->getChildByName("piece_" + std::to_string(n)); }
    stage::Node* placed(int n) { return puzzle->getChildByName("complete_" + std::to_string(n)); }
    /// Carries piece n by its middle to the middle of zone z and lets go there.
    void carry(int n, int z) {
        // Reads the piece's present position, so a piece that was refused earlier can be carried
        // again from wherever it now rests.
        stage::Point from = piece(n)->localToGlobal({0, 0});
        stage::Point to = puzzle->getChildByName("zone_" + std::to_string(z))->bounds().center();
        auto& st = game->stage();
        st.pointerDown(from.x, from.y);
        ticks(1);
        for (int i = 1; i <= 8; ++i) {
            // Eight equal moves, one a tick. Over 400 px the piece advances 50 px at a time, so it
            // really passes over the places in between.
            st.pointerMove(from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8);
            ticks(1);
        }
        st.pointerUp(to.x, to.y);
        ticks(1);
    }

    glimmer::PicturePuzzle* puzzle = nullptr;
    int finished = 0;
};

TEST_F(LookAlikePuzzleTest, TheTwoStarPiecesFitEitherPlaceAndThePuzzleThatLooksCompleteIsComplete) {
    start(1);
    ASSERT_EQ(puzzle->totalPieces, 6);
    // Star piece 1 in star piece 6's place: it goes in, and the place shows its star.
    carry(1, 6);
    EXPECT_FALSE(piece(1)->visible());
    EXPECT_TRUE(placed(6)->visible());
    EXPECT_FALSE(placed(1)->visible());
    // A piece that looks different does not go into another's place.
    carry(2, 3);
    EXPECT_TRUE(piece(2)->visible());
    EXPECT_FALSE(placed(3)->visible());
    // Star piece 6 no longer fits its own (taken) place but fits the other one.
    carry(6, 6);
    EXPECT_TRUE(piece(6)->visible()) << "its own place is taken";
    carry(6, 1);
    EXPECT_FALSE(piece(6)->visible());
    EXPECT_TRUE(placed(1)->visible());
    // With the two stars swapped, the other four pieces go to their own places and complete the
    // count of six.
    for (int n : {2, 3, 4, 5}) carry(n, n);
    EXPECT_EQ(puzzle->piecesSolved, 6);
    EXPECT_EQ(finished, 1);
    for (int n = 1; n <= 6; ++n) EXPECT_TRUE(placed(n)->visible()) << n;
    EXPECT_TRUE(puzzle->getChildByName("full_puzzle")->visible());
}

TEST_F(LookAlikePuzzleTest, EveryPictureFinishesWithEachPieceCarriedToAPlaceItFits) {
    for (int picture = 1; picture <= 3; ++picture) {
        SCOPED_TRACE(picture);
        // A solved puzzle is not reused: each later picture gets a new panel and a finished count
        // of 0.
        if (picture > 1) SetUpAgain();
        start(picture);
        for (int n = 1; n <= puzzle->totalPieces; ++n) {
            // On its way a piece may pass over a look-alike's place and go in there.
            for (int z : puzzle->placesFor(n))
                if (!puzzle->placeFilled(z)) {
                    carry(n, z);
                    break;
                }
            EXPECT_FALSE(piece(n)->visible()) << "piece " << n << " went in";
        }
        EXPECT_EQ(puzzle->piecesSolved, puzzle->totalPieces);
        EXPECT_EQ(finished, 1);
    }
}
