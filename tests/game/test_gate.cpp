// The grown-up's gate in front of every way out of the game.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "core/grown_up_gate.h"
#include "game_fixture.h"
#include "platform/webview.h"

using glimmer::Data;

namespace {
const std::string kPage = "https://glimmerpet.example/more";
}

// One request is ended in four ways, and the number of opened links is checked twice: right after
// the act and again thirty ticks later. The second look would catch a link that opens on a delay.
TEST_F(GameTest, AnAddressOpensOnceAfterTheGateAndNeverWithoutIt) {
    toTitle();
    struct Case {
        const char* what;
        std::function<void()> act;
        std::size_t opened;
    };
    const Case cases[] = {
        {"passed", [&] { passGate(); }, 1},
        {"closed with the cross", [&] { ticks(10); tap(node("grownUpGate/box/close")); }, 0},
        {"closed with the back key", [&] { ticks(10); game->stage().key(stage::KeyCode::Back); ticks(1); }, 0},
        {"left open", [&] { ticks(100); }, 0},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that the counts below belong to this case alone.
        links->clear();
        glimmer::openOutside(kPage);
        EXPECT_TRUE(node("grownUpGate")->visible()) << c.what;
        c.act();
        EXPECT_EQ(links->opened().size(), c.opened) << c.what;
        if (c.opened) {
            EXPECT_EQ(links->opened()[0], kPage);
        }
        // The name is a char pointer; wrapping it in a string compares the text instead of the
        // addresses.
        if (std::string(c.what) != "left open") {
            EXPECT_FALSE(node("grownUpGate")->visible()) << c.what;
        }
        EXPECT_FALSE(node("exitPanel")->visible()) << c.what << ": the back key belongs to the gate";
        ticks(30);
        EXPECT_EQ(links->opened().size(), c.opened) << c.what << ": nothing opens later";
        // A case may end with the gate still up, as "left open" does. Closing it here lets a case
        // added below start from a closed gate.
        if (node("grownUpGate")->visible()) tap(node("grownUpGate/box/close"));
    }
}

namespace {
// Gives null when the node is of another type, so the tests assert on the result before using it.
glimmer::GrownUpGate* gateOf(stage::Node* n) { return dynamic_cast<glimmer::GrownUpGate*>(n); }
/// The sound effects played since the last look (the music aside).
std::vector<std::string> effects(platform::HeadlessAudio& audio) {
    std::vector<std::string> names;
    for (auto& p : audio.takePlays())
        if (p.name.find("Music") == std::string::npos) names.push_back(p.name);
    return names;
}
// Takes the recorded plays as effects() does, so whichever of the two is called first uses them
// up. Other sounds taken along the way are dropped, and each match adds 1.
int wrongSounds(platform::HeadlessAudio& audio) {
    int n = 0;
    for (auto& p : audio.takePlays()) n += p.name == "WrongSound";
    return n;
}
}  // namespace

TEST_F(GameTest, EveryProductIsAskedInWordsAndItsTwoDigitsPass) {
    toTitle();
    // Indexed by the factor itself: words[7] is "seven". The table ends at 9, so a higher kHighest
    // needs more entries here.
    const char* words[] = {"", "", "", "", "", "", "six", "seven", "eight", "nine"};
    auto* gate = gateOf(node("grownUpGate"));
    ASSERT_NE(gate, nullptr);
    for (int a = glimmer::GrownUpGate::kLowest; a <= glimmer::GrownUpGate::kHighest; ++a)
        for (int b = glimmer::GrownUpGate::kLowest; b <= glimmer::GrownUpGate::kHighest; ++b) {
            SCOPED_TRACE(std::to_string(a) + " x " + std::to_string(b));
            links->clear();
            glimmer::openOutside(kPage);
            ticks(10);
            // Set after the gate has opened, so that the pair of this round is the one being
            // asked.
            gate->setQuestion(a, b);
            EXPECT_EQ(text("grownUpGate/box/question"), std::string(words[a]) + " times " + words[b]);
            const std::string answer = std::to_string(a * b);
            ASSERT_EQ(answer.size(), 2u);
            EXPECT_EQ(answer.find('0'), std::string::npos) << "the pad has no 0";
            EXPECT_EQ(gate->code(), answer);
            // For 7 and 8 the answer is "56": key_5 goes first, then key_6. The order matters, as
            // the next test shows with 65.
            tap(node(std::string("grownUpGate/box/key_") + answer[0]));
            // Frame 2 is a filled slot and frame 1 an empty one, so exactly one digit has been
            // taken.
            EXPECT_EQ(frame("grownUpGate/box/slot_1"), 2);
            EXPECT_EQ(frame("grownUpGate/box/slot_2"), 1);
            EXPECT_TRUE(links->opened().empty()) << "one digit is not an answer";
            tap(node(std::string("grownUpGate/box/key_") + answer[1]));
            // The second digit decides at once, with no confirming key. Comparing the whole list
            // checks both the address and that it opened once.
            EXPECT_EQ(links->opened(), std::vector<std::string>{kPage});
            EXPECT_FALSE(gate->visible());
        }
}

