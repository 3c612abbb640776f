// The family's calm mode and the bedtime's play time, on the real game.
#include <gtest/gtest.h>

#include <functional>

#include "core/bedtime.h"
#include "core/effects.h"
#include "core/grown_up_gate.h"
#include "core/services.h"
#include "game_fixture.h"
#include "platform/store.h"

using glimmer::Bedtime;
using glimmer::Data;

namespace {

// Runs the family's settings against the booted game: the play time choice, what a damaged bedtime
// store loads as, and calm mode's effect on panels, twinkles and pay. The tests share the static
// state of Data and Bedtime, and boot() starts the game again from what was stored, so a value
// read after it shows what was really kept. Where both modes are compared, Data::calmMode is set
// after boot() and before toTitle(), so the restart cannot replace it and the title opens with it.
struct FamilyModesTest : GameTest {
    glimmer::GrownUpGate& gate() { return *dynamic_cast<glimmer::GrownUpGate*>(node("grownUpGate")); }
    /// The decorative twinkles under `root` that are shown (or, without `shown`, hidden).
    int countTwinkles(stage::Node& root, bool shown) {
        int n = 0;
        // A std::function and not auto, because the lambda calls itself by name to go down the
        // tree. The root node is tested as well as what is below it.
        std::function<void(stage::Node&)> walk = [&](stage::Node& x) {
            if (dynamic_cast<glimmer::CalmHidden*>(&x) && x.visible() == shown) ++n;
            for (int i = 0; i < x.numChildren(); ++i) walk(*x.childAt(i));
        };
        walk(root);
        return n;
    }
};

}  // namespace

TEST_F(FamilyModesTest, ThePlayTimeButtonStepsThroughEveryChoiceAndBackToOff) {
    const std::vector<int> expected{15, 30, 45, 60, 0, 15};
    int m = 0;
    for (int want : expected) {
        // Each result is fed back in, so the row is one chain from 0: 15, 30, 45, 60, then 0 and
        // 15 again.
        m = Bedtime::nextChoice(m);
        EXPECT_EQ(m, want);
    }
    EXPECT_EQ(Bedtime::nextChoice(20), 0) << "anything but a choice goes back to off";
    toTitle();
    node("settingsScreen")->setVisible(true);
    for (int i = 0; i < 5; ++i) {
        tap(node("settingsScreen/playtime_btn"));
        ticks(1);
        // Frames count from 1 and the choices from 0: the first tap gives index 1, 15 minutes, on
        // frame 2; the fifth wraps to index 0, off, on frame 1.
        EXPECT_EQ(frame("settingsScreen/playtime_btn"), (i + 1) % 5 + 1);
        EXPECT_EQ(Bedtime::current()->minutes(), Bedtime::kChoices[std::size_t(i + 1) % 5]);
    }
    tap(node("settingsScreen/playtime_btn"));
    boot();
    EXPECT_EQ(Bedtime::current()->minutes(), 15) << "the choice is kept for the next start";
    toTitle();
    node("settingsScreen")->setVisible(true);
    ticks(1);
    EXPECT_EQ(frame("settingsScreen/playtime_btn"), 2) << "and shown";
}

TEST_F(FamilyModesTest, ADamagedBedtimeStoreMeansNoBedtimeAndNoSleep) {
    struct Case {
        const char* key;
        nlohmann::json value;
    };
    const std::vector<std::vector<Case>> stores{
        {{"minutes", "lots"}, {"asleep", "yes"}},
        {{"minutes", 20}, {"playedSeconds", -50}},
        {{"minutes", 15.5}, {"playedSeconds", "x"}, {"day", 7}},
        {{"minutes", nullptr}, {"asleep", 1}},
    };
    for (const auto& entries : stores) {
        // The running game goes before its store is written from outside, and the inner block ends
        // the test's own handle before boot() reads the values.
        game.reset();
        {
            auto s = platform::Store::open(dir, "glimmerpetbedtime", platform::Store::Mode::Sync);
            std::vector<std::pair<std::string, nlohmann::json>> all;
            for (const auto& e : entries) all.emplace_back(e.key, e.value);
            s->setMany(all);
        }
        boot();
        EXPECT_EQ(Bedtime::current()->minutes(), 0);
        EXPECT_FALSE(Bedtime::current()->asleep());
        EXPECT_GE(Bedtime::current()->playedSeconds(), 0);
        toTitle();
        // Gives a wrongly read bedtime the time to act: had the damaged values counted as asleep,
        // the title's label would not still be there.
        ticks(60);
        EXPECT_EQ(outer().currentFrameLabel(), "TS");
    }
}

