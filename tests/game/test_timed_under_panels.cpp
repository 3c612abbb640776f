// The games that run by themselves hold still under every panel of the shell and go on where they
// stood once it closes: the runner, the jump race, the catching game, both squish games and the
// flight, under the exit question (the back key), the daily reward, the grown-up's gate, the
// settings and the help pages.
#include <functional>
#include <string>
#include <vector>

#include "care/catch_game.h"
#include "care/doctor.h"
#include "care/vet_squish.h"
#include "core/data.h"
#include "core/grown_up_gate.h"
#include "core/screen.h"
#include "core/shell.h"
#include "game_fixture.h"
#include "grooming/spa_squish.h"
#include "minigames/running.h"

using glimmer::Data;
using glimmer::Session;

namespace {

/// Everything a picture of the subtree shows that a running game changes (leaving out the
/// subtrees named in `besides`).
void fingerprint(const stage::Node& n, std::vector<double>& out, const std::vector<std::string>& besides = {}) {
    for (const auto& b : besides)
        if (n.name() == b) return;
    out.insert(out.end(), {n.x(), n.y(), n.rotation(), n.scaleX(), n.scaleY(), n.alpha(), double(n.visible()),
                           double(n.numChildren())});
    if (auto* c = dynamic_cast<const stage::Clip*>(&n)) out.push_back(c->currentFrame());
    for (auto& k : n.children()) fingerprint(*k, out, besides);
}

class TimedUnderPanelsTest : public GameTest {
protected:
    glimmer::Screen* screen() { return glimmer::currentScreen(); }
    std::vector<double> look(const std::vector<std::string>& besides = {}) {
        std::vector<double> v;
        if (screen()) fingerprint(*screen(), v, besides);
        return v;
    }
    stage::Node* in(const std::string& name) { return screen() ? screen()->findDescendant(name) : nullptr; }
    void press(stage::Point p) {
        game->stage().pointerDown(p.x, p.y);
        game->stage().pointerUp(p.x, p.y);
        game->stage().flushInput();
    }

    struct Panel {
        const char* name;
        std::function<void()> open, close;
        const char* node;  // the panel's node on the outer timeline
    };
    std::vector<Panel> panels() {
        return {
            {"exit question (home key)",
             [this] {
                 game->stage().key(stage::KeyCode::Home);
                 game->stage().flushInput();
             },
             [this] { tap(node("exitPanel/No")); }, "exitPanel"},
            {"daily reward", [] { glimmer::shell::showPanel(glimmer::shell::Panel::DailyReward, true); },
             [this] { tap(node("day_reward/ok")); }, "day_reward"},
            {"grown-up's gate", [] { glimmer::askGrownUp([] {}); }, [this] { tap(node("grownUpGate/box/close")); },
             "grownUpGate"},
            {"settings", [] { glimmer::shell::showPanel(glimmer::shell::Panel::Settings, true); },
             [this] { tap(node("settingsScreen/back")); }, "settingsScreen"},
            {"help pages", [] { glimmer::shell::showPanel(glimmer::shell::Panel::Help, true); },
             [this] { tap(node("helpScreen/close")); }, "helpScreen"},
        };
    }

