// The game's words in the family's language: the catalogues reach every screen, and no word is
// cut off its box in any language, measured as the text is laid out for drawing.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

#include "core/grown_up_gate.h"
#include "core/services.h"
#include "core/words.h"
#include "game_fixture.h"
#include "platform/catalog.h"
#include "stage/render.h"

namespace {

// Each code here is both the "language" setting a test runs with and a key of kGateWords below. A
// language added here needs an entry there too, since at() throws on a missing key.
const std::vector<std::string> kLanguages{"en", "de", "fr", "es", "it", "pt"};

// Counts bytes, not characters: every byte of a UTF-8 letter beyond ASCII is 0x80 or more, so a
// lone "é" counts as two and passes. A number such as "42" has no letters and is left unmeasured.
// The unsigned char matters, as std::isalpha must not be given a negative value and the 0x80 test
// needs the full byte range.
bool hasWords(const std::string& s) {
    int letters = 0;
    for (unsigned char c : s) letters += std::isalpha(c) || c >= 0x80;
    return letters >= 2;
}

[[maybe_unused]] bool shown(const stage::Node* n) {
    for (; n; n = n->parent())
        if (!n->visible()) return false;
    return true;
}

/// Every text field under `root` (shown ones only, unless `all`) whose words do not fit its box.
std::vector<std::string> cutOff(stage::Node& root, bool all = false) {
    std::vector<std::string> out;
    // A std::function, because the lambda calls itself for the children and so needs a name it can
    // capture. The path grows by one "/name" at each level, so a report tells where in the tree
    // the field sits.
    std::function<void(stage::Node&, const std::string&)> walk = [&](stage::Node& n, const std::string& path) {
        // A hidden node ends its whole branch here, so the fields below it are left out as well,
        // even if they are marked visible themselves.
        if (!all && !n.visible()) return;
        if (auto* t = dynamic_cast<stage::TextField*>(&n); t && hasWords(t->text())) {
            stage::Rect ink = stage::textInk(*t);
            // The outline may spill a pixel past the box; the glyphs themselves stay inside.
            const double slack = t->format().outline > 0 ? 1 : 0;
            // The ink is compared with 0 and the box's own size, so it is measured from the box's
            // corner. In a box 200 wide, ink from -1 to 201 passes with an outline and is reported
            // without one.
            if (ink.x < -slack || ink.y < -slack || ink.x + ink.w > t->boxWidth() + slack ||
                ink.y + ink.h > t->boxHeight() + slack) {
                // The message carries the measured numbers, since the tests compare the result
                // with an empty list and gtest then prints what was found.
                std::ostringstream s;
                s << path << " \"" << t->text() << "\": ink " << ink.x << "," << ink.y << " " << ink.w << "x" << ink.h
                  << " in a box of " << t->boxWidth() << "x" << t->boxHeight();
                out.push_back(s.str());
            }
        }
        for (int i = 0; i < n.numChildren(); ++i) {
            stage::Node* c = n.childAt(i);
            walk(*c, path + "/" + c->name());
        }
    };
    walk(root, root.name());
    return out;
}

// Runs each TEST_P once for each entry of kLanguages, with a game started in that language.
struct WordsTest : GameTest, ::testing::WithParamInterface<std::string> {
    void SetUp() override {
        // Filled in before the base SetUp runs, so that the language is already in place when the
        // game is set up.
        settingsOverride = {{"language", GetParam()}};
        GameTest::SetUp();
    }
    // The cast's result is dereferenced at once, so the scene must hold a GrownUpGate under this
    // name.
    glimmer::GrownUpGate& gate() { return *dynamic_cast<glimmer::GrownUpGate*>(node("grownUpGate")); }
    /// Passes the gate as a grown-up who reads the question would.
    void passTheGate() {
        ticks(10);
        // A failed ASSERT leaves only this helper; the calling test goes on, which is why the
        // tests check for themselves what should follow.
        ASSERT_TRUE(gate().showing());
        for (char d : gate().code()) tap(node(std::string("grownUpGate/box/key_") + d));
    }
};

}  // namespace

TEST_P(WordsTest, TheGameSpeaksTheLanguageItWasAskedFor) {
    EXPECT_EQ(glimmer::language(), GetParam());
    ASSERT_NE(glimmer::services().words, nullptr) << "every language has its catalogue";
    toTitle();
    const std::string heading = dynamic_cast<stage::TextField*>(node("settingsScreen/heading"))->text();
    EXPECT_EQ(heading, glimmer::tr("Settings"));
    // English is the language the words are looked up by, so there the translated heading equals
    // its key and proves nothing.
    if (GetParam() != "en") {
        EXPECT_NE(heading, "Settings") << "the scenes' words are translated";
    }
    // The privacy page shown is the family's language's.
    EXPECT_NE(settings->get("privacy_url").find("/locale/" + GetParam() + "/privacy.html"), std::string::npos)
        << settings->get("privacy_url");
}

