// The pony's portrait: its pony breathes while the portrait shows and stands still while hidden.
#include <gtest/gtest.h>

#include "core/pony_face.h"
#include "core/shell.h"
#include "game_fixture.h"

namespace {

// Searches depth first, beginning with the node itself, and gives the first portrait found, or
// null when the tree has none.
glimmer::PonyFace* portraitIn(stage::Node& n) {
    if (auto* f = dynamic_cast<glimmer::PonyFace*>(&n)) return f;
    for (auto& c : n.children())
        if (auto* f = portraitIn(*c)) return f;
    return nullptr;
}

class PonyFaceTest : public GameTest {};

TEST_F(PonyFaceTest, ThePortraitsPonyBreathesOnlyWhileItShowsAndAStopOfTheGamesOwnStays) {
    toTitle();
    stage::Node* panel = glimmer::shell::panel(glimmer::shell::Panel::Exit);
    ASSERT_NE(panel, nullptr);
    glimmer::PonyFace* face = portraitIn(*panel);
    ASSERT_NE(face, nullptr);
    auto* pony = dynamic_cast<stage::Clip*>(face->getChildByName("pony"));
    ASSERT_NE(pony, nullptr);
    ASSERT_GT(pony->totalFrames(), 1);
    ASSERT_FALSE(panel->visible());

    // The frame is read after two ticks, so that whatever the start of the screen still sets in
    // motion has settled before the comparison.
    ticks(2);
    int at = pony->currentFrame();
    ticks(5);
    EXPECT_EQ(pony->currentFrame(), at) << "hidden, it stands still";

    glimmer::shell::showPanel(glimmer::shell::Panel::Exit, true);
    ticks(1);
    EXPECT_TRUE(pony->isPlaying());
    at = pony->currentFrame();
    ticks(5);
    // Frames count from 1, so the sum is done from 0 and shifted back. From frame 9 of 10, five
    // ticks give (9 - 1 + 5) % 10 + 1 = 4.
    EXPECT_EQ(pony->currentFrame(), (at - 1 + 5) % pony->totalFrames() + 1) << "shown, it breathes";

    glimmer::shell::showPanel(glimmer::shell::Panel::Exit, false);
    ticks(1);
    at = pony->currentFrame();
    ticks(5);
    EXPECT_EQ(pony->currentFrame(), at) << "hidden again, still again";

    // Stopped by the game while it shows: it stays stopped through a hide and a show.
    glimmer::shell::showPanel(glimmer::shell::Panel::Exit, true);
    ticks(1);
    pony->gotoAndStop(5);
    glimmer::shell::showPanel(glimmer::shell::Panel::Exit, false);
    // The portrait needs ticks while hidden to act on the hiding; shown again in the same tick, it
    // might not have noticed, and the stop would not be put to the test.
    ticks(2);
    glimmer::shell::showPanel(glimmer::shell::Panel::Exit, true);
    ticks(3);
    EXPECT_FALSE(pony->isPlaying());
    EXPECT_EQ(pony->currentFrame(), 5);
}

}  // namespace
