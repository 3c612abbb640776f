// A child's tap often comes twice: a double tap, or a finger that bounces. When the first tap opens
// another screen, the second must not land on whatever that screen has at the same spot (a button
// the child never saw). For a third of a second the new screen takes no press near that touch;
// after it, and anywhere else, presses are taken as usual.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/data.h"
#include "core/main_class.h"
#include "core/screen.h"
#include "core/shell.h"
#include "game_fixture.h"

using glimmer::Session;

namespace {

class DoubleTapTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
        Session::firstTime = false;
    }
    /// The stable view, at rest, with the daily reward closed.
    void openView() {
        glimmer::openScreen("view");
        ticks(40);
        glimmer::shell::showPanel(glimmer::shell::Panel::DailyReward, false);
        ticks(2);
        ASSERT_EQ(outer().currentFrameLabel(), "view");
    }
    void pressAt(stage::Point p) { game->stage().pointerDown(p.x, p.y); }
    void releaseAt(stage::Point p) { game->stage().pointerUp(p.x, p.y); }
    bool dailyShows() { return glimmer::showing(node("day_reward")); }
    stage::Node* root() { return &game->stage().root(); }
};

}  // namespace

// The stable view's play button stands where the map has its daily reward sign: a double tap on
// play opened the daily reward on the map. Whether both taps come within one tick (as a window
// hands them over) or a few ticks apart, the second opens nothing.
TEST_F(DoubleTapTest, TheSecondTapOfADoubleTapOpensNothingOnTheScreenTheFirstOpened) {
    for (int gap : {0, 1, 3, 5, 9}) {
        SCOPED_TRACE("second tap " + std::to_string(gap) + " ticks after the first");
        openView();
        const stage::Point at = node("screen_13/play_button")->bounds().center();
        const stage::Point second{at.x + 6, at.y - 4};
        pressAt(at);
        releaseAt(at);
        if (gap > 0) {
            game->stage().flushInput();
            ticks(gap);
            ASSERT_EQ(outer().currentFrameLabel(), "LS") << "the first tap opens the map";
        }
        pressAt(second);
        game->stage().flushInput();
        ASSERT_EQ(outer().currentFrameLabel(), "LS") << "the first tap opens the map";
        EXPECT_EQ(game->stage().lastDownTarget(), root()) << "the second press touched nothing";
        releaseAt(second);
        game->stage().flushInput();
        ticks(20);
        EXPECT_FALSE(dailyShows()) << "the daily reward opened under the finger";
        EXPECT_EQ(outer().currentFrameLabel(), "LS");
        stage::Node* sign = node("daily");
        ASSERT_TRUE(sign && sign->contains(game->stage().hitTest(second))) << "the map's daily sign stands there";
    }
}

// The guard is short and local: the same spot answers a third of a second later, and a press far
// from the finger is taken at once.
TEST_F(DoubleTapTest, TheNewScreenTakesATapAfterAThirdOfASecondAndATapElsewhereAtOnce) {
    openView();
    const stage::Point at = node("screen_13/play_button")->bounds().center();
    pressAt(at);
    releaseAt(at);
    game->stage().flushInput();
    ASSERT_EQ(outer().currentFrameLabel(), "LS");
    const int settleTicks = int(glimmer::kNewScreenSettleSeconds * game->stage().fps() + 0.5);
    ticks(settleTicks - 1);
    EXPECT_TRUE(game->stage().pressHeldAt(at)) << "still held just before the third of a second is up";
    ticks(1);
    tapNow(node("daily"));
    ticks(20);
    EXPECT_TRUE(dailyShows()) << "a tap after a third of a second opens the sign";

    // A press far from the touch that changed the screen goes where it lands, at once.
    openView();
    pressAt(at);
    releaseAt(at);
    game->stage().flushInput();
    ASSERT_EQ(outer().currentFrameLabel(), "LS");
    stage::Node* help = node("help_button");
    ASSERT_NE(help, nullptr);
    const stage::Point far = help->bounds().center();
    ASSERT_GT(std::hypot(far.x - at.x, far.y - at.y), glimmer::kDoubleTapReach);
    pressAt(far);
    game->stage().flushInput();
    EXPECT_TRUE(help->contains(game->stage().lastDownTarget())) << "a press elsewhere is taken";
    releaseAt(far);
    game->stage().flushInput();
}

// A screen that opens by itself, long after the last touch, takes presses at once: only the half
// of a tap already under way when the screen changed is held back.
TEST_F(DoubleTapTest, AScreenOpenedLongAfterTheLastTouchTakesPressesAtOnce) {
    openView();
    const stage::Point at = node("screen_13/play_button")->bounds().center();
    tapNow(node("screen_13/play_button"));
    ASSERT_EQ(outer().currentFrameLabel(), "LS");
    ticks(60);
    glimmer::openScreen("view");
    ticks(1);
    EXPECT_FALSE(game->stage().pressesHeld());
    pressAt(at);
    game->stage().flushInput();
    EXPECT_TRUE(node("screen_13/play_button")->contains(game->stage().lastDownTarget()));
    releaseAt(at);
    game->stage().flushInput();
    EXPECT_EQ(outer().currentFrameLabel(), "LS") << "the play button took the tap";
}
