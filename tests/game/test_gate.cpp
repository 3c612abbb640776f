// The grown-up's gate in front of every way out of the game.
#include <gtest/gtest.h>

#include <memory>

#include "core/grown_up_gate.h"
#include "game_fixture.h"
#include "platform/webview.h"

using glimmer::Data;

namespace {
const std::string kPage = "https://glimmerpet.example/more";
}

// Runs four ways of dealing with the gate through one body. The count of opened addresses is
// checked right after the act and again 30 ticks later, so an opening that arrives late is caught
// as well as one that comes at once.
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
        // Without this the address opened by the first row would still be in the list, and the
        // rows that expect 0 would see 1.
        links->clear();
        glimmer::openOutside(kPage);
        EXPECT_TRUE(node("grownUpGate")->visible()) << c.what;
        c.act();
        EXPECT_EQ(links->opened().size(), c.opened) << c.what;
        if (c.opened) {
            EXPECT_EQ(links->opened()[0], kPage);
        }
        if (std::string(c.what) != "left open") {
            EXPECT_FALSE(node("grownUpGate")->visible()) << c.what;
        }
        EXPECT_FALSE(node("mcExitAnim")->visible()) << c.what << ": the back key belongs to the gate";
        ticks(30);
        EXPECT_EQ(links->opened().size(), c.opened) << c.what << ": nothing opens later";
        // Puts the gate away after the row that leaves it up, so that a row added below it would
        // start without an open gate.
        if (node("grownUpGate")->visible()) tap(node("grownUpGate/box/close"));
    }
}

TEST_F(GameTest, AWrongKeyDrawsNewWordsAndTheOldAnswerNoLongerPasses) {
    toTitle();
    glimmer::openOutside(kPage);
    ticks(10);
    auto* gate = dynamic_cast<glimmer::GrownUpGate*>(node("grownUpGate"));
    ASSERT_NE(gate, nullptr);
    std::string code = gate->code();
    std::string words = text("grownUpGate/box/question");
    // Picks a key that is sure to differ from the first digit and stays within 1 to 9: a code
    // starting with 4 gives 5, one starting with 0 gives 1, and 9 wraps round to 1.
    int wrong = code[0] == '9' ? 1 : code[0] - '0' + 1;
    tap(node("grownUpGate/box/key_" + std::to_string(wrong)));
    EXPECT_TRUE(gate->visible());
    EXPECT_EQ(frame("grownUpGate/box/slot_1"), 1);
    // Several draws could repeat by chance; one new draw differing is what a child meets.
    for (int i = 0; i < 5 && gate->code() == code; ++i) tap(node("grownUpGate/box/key_" + std::to_string(wrong)));
    // If the draws still gave the same code, the old answer typed below would be the right one, so
    // the test stops here.
    ASSERT_NE(gate->code(), code);
    EXPECT_NE(text("grownUpGate/box/question"), words);
    for (char d : code) tap(node("grownUpGate/box/key_" + std::string(1, d)));
    EXPECT_TRUE(links->opened().empty());
    bool wrongSound = false;
    for (auto& p : audio->takePlays()) wrongSound |= p.name == "WrongSound";
    EXPECT_TRUE(wrongSound);
}

TEST_F(GameTest, ClosingTheGateLeavesTheGameAsItWasAndItCoversTheGameMeanwhile) {
    toTitle();
    tap(node("close_privacy"));
    auto before = Data::all();
    glimmer::openOutside(kPage);
    ticks(10);
    // The play button lies under the gate: a tap there reaches the gate's dim, not the title.
    tap(outer().childAt(0)->getChildByName("play_button"));
    // The same tap comes again after the gate is closed and then does lead to the view, which
    // shows that this first one was held back and did not just miss the button.
    EXPECT_EQ(outer().currentFrameLabel(), "TS");
    tap(node("grownUpGate/box/close"));
    EXPECT_EQ(Data::all(), before);
    EXPECT_EQ(outer().currentFrameLabel(), "TS");
    EXPECT_TRUE(links->opened().empty());
    tap(outer().childAt(0)->getChildByName("play_button"));
    EXPECT_EQ(outer().currentFrameLabel(), "view");
}

TEST_F(GameTest, ThePrivacyPageStaysOpenBehindTheGateAndComesBackAfterIt) {
    toTitle();
    tap(node("learn_more"));
    stage::Node* page = game->web().node();
    ASSERT_TRUE(game->web().attached());
    bool cancel = false;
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
    glimmer::askGrownUp(owner.get(), [&] { ran = true; });
    // The requester goes after asking and before the pass. The gate still closes when it is
    // passed, but the action is dropped.
    owner.reset();
    passGate();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(node("grownUpGate")->visible());

    // These are turned down before anybody is asked, so the gate does not even show. The last one
    // has an accepted scheme and fails on its space.
    for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "https://a b"}) {
        glimmer::openOutside(bad);
        EXPECT_FALSE(node("grownUpGate")->visible()) << bad;
    }
    EXPECT_TRUE(links->opened().empty());
}