TEST_F(FamilyModesTest, CalmModeIsTheFamilysAndOutlivesARestartAndANewGame) {
    toTitle();
    node("settingsScreen")->setVisible(true);
    EXPECT_EQ(frame("settingsScreen/calm_btn"), 1);
    tap(node("settingsScreen/calm_btn"));
    EXPECT_TRUE(Data::calmMode);
    EXPECT_EQ(frame("settingsScreen/calm_btn"), 2);
    boot();
    EXPECT_TRUE(Data::calmMode) << "kept in the settings store";
    Data::startOver();
    EXPECT_TRUE(Data::calmMode) << "a new game keeps the family's settings";
    toTitle();
    node("settingsScreen")->setVisible(true);
    tap(node("settingsScreen/calm_btn"));
    EXPECT_FALSE(Data::calmMode);
}

TEST_F(FamilyModesTest, CalmModeSlowsThePanelsStopsTheShakeAndRestsTheTwinkles) {
    struct Run {
        bool calm;
        double scaleAfterUsualGrow;
        bool boxMovesOnAWrongKey;
        int twinklesShown;
    };
    std::vector<Run> runs;
    for (bool calm : {false, true}) {
        boot();
        Data::calmMode = calm;
        toTitle();
        ticks(5);
        Run r{calm, 0, false, countTwinkles(outer(), true)};
        glimmer::askGrownUp([] {});
        ticks(int(0.3 * 30) + 1);  // the usual grow
        r.scaleAfterUsualGrow = node("grownUpGate/box")->scaleX();
        // The slower calm panel needs this extra time to come to rest; otherwise a change of x
        // below could come from its opening and not from a shake.
        ticks(30);
        const double x = node("grownUpGate/box")->x();
        const std::string code = gate().code();
        for (char d : {code[1], code[0]}) tap(node(std::string("grownUpGate/box/key_") + d));  // a wrong answer
        ticks(2);
        r.boxMovesOnAWrongKey = node("grownUpGate/box")->x() != x;
        gate().close();
        runs.push_back(r);
    }
    EXPECT_DOUBLE_EQ(runs[0].scaleAfterUsualGrow, 1);
    EXPECT_LT(runs[1].scaleAfterUsualGrow, 0.95) << "a calm panel takes longer to come";
    EXPECT_TRUE(runs[0].boxMovesOnAWrongKey);
    EXPECT_FALSE(runs[1].boxMovesOnAWrongKey) << "nothing shakes in calm mode";
    EXPECT_GT(runs[0].twinklesShown, 0);
    EXPECT_EQ(runs[1].twinklesShown, 0) << "the title's twinkles rest";
}

TEST_F(FamilyModesTest, CalmModeChangesNoReward) {
    // The same taps pay the same in both modes: the feeding screen's ten portions.
    std::vector<int> paid;
    for (bool calm : {false, true}) {
        boot();
        Data::calmMode = calm;
        Data::count_1 = 0;  // the crate full again for the second run
        toTitle();
        outer().gotoAndStop("eating");
        ticks(5);
        // Pay is measured as a gain, since the coins are kept over boot() and the second run
        // starts with what the first one earned.
        const int before = Data::TOTAL_MONEY;
        for (int i = 0; i < 10; ++i) {
            stage::Node* food = node("screen_8/drag_1");
            stage::Node* mouth = node("screen_8/zone/mouth");
            ASSERT_NE(food, nullptr);
            ASSERT_NE(mouth, nullptr);
            auto a = food->bounds().center(), b = mouth->bounds().center();
            auto& st = game->stage();
            st.pointerDown(a.x, a.y);
            ticks(1);
            for (int k = 1; k <= 4; ++k) {
                // Goes in quarters of the way, so the fourth move ends exactly on the mouth's
                // centre, where the pointer is then let go.
                st.pointerMove(a.x + (b.x - a.x) * k / 4, a.y + (b.y - a.y) * k / 4);
                ticks(1);
            }
            st.pointerUp(b.x, b.y);
            ticks(2);
        }
        paid.push_back(Data::TOTAL_MONEY - before);
    }
    EXPECT_EQ(paid[0], 100);
    EXPECT_EQ(paid[1], paid[0]);
}