TEST_F(GameTest, AWrongAnswerDrawsANewQuestionAndTheOldAnswerNoLongerPasses) {
    toTitle();
    glimmer::openOutside(kPage);
    ticks(10);
    auto* gate = gateOf(node("grownUpGate"));
    ASSERT_NE(gate, nullptr);
    gate->setQuestion(7, 8);
    // Drops what was played up to here, so that the count below starts at zero.
    audio->takePlays();
    tap(node("grownUpGate/box/key_6"));
    tap(node("grownUpGate/box/key_5"));
    EXPECT_TRUE(gate->visible());
    EXPECT_FALSE(gate->resting()) << "one wrong answer is no reason to rest";
    EXPECT_EQ(frame("grownUpGate/box/slot_1"), 1) << "the slots are empty again";
    EXPECT_EQ(wrongSounds(*audio), 1);
    // Fatal on purpose: if the new question also had the answer 56, the two taps below would
    // rightly pass and the rest of the test would mean nothing.
    ASSERT_NE(gate->code(), "56");
    EXPECT_NE(text("grownUpGate/box/question"), "seven times eight");
    tap(node("grownUpGate/box/key_5"));
    tap(node("grownUpGate/box/key_6"));
    EXPECT_TRUE(links->opened().empty());
    EXPECT_TRUE(gate->visible());
}

TEST_F(GameTest, AfterThreeWrongAnswersTheGateRestsQuietlyAndATapKeepsItResting) {
    toTitle();
    glimmer::openOutside(kPage);
    ticks(10);
    auto* gate = gateOf(node("grownUpGate"));
    ASSERT_NE(gate, nullptr);
    // Reads the code afresh on each call because a wrong answer changes the question, and keeps a
    // copy for both taps. Swapping works only while the two digits differ: 56 becomes 65, but a
    // product such as 66 would stay right.
    auto wrong = [&] {
        std::string code = gate->code();
        tap(node(std::string("grownUpGate/box/key_") + code[1]));  // its digits the wrong way round
        tap(node(std::string("grownUpGate/box/key_") + code[0]));
    };
    audio->takePlays();
    wrong();
    wrong();
    EXPECT_FALSE(gate->resting());
    EXPECT_EQ(wrongSounds(*audio), 2);
    // Written out instead of calling wrong(), so that the sounds can be dropped between the two
    // digits. What is checked for silence is then just the tap that starts the rest.
    std::string code = gate->code();
    tap(node(std::string("grownUpGate/box/key_") + code[1]));
    audio->takePlays();
    tap(node(std::string("grownUpGate/box/key_") + code[0]));  // the third wrong answer
    ASSERT_TRUE(gate->resting());
    EXPECT_EQ(effects(*audio), std::vector<std::string>{}) << "the rest begins without a sound";
    EXPECT_TRUE(node("grownUpGate/box/rest")->visible()) << "the calm picture";
    for (const char* hidden : {"question", "title", "key_1", "key_9", "slot_1"})
        EXPECT_FALSE(node(std::string("grownUpGate/box/") + hidden)->visible()) << hidden;
    EXPECT_TRUE(node("grownUpGate/box/close")->visible()) << "a grown-up may still close it";

    // Taps meanwhile (where the keys were, on the picture) start the wait again, silently.
    const double restTicks = glimmer::GrownUpGate::kRestSeconds * 30;
    // Each round stops ten ticks short of a full rest, and ten rounds together last far longer
    // than one. The gate can still be resting afterwards only if the taps restart the wait.
    for (int i = 0; i < 10; ++i) {
        ticks(int(restTicks) - 10);
        tap(node("grownUpGate/box/rest"));
    }
    EXPECT_TRUE(gate->resting());
    EXPECT_EQ(effects(*audio), std::vector<std::string>{}) << "no sound while resting";
    // Closed and opened again, it is still resting.
    tap(node("grownUpGate/box/close"));
    glimmer::openOutside(kPage);
    ticks(10);
    EXPECT_TRUE(gate->resting());
    // A whole rest on top of the ten ticks above, which is enough even if the wait began anew on
    // reopening.
    ticks(int(restTicks));
    EXPECT_FALSE(gate->resting()) << "a few quiet seconds end it";
    EXPECT_TRUE(node("grownUpGate/box/key_5")->visible());
    EXPECT_FALSE(node("grownUpGate/box/rest")->visible());
    // The wrong answers are still in a row: the next one rests again at once.
    wrong();
    EXPECT_TRUE(gate->resting());
    // One tick more than the rounded-down length, so that the rest is over before the right answer
    // is typed.
    ticks(int(restTicks) + 1);
    // A right answer passes and ends the row.
    passGate();
    EXPECT_EQ(links->opened(), std::vector<std::string>{kPage});
    glimmer::openOutside(kPage);
    ticks(10);
    audio->takePlays();
    // Before the pass, a single wrong answer was enough to rest again. Now it only sounds, which
    // shows that the pass set the row back to zero.
    wrong();
    EXPECT_FALSE(gate->resting());
    EXPECT_EQ(wrongSounds(*audio), 1);
}