    struct Game {
        const char* name;
        std::function<void()> start;  // opens the game and sets it going
    };
    std::vector<Game> games() {
        return {
            {"runner",
             [this] {
                 Session::currentLevel = 1;
                 glimmer::openScreen("game");
                 ticks(1);
                 auto* run = dynamic_cast<glimmer::Running*>(screen());
                 ASSERT_NE(run, nullptr);
                 for (int i = 0; i < 80 && !run->ticking(); ++i) ticks(1);
                 ASSERT_TRUE(run->ticking());
                 run->spawnCounter = -100000;  // nothing to run into: the run goes on for good
             }},
            {"jump race",
             [this] {
                 Session::currentLevel = 1;
                 outer().gotoAndStop(21);
                 ticks(1);
             }},
            {"catching game",
             [this] {
                 Data::FEED_HEALTH[1] = 0;
                 Session::catchInstance = 1;
                 outer().gotoAndStop("catch");
                 ticks(1);
                 tap(in("hint")->getChildByName("button"));
                 ticks(20);
             }},
            {"vet's squish game",
             [this] {
                 Session::doctorInstance = 5;
                 outer().gotoAndStop(19);
                 ticks(1);
                 auto* bugs = dynamic_cast<glimmer::VetSquish*>(in("minigame_panel"));
                 ASSERT_NE(bugs, nullptr);
                 bugs->setVisible(true);
                 bugs->setScale(1);
                 bugs->init();
             }},
            {"spa's squish game",
             [this] {
                 outer().gotoAndStop(7);
                 ticks(1);
                 dynamic_cast<stage::Clip*>(screen())->gotoAndStop(9);
                 ticks(1);
                 auto* bugs = dynamic_cast<glimmer::SpaSquish*>(in("minigame_panel"));
                 ASSERT_NE(bugs, nullptr);
                 bugs->setVisible(true);
                 bugs->setScale(1);
                 bugs->init();
             }},
            {"flight",
             [this] {
                 outer().gotoAndStop(20);
                 ticks(1);
                 tap(in("goTo_flappy"));
                 ticks(1);
                 press(in("flappy_page")->getChildByName("pony")->bounds().center());
             }},
        };
    }
};

TEST_F(TimedUnderPanelsTest, EveryTimedGameHoldsStillUnderEveryPanelAndGoesOnWhenItCloses) {
    toTitle();
    Session::firstTime = false;
    for (const Game& g : games()) {
        for (const Panel& p : panels()) {
            SCOPED_TRACE(std::string(g.name) + " under the " + p.name);
            // A fresh game each time, through a screen of another kind.
            glimmer::openScreen("view");
            ticks(2);
            if (node("day_reward") && node("day_reward")->visible()) node("day_reward")->setVisible(false);
            g.start();
            ticks(15);
            std::vector<double> before = look();
            ticks(1);
            ASSERT_NE(look(), before) << "the game runs by itself";

            p.open();
            ticks(1);
            ASSERT_TRUE(node(p.node)->visible());
            std::vector<double> held = look();
            ticks(120);
            EXPECT_EQ(look(), held) << "nothing moves under the panel";
            EXPECT_TRUE(screen()->held());

            p.close();
            ticks(1);
            ASSERT_FALSE(node(p.node)->visible());
            bool moved = false;
            for (int i = 0; i < 60 && !moved; ++i) {
                ticks(1);
                moved = look() != held;
            }
            EXPECT_TRUE(moved) << "the game goes on once the panel closes";
            EXPECT_FALSE(screen()->held());
        }
    }
}

// The screen's own questions lie over the game as the shell's panels do: "stop?" (the back key)
// over the catching game, both squish games and the flight, and "skip?" over the squish games.
// The game holds still while the question grows in and waits; No lets it go on.
TEST_F(TimedUnderPanelsTest, EveryTimedGameHoldsStillUnderItsOwnQuestionAndGoesOnAfterNo) {
    toTitle();
    Session::firstTime = false;
    const std::vector<std::string> questions{"leave_panel", "skip_panel"};
    for (const Game& g : games()) {
        for (const char* question : {"leave_panel", "skip_panel"}) {
            SCOPED_TRACE(std::string(g.name) + " under its " + question);
            glimmer::openScreen("view");
            ticks(2);
            if (node("day_reward") && node("day_reward")->visible()) node("day_reward")->setVisible(false);
            g.start();
            stage::Node* q = screen()->getChildByName(question);
            stage::Node* opener = std::string(question) == "skip_panel" ? screen()->getChildByName("skip")
                                                                        : screen()->getChildByName("back");
            if (!q || !glimmer::showing(opener)) continue;  // this game asks no such question
            ticks(15);
            std::vector<double> before = look(questions);
            ticks(1);
            ASSERT_NE(look(questions), before) << "the game runs by itself";

            tap(opener);
            ticks(1);
            ASSERT_TRUE(glimmer::showing(q));
            std::vector<double> held = look(questions);
            ticks(120);
            EXPECT_EQ(look(questions), held) << "nothing moves under the question";
            EXPECT_EQ(q->scaleX(), 1) << "the question itself has grown in";

            game->stage().key(stage::KeyCode::Back);  // No
            game->stage().flushInput();
            bool moved = false;
            for (int i = 0; i < 60 && !moved; ++i) {
                ticks(1);
                moved = look(questions) != held;
            }
            EXPECT_TRUE(moved) << "the game goes on after No";
            ticks(15);
            EXPECT_FALSE(glimmer::showing(q)) << "the question has gone";
            EXPECT_FALSE(screen()->held());
        }
    }
}

TEST_F(TimedUnderPanelsTest, TheRunnerGoesOnFromWhereItStoodNotCatchingUp) {
    toTitle();
    games()[0].start();
    auto* run = dynamic_cast<glimmer::Running*>(screen());
    ticks(10);
    double perTick = run->distance;
    ticks(1);
    perTick = run->distance - perTick;
    ASSERT_GT(perTick, 0);
    game->stage().key(stage::KeyCode::Home);
    game->stage().flushInput();
    ticks(1);
    double held = run->distance;
    ticks(200);  // long enough for a hit, its freeze and the whole continue countdown
    EXPECT_EQ(run->distance, held);
    EXPECT_FALSE(node("screen_10/continueMenu")->visible());
    EXPECT_FALSE(run->ended());
    tap(node("exitPanel/No"));
    ticks(1);
    EXPECT_NEAR(run->distance, held + perTick, 1e-9);
}

}  // namespace
