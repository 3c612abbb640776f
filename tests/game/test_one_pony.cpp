// One pony everywhere: the child's pony wears what the child dressed it in on every screen and in
// every question's portrait, not a bare pony of its own (the same pony a parent saw in the stable).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/data.h"
#include "core/dressing.h"
#include "core/screen.h"
#include "core/shell.h"
#include "game_fixture.h"
#include "stage/clip.h"

using glimmer::Data;
using glimmer::Session;

namespace {

class OnePonyTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        toTitle();
        Session::firstTime = false;
        // Every category of the pony's outfit on its third look.
        Data::DECO_ARRAY[glimmer::kHorseRow].fill(3);
    }
    void open(int frame) {
        openAfresh(frame, 20);
        ASSERT_EQ(outer().currentFrame(), frame);
    }
    /// "" when every slot of `pony` shows the child's outfit; otherwise the first that does not.
    std::string wearsTheOutfit(stage::Node* pony) {
        if (!pony) return "no pony";
        const auto& items = Data::DECO_ARRAY[glimmer::kHorseRow];
        int slots = 0;
        for (const auto& c : pony->children()) {
            auto* holder = dynamic_cast<stage::Clip*>(c.get());
            if (!holder || c->name().rfind("holder_", 0) != 0) continue;
            const int n = std::stoi(c->name().substr(7));
            if (n >= int(items.size())) continue;
            ++slots;
            const int want = std::min(items[std::size_t(n)], holder->totalFrames());
            if (holder->currentFrame() != want)
                return c->name() + " shows " + std::to_string(holder->currentFrame()) + ", not " + std::to_string(want);
        }
        return slots ? "" : "no slots";
    }
    /// The pony in every portrait (a medallion with the pony seen through its window) under `n`.
    void portraits(stage::Node* n, std::vector<stage::Node*>& out) {
        if (!n) return;
        if (n->getChildByName("medallion") && n->getChildByName("pony")) out.push_back(n->getChildByName("pony"));
        for (const auto& c : n->children()) portraits(c.get(), out);
    }
    void back() {
        game->stage().key(stage::KeyCode::Back);
        game->stage().flushInput();
        ticks(15);
    }
};

// The "stop?" question of every screen that asks it shows the child's pony.
TEST_F(OnePonyTest, EveryQuestionsPortraitWearsTheOutfit) {
    struct Case {
        const char* name;
        int frame;
    } cases[] = {{"washing", 4}, {"cleaning", 5}, {"hoof care", 6}, {"spa", 7}, {"vet", 19}, {"catching", 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.frame);
        back();
        stage::Node* q = glimmer::currentScreen()->getChildByName("leave_panel");
        ASSERT_TRUE(glimmer::showing(q));
        std::vector<stage::Node*> ponies;
        portraits(q, ponies);
        ASSERT_FALSE(ponies.empty());
        for (stage::Node* p : ponies) EXPECT_EQ(wearsTheOutfit(p), "");
    }
}

// The exit question lives as long as the game: it shows the outfit the child has now, also one
// put on after it was made.
TEST_F(OnePonyTest, TheExitQuestionShowsTheOutfitOfNow) {
    open(13);
    back();
    ASSERT_NE(node("exitPanel"), nullptr);
    ASSERT_TRUE(node("exitPanel")->visible());
    std::vector<stage::Node*> ponies;
    portraits(node("exitPanel"), ponies);
    ASSERT_FALSE(ponies.empty());
    EXPECT_EQ(wearsTheOutfit(ponies[0]), "");
    tap(node("exitPanel/No"));
    ticks(5);
    Data::DECO_ARRAY[glimmer::kHorseRow].fill(2);  // dressed anew in the shop
    back();
    ticks(2);
    EXPECT_EQ(wearsTheOutfit(ponies[0]), "");
}

// The pony that watches the cleaning and waits through the hoof care is the child's own.
TEST_F(OnePonyTest, ThePonyWatchingTheCareWearsTheOutfit) {
    open(5);
    EXPECT_EQ(wearsTheOutfit(glimmer::currentScreen()->getChildByName("pony")), "") << "cleaning";
    open(6);
    EXPECT_EQ(wearsTheOutfit(glimmer::currentScreen()->getChildByName("deco_mc")), "") << "hoof care";
}

}  // namespace
