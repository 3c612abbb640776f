#pragma once
// Runs the real game in-process: real scenes, real stores in a temp folder, headless audio.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/data.h"
#include "root/game.h"
#include "core/main_class.h"
#include "core/screen.h"
#include "core/shell.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/links.h"
#include "platform/settings.h"
#include "stage/content.h"

namespace fs = std::filesystem;

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tpl[] = "/tmp/glimmer-game-XXXXXX";
        dir = mkdtemp(tpl);
        boot();
    }
    void TearDown() override {
        game.reset();
        fs::remove_all(dir);
    }
    /// Starts the program (again) on the same data folder.
    void boot() {
        game.reset();
        audio = std::make_unique<platform::HeadlessAudio>(soundsDir);
        links = std::make_unique<platform::RecordingLinkOpener>();
        clock = std::make_unique<platform::SettableClock>();
        settings = std::make_unique<platform::Settings>();
        glimmer::GameOptions o;
        o.assetsDir = assetsDir;
        o.dataDir = dir;
        o.seed = 7;
        o.localeDir = std::string(GLIMMER_GENERATED) + "/locale";
        glimmer::addDefaultSettings(*settings, o.assetsDir);
        settings->setDefault("language", "en");  // whatever the machine's own language
        for (const auto& [name, value] : settingsOverride) settings->setDefault(name, value);
        game = std::make_unique<glimmer::Game>(o, *audio, *links, *clock, *settings);
        ASSERT_TRUE(game->start());
    }
    void ticks(int n) {
        for (int i = 0; i < n && !game->exitRequested(); ++i) game->tick();
    }
    glimmer::MainClass& outer() { return *game->main(); }
    /// The screen of type T among those open, if one is.
    template <class T>
    T* screenOf() {
        for (auto& c : outer().children())
            if (auto* s = dynamic_cast<T*>(c.get())) return s;
        return nullptr;
    }
    /// Through the intro to the title (the start-up has run).
    void toTitle() {
        ticks(175);
        ASSERT_EQ(outer().currentFrameLabel(), "TS");
    }
    stage::Node* node(const std::string& path) {
        stage::Node* n = game->main();
        std::size_t start = 0;
        while (n && start <= path.size()) {
            auto slash = path.find('/', start);
            n = n->getChildByName(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return n;
    }
    std::string text(const std::string& path) {
        auto* t = dynamic_cast<stage::TextField*>(node(path));
        return t ? t->text() : "<no text field " + path + ">";
    }
    /// Opens a screen afresh, through the stable view so that its frame is made anew, with the
    /// daily reward put away; then lets `settleTicks` ticks pass.
    template <class Where>
    void openAfresh(const Where& where, int settleTicks) {
        glimmer::openScreen("view");
        ticks(2);
        glimmer::shell::showPanel(glimmer::shell::Panel::DailyReward, false);
        glimmer::openScreen(where);
        ticks(settleTicks);
    }
    /// Waits out the moment a screen just opened takes no press, as a child who looks at the new
    /// screen before touching it does (a third of a second).
    void settle() {
        for (int i = 0; i < 60 && game->stage().pressesHeld() && !game->exitRequested(); ++i) game->tick();
    }
    /// A tap at the centre of a node, through hit testing, dispatched at once (once the screen
    /// takes presses).
    void tap(stage::Node* n) {
        ASSERT_NE(n, nullptr);
        settleAt(n->bounds().center());
        tapNow(n);
    }
    /// Waits while a press at `p` would not be taken (the screen just opened there).
    void settleAt(stage::Point p) {
        for (int i = 0; i < 60 && game->stage().pressHeldAt(p) && !game->exitRequested(); ++i) game->tick();
    }
    /// A tap at the centre of a node at once, even on a screen that has just opened.
    void tapNow(stage::Node* n) {
        ASSERT_NE(n, nullptr);
        auto c = n->bounds().center();
        game->stage().pointerDown(c.x, c.y);
        game->stage().pointerUp(c.x, c.y);
        game->stage().flushInput();
    }
    /// Presses at `from`, carries the finger to `to` over a few ticks and lets go there.
    void drag(stage::Point from, stage::Point to) {
        game->stage().pointerDown(from.x, from.y);
        ticks(1);
        for (int i = 1; i <= 4; ++i) {
            game->stage().pointerMove(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4);
            ticks(1);
        }
        game->stage().pointerUp(to.x, to.y);
        ticks(1);
    }
    /// Passes the grown-up's gate as a grown-up would: reads the question ("seven times eight"),
    /// works it out and taps the answer's digits (after the gate's rest, if it is resting).
    void passGate() {
        ticks(10);  // the gate grows in
        ASSERT_TRUE(node("grownUpGate")->visible());
        for (int i = 0; i < 600 && !node("grownUpGate/box/question")->visible(); ++i) ticks(1);
        static const char* words[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
        auto number = [](const std::string& w) {
            for (int d = 1; d <= 9; ++d)
                if (w == words[d - 1]) return d;
            return 0;
        };
        const std::string q = text("grownUpGate/box/question");
        const auto sp1 = q.find(' '), sp2 = q.rfind(' ');
        ASSERT_TRUE(sp1 != std::string::npos && sp2 != sp1 && q.substr(sp1, sp2 - sp1 + 1) == " times ") << q;
        const int a = number(q.substr(0, sp1)), b = number(q.substr(sp2 + 1));
        ASSERT_TRUE(a && b) << q;
        for (char d : std::to_string(a * b)) tap(node(std::string("grownUpGate/box/key_") + d));
    }
    /// Whether every point of a `side` x `side` square centred on the node's picture lands on the
    /// node (or a part of it) when tapped: small art may take taps over a hit area bigger than it.
    ::testing::AssertionResult takesTapsOver(stage::Node* n, double side) {
        if (!n) return ::testing::AssertionFailure() << "no node";
        stage::Point c = n->bounds().center();
        for (double dy = -side / 2; dy <= side / 2; dy += side / 8)
            for (double dx = -side / 2; dx <= side / 2; dx += side / 8) {
                stage::Node* hit = game->stage().hitTest({c.x + dx, c.y + dy});
                if (!hit || !n->contains(hit))
                    return ::testing::AssertionFailure() << n->name() << " misses a tap at (" << c.x + dx << ", "
                                                         << c.y + dy << "), " << dx << ", " << dy << " from its centre; "
                                                         << (hit ? hit->name() : std::string("nothing")) << " takes it";
            }
        return ::testing::AssertionSuccess();
    }
    int frame(const std::string& path) {
        auto* c = dynamic_cast<stage::Clip*>(node(path));
        return c ? c->currentFrame() : -1;
    }

    fs::path dir;
    /// Where the next boot() reads the game's content and its sounds (the checkout's own unless a
    /// test points elsewhere).
    std::string assetsDir = GLIMMER_ASSETS;
    std::string soundsDir = std::string(GLIMMER_GENERATED) + "/sounds";
    /// Settings of the next boot() beyond the built-in defaults (name, value).
    std::vector<std::pair<std::string, std::string>> settingsOverride;
    std::unique_ptr<platform::HeadlessAudio> audio;
    std::unique_ptr<platform::RecordingLinkOpener> links;
    std::unique_ptr<platform::SettableClock> clock;
    std::unique_ptr<platform::Settings> settings;
    std::unique_ptr<glimmer::Game> game;
};