TEST_P(WordsTest, NoWordOfTheGateOrTheSettingsIsCutOff) {
    toTitle();
    tap(node("close_privacy"));
    outer().gotoAndStop("view");
    ticks(2);
    stage::Node* gear = outer().findDescendant("settings_button");
    ASSERT_NE(gear, nullptr);
    tap(gear);
    ticks(10);
    ASSERT_TRUE(gate().showing());
    // Every question the gate may ask, each laid out in its box.
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(cutOff(*node("grownUpGate")), std::vector<std::string>{}) << GetParam();
        // The products of 6 to 9 run from 36 to 81 and none starts with 1, so tapping only this
        // key answers wrongly and keeps the gate from being passed.
        tap(node("grownUpGate/box/key_1"));
        // When the wrong answers have closed the gate, the gear asks for it again, so the next
        // round has a question to measure.
        if (!gate().showing()) tap(gear);
    }
    // The bound keeps a gate that goes on resting from hanging the test.
    for (int i = 0; i < 600 && gate().resting(); ++i) ticks(1);  // the rest after wrong answers
    passTheGate();
    ticks(10);
    ASSERT_TRUE(node("settingsScreen")->visible());
    EXPECT_EQ(cutOff(*node("settingsScreen")), std::vector<std::string>{}) << GetParam();
    // The new game's question, behind its button.
    tap(node("settingsScreen/reset_btn"));
    ticks(10);
    EXPECT_EQ(cutOff(*node("settingsScreen")), std::vector<std::string>{}) << GetParam();
}

TEST_P(WordsTest, NoWordOfAnyScreenOrPanelIsCutOff) {
    // Every symbol of the scenes, as drawn, in this language: panels, buttons, banners.
    std::vector<std::string> problems;
    // The problems of all symbols are gathered first and compared once, so one run lists every cut
    // word of a language instead of stopping at the first.
    for (const auto& name : game->library().symbolNames()) {
        stage::NodePtr n = game->library().createPlain(name);
        if (!n) continue;
        // Hidden fields are measured too: these symbols are created on their own, outside a
        // running game that would show their panels.
        for (auto& p : cutOff(*n, true)) problems.push_back(name + ": " + p);
    }
    EXPECT_EQ(problems, std::vector<std::string>{}) << GetParam();
}

// The language code becomes the end of the test's name, as in ".../de", instead of a bare index.
// Such names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, WordsTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return info.param; });

