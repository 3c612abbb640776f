// "Skip washing? You still get a diamond later!": the diamond and the full bar a skipped care step
// promises come on the next visit to the map, even when the game is left and started again first.
#include <gtest/gtest.h>

#include <string>

#include "core/data.h"
#include "core/screen.h"
#include "core/shell.h"
#include "game_fixture.h"

using glimmer::Data;
using glimmer::Session;

namespace {

class SkipRewardTest : public GameTest {
protected:
    void toMapOnce() {
        toTitle();
        tap(node("title/play_button"));
        ticks(5);
        glimmer::shell::showPanel(glimmer::shell::Panel::DailyReward, false);
        tap(node("screen_13/play_button"));
        ASSERT_EQ(outer().currentFrameLabel(), "LS");
        ticks(5);
    }
    /// From the map: the activity's skip button and Yes.
    void skip(int frame) {
        glimmer::openScreen(frame);
        ticks(40);
        glimmer::Screen* s = glimmer::currentScreen();
        ASSERT_NE(s, nullptr);
        tap(s->getChildByName("skip"));
        ticks(2);
        ASSERT_TRUE(glimmer::showing(s->getChildByName("skip_panel")));
        tap(s->getChildByName("skip_panel")->getChildByName("yes"));
        ticks(5);
        ASSERT_EQ(outer().currentFrameLabel(), "view");
    }
    void openMap() {
        tap(node("screen_13/play_button"));
        ASSERT_EQ(outer().currentFrameLabel(), "LS");
        ticks(5);
    }
};

TEST_F(SkipRewardTest, ASkippedStepsDiamondAndBarComeAfterARestart) {
    struct Case {
        const char* name;
        int frame;
        int* bar;
    } cases[] = {{"washing", 4, &Data::STABLE_HEALTH},
                 {"hoof care", 6, &Data::HORSESHOE_HEALTH},
                 {"spa", 7, &Data::FACIAL_HEALTH},
                 {"vet", 19, &Data::DOCTOR_HEALTH}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        boot();
        toMapOnce();
        const double diamonds = Data::DIAMONDS;
        skip(c.frame);
        boot();  // the game left from the stable view and started again
        EXPECT_LT(*c.bar, 100);
        toMapOnce();
        EXPECT_EQ(Data::DIAMONDS, diamonds + 1) << "the promised diamond";
        EXPECT_EQ(*c.bar, 100);
        // Paid once: neither the next visit nor the next start pays again.
        tap(node("back"));
        ticks(5);
        openMap();
        boot();
        toMapOnce();
        EXPECT_EQ(Data::DIAMONDS, diamonds + 1);
    }
}

TEST_F(SkipRewardTest, ASkippedCleaningFillsTheStableAfterARestart) {
    toMapOnce();
    const double diamonds = Data::DIAMONDS;
    skip(5);
    boot();
    toMapOnce();
    EXPECT_EQ(Data::DIAMONDS, diamonds + 1);
    EXPECT_EQ(Data::STABLE_CLEAN, 3);
}

}  // namespace