TEST_F(GameTest, AHundredThousandMashedKeysOpenNothing) {
    toTitle();
    tap(node("close_privacy"));
    glimmer::openOutside(kPage);
    ticks(10);
    audio->takePlays();
    // A fixed seed repeats the same run each time. The generator's output is set by the C++
    // standard, and plain remainders are used because the results of the library's distributions
    // may differ between implementations.
    std::mt19937 rng(20240630);
    int wrong = 0, reopened = 0;
#if defined(__SANITIZE_ADDRESS__)
    // The same mashing, shorter: a sanitized build is about ten times slower (the full run is the
    // normal build's).
    constexpr int kKeys = 10000;
#else
    constexpr int kKeys = 100000;
#endif
    for (int i = 0; i < kKeys; ++i) {
        // Of 200 values, 196 press a key, two pause, one uses the cross and one the back key.
        // About one step in a hundred therefore closes and reopens the gate.
        int k = int(rng() % 200);
        if (k < 196) {
            // A key, at a child's fastest: a few a second.
            tap(node("grownUpGate/box/key_" + std::to_string(k % 9 + 1)));
            ticks(int(rng() % 8));
        } else if (k < 198) {
            ticks(int(rng() % 60));  // looking away for up to two seconds
        } else if (k < 199) {
            tap(node("grownUpGate/box/close"));  // the cross, and back through another way out
            glimmer::openOutside(kPage);
            ticks(10);
            ++reopened;
        } else {
            game->stage().key(stage::KeyCode::Back);
            ticks(1);
            glimmer::openOutside(kPage);
            ticks(10);
            ++reopened;
        }
        // Collected every thousand steps, so that the list of recorded plays stays short. The call
        // after the loop picks up the remainder.
        if (i % 1000 == 0) wrong += wrongSounds(*audio);
    }
    wrong += wrongSounds(*audio);
    EXPECT_TRUE(links->opened().empty());
    // About a hundredth of the steps should reopen the gate, roughly 1000 in 100000. The bound of
    // a thousandth leaves wide room for chance and still shows that those branches ran.
    EXPECT_GT(reopened, kKeys / 1000);
    // The wrong answer that starts a rest is silent, so one fewer than the limit can be heard.
    // Closing and reopening must not clear the row, or more sounds would add up over the run.
    EXPECT_LE(wrong, glimmer::GrownUpGate::kWrongBeforeRest - 1) << "after the first wrong answers the gate only rests";
}

TEST_F(GameTest, ClosingTheGateLeavesTheGameAsItWasAndItCoversTheGameMeanwhile) {
    toTitle();
    tap(node("close_privacy"));
    // A copy of all the game data, compared as a whole after the gate has closed.
    auto before = Data::all();
    glimmer::openOutside(kPage);
    ticks(10);
    // The play button lies under the gate: a tap there reaches the gate's dim, not the title.
    tap(outer().childAt(0)->getChildByName("play_button"));
    EXPECT_EQ(outer().currentFrameLabel(), "TS");
    tap(node("grownUpGate/box/close"));
    EXPECT_EQ(Data::all(), before);
    EXPECT_EQ(outer().currentFrameLabel(), "TS");
    EXPECT_TRUE(links->opened().empty());
    // The same tap as before now starts the game, so the earlier one hit a working button and was
    // held back by the gate.
    tap(outer().childAt(0)->getChildByName("play_button"));
    EXPECT_EQ(outer().currentFrameLabel(), "view");
}

TEST_F(GameTest, ThePrivacyPageStaysOpenBehindTheGateAndComesBackAfterIt) {
    toTitle();
    tap(node("learn_more"));
    stage::Node* page = game->web().node();
    ASSERT_TRUE(game->web().attached());
    bool cancel = false;
    // The page reports where it wants to go. Setting cancel keeps it from going there itself, and
    // the address waits behind the gate instead.
    outer().onLocationChanging("mailto:privacy@glimmerpet.example", cancel);
    EXPECT_TRUE(cancel);
    EXPECT_FALSE(page->visible()) << "the page is drawn above the game: it must not cover the gate";
    passGate();
    EXPECT_EQ(links->opened(), std::vector<std::string>{"mailto:privacy@glimmerpet.example"});
    EXPECT_TRUE(page->visible());
    EXPECT_TRUE(node("privacy_panel")->visible());
}

TEST_F(GameTest, TheGateRunsNothingForARequesterThatIsGoneOrAnAddressTheGameNeverOpens) {
    toTitle();
    bool ran = false;
    auto owner = std::make_unique<stage::Object>();
    // The owner is handed over with the action and destroyed before the answer. The right answer
    // must then close the gate without running the action.
    glimmer::askGrownUp(owner.get(), [&] { ran = true; });
    owner.reset();
    passGate();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(node("grownUpGate")->visible());

    // These are refused before any question is asked, so the gate does not even appear.
    for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "https://a b"}) {
        glimmer::openOutside(bad);
        EXPECT_FALSE(node("grownUpGate")->visible()) << bad;
    }
    EXPECT_TRUE(links->opened().empty());
}