TEST(Languages, AreChosenFromTheEnvironmentAsGettextDoes) {
    struct Case {
        std::map<std::string, std::string> env;
        std::vector<std::string> wanted;
    };
    // LC_ALL goes before LC_MESSAGES, and that before LANG. The encoding and the modifier are
    // dropped, and a locale with a country is followed by its bare language: "de_AT.UTF-8@euro"
    // gives de_AT, then de. The entries of LANGUAGE come ahead of those of the locale.
    const std::vector<Case> cases{
        {{}, {}},
        {{{"LANG", "C"}}, {}},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}, {}},  // the C locale ignores LANGUAGE
        {{{"LANG", "de_DE.UTF-8"}}, {"de_DE", "de"}},
        {{{"LANG", "de_AT.UTF-8@euro"}}, {"de_AT", "de"}},
        {{{"LANG", "en_GB.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, {"fr_FR", "fr"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}, {"LC_ALL", "es_ES.UTF-8"}}, {"es_ES", "es"}},
        {{{"LANG", "it_IT.UTF-8"}, {"LANGUAGE", "pt_BR:pt:de"}}, {"pt_BR", "pt", "de", "it_IT", "it"}},
        {{{"LANG", "POSIX"}}, {}},
    };
    for (const auto& c : cases) {
        // Stands in for getenv, with null for an unset variable. The returned pointer reaches into
        // c.env, which outlives the call.
        auto got = platform::wantedLanguages([&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(got, c.wanted);
    }
    const std::string locale = std::string(GLIMMER_GENERATED) + "/locale";
    // The first wanted language that has a catalogue wins: pt_BR has none of its own, so the plain
    // pt after it is taken.
    EXPECT_EQ(platform::chooseLanguage(locale, {"pt_BR", "pt"}), "pt");
    EXPECT_EQ(platform::chooseLanguage(locale, {"nl_NL", "nl", "fr"}), "fr");
    EXPECT_EQ(platform::chooseLanguage(locale, {"nl_NL", "nl"}), "en") << "English when none is there";
    EXPECT_EQ(platform::chooseLanguage(locale, {}), "en");
}

TEST(Languages, ACatalogueIsReadAsMsgfmtWroteItAndADamagedOneIsRefused) {
    const std::string locale = std::string(GLIMMER_GENERATED) + "/locale";
    auto de = platform::Catalog::load(platform::catalogPath(locale, "de"));
    ASSERT_TRUE(de.has_value());
    EXPECT_EQ(de->lookup("Settings"), "Einstellungen");
    EXPECT_EQ(de->lookup("no such words"), "no such words") << "words it lacks stay English";
    std::ifstream in(platform::catalogPath(locale, "de"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Nothing at all, less than the four-byte magic number, a cut inside the 28-byte header, and a
    // whole header whose strings are partly gone.
    for (std::size_t cut : {std::size_t(0), std::size_t(3), std::size_t(20), bytes.size() / 2})
        EXPECT_FALSE(platform::Catalog::parse(bytes.substr(0, cut)).has_value()) << "cut at " << cut;
    std::string wrong = bytes;
    // The first byte belongs to the magic number, so the file no longer counts as a catalogue
    // although the rest is whole.
    wrong[0] = 'x';
    EXPECT_FALSE(platform::Catalog::parse(wrong).has_value());
}

// Tests cutOff itself, so that an empty list in the tests above means fitting words and not a
// measure that finds nothing.
TEST(Languages, TheMeasureFindsWordsTooWideOrTooTallForTheirBox) {
    stage::TextFormat f;
    f.font = "Comic Neue";
    f.size = 40;
    f.bold = true;
    f.align = stage::Align::Center;
    struct Case {
        std::string text;
        double w, h;
        bool wrap, fits;
    };
    const std::vector<Case> cases{
        {"Einstellungen", 400, 56, false, true},
        {"Einstellungen", 200, 56, false, false},  // wider than its box
        {"Einstellungen", 400, 30, false, false},  // taller than its box
        {"Wir achten Ihre Privatsphäre", 300, 110, true, true},
        {"Wir achten Ihre Privatsphäre", 300, 56, true, false},  // wraps onto a line out of sight
    };
    for (const auto& c : cases) {
        stage::Node root;
        auto t = stage::make<stage::TextField>();
        t->setFormat(f);
        t->setBox(c.w, c.h);
        t->setWordWrap(c.wrap);
        t->setText(c.text);
        root.addChild(t);
        EXPECT_EQ(cutOff(root).empty(), c.fits) << c.text << " in " << c.w << "x" << c.h;
    }
}

namespace {
// The words for 6 to 9 sit at index number - 6, so 8 is found at index 2.
struct GateWords {
    std::array<const char*, 4> sixToNine;
    const char* times;
};
const std::map<std::string, GateWords> kGateWords{
    {"en", {{"six", "seven", "eight", "nine"}, "times"}},
    {"de", {{"sechs", "sieben", "acht", "neun"}, "mal"}},
    {"fr", {{"six", "sept", "huit", "neuf"}, "fois"}},
    {"es", {{"seis", "siete", "ocho", "nueve"}, "por"}},
    {"it", {{"sei", "sette", "otto", "nove"}, "per"}},
    {"pt", {{"seis", "sete", "oito", "nove"}, "vezes"}},
};
}  // namespace

TEST_P(WordsTest, EveryProductIsAskedInTheFamilysWordsFitsItsBoxAndPassesWithItsDigits) {
    toTitle();
    const GateWords& w = kGateWords.at(GetParam());
    for (int a = 6; a <= 9; ++a)
        for (int b = 6; b <= 9; ++b) {
            bool passed = false;
            // The callback writes to this round's own flag, so a pass in one round cannot count
            // for the next.
            glimmer::askGrownUp([&passed] { passed = true; });
            ticks(12);
            ASSERT_TRUE(gate().showing());
            // Replaces the question the gate chose, so that all sixteen pairs are covered. For 7
            // and 8 in German the text is "sieben mal acht", and the product 56 is typed as key_5,
            // then key_6.
            gate().setQuestion(a, b);
            const std::string expected = std::string(w.sixToNine[a - 6]) + " " + w.times + " " + w.sixToNine[b - 6];
            EXPECT_EQ(text("grownUpGate/box/question"), expected);
            EXPECT_EQ(cutOff(*node("grownUpGate")), std::vector<std::string>{}) << expected;
            for (char d : std::to_string(a * b)) tap(node(std::string("grownUpGate/box/key_") + d));
            ticks(2);
            EXPECT_TRUE(passed) << expected << " answered " << a * b;
        }
}
