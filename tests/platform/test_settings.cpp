/*
 * Checks which value a Settings object returns when defaults, environment entries and --set
 * arguments name the same setting, and how stored text is read as a number. The tests fill fresh
 * objects through the public calls and read them back, mostly from tables of cases. Precedence
 * follows the source of a value, not the order of loading. Numbers have two fallbacks, the
 * caller's and a declared default with a range, and the range test gives them different values to
 * tell them apart.
 */
#include "platform/settings.h"
#include "stage/log.h"

#include <gtest/gtest.h>

#include <optional>

using platform::Settings;

namespace {

TEST(Settings, CommandLineBeatsEnvironmentBeatsDefault) {
    struct Case {
        const char* what;
        // An empty optional means the source says nothing, which differs from a source giving an
        // empty string.
        std::optional<std::string> def, env, arg;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"default only", "d", {}, {}, "d"},
        {"environment over default", "d", "e", {}, "e"},
        {"command line over both", "d", "e", "a", "a"},
        {"command line over default", "d", {}, "a", "a"},
        {"environment without default", {}, "e", {}, "e"},
        {"command line without default", {}, {}, "a", "a"},
        {"empty value still wins", "d", "", {}, ""},
        {"nothing at all", {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Settings s;
        if (c.def) s.setDefault("privacy.url", *c.def);
        std::vector<std::string> args = {"glimmerpet"};
        if (c.arg) args.insert(args.end(), {"--set", "privacy.url=" + *c.arg});
        // Arguments are parsed before the environment is loaded and must still win; if the last
        // load simply overwrote, the row with all three sources would give "e", not "a".
        s.parseArgs(args);
        const std::string envEntry = "GLIMMER_PRIVACY_URL=" + c.env.value_or("");
        // Without an environment value the first nullptr already ends the list. envEntry is a
        // named variable because envp keeps a bare pointer into it.
        const char* envp[] = {"HOME=/x", "GLIMMER_OTHER=zz", c.env ? envEntry.c_str() : nullptr, nullptr};
        s.loadEnv(envp);
        EXPECT_EQ(s.has("privacy.url"), c.expected.has_value());
        EXPECT_EQ(s.find("privacy.url"), c.expected);
        // get() gives "" for both unset and empty, so has() and find() carry that difference.
        EXPECT_EQ(s.get("privacy.url"), c.expected.value_or(""));
    }
}

TEST(Settings, ParseArgsTakesOnlySetOptions) {
    Settings s;
    s.setDefault("ad.app", "x");
    std::vector<std::string> args = {"glimmerpet", "--automation", "--set", "ad.app=ca-1=2", "--set=feed.url=http://a/b",
                                     "--set", "broken", "--set=", "file.txt", "--", "--set", "after=1"};
    s.parseArgs(args);
    // The list is edited in place. "--set broken" loses both words though it stores nothing, and
    // from "--" onwards words stay as they are.
    EXPECT_EQ(args, (std::vector<std::string>{"glimmerpet", "--automation", "file.txt", "--", "--set", "after=1"}));
    EXPECT_EQ(s.get("ad.app"), "ca-1=2");  // only the first '=' separates
    EXPECT_EQ(s.get("feed.url"), "http://a/b");
    EXPECT_FALSE(s.has("broken"));
    EXPECT_FALSE(s.has("after"));

    std::vector<std::string> dangling = {"--set"};
    s.parseArgs(dangling);
    EXPECT_TRUE(dangling.empty());
}

TEST(Settings, EnvironmentNames) {
    // Letters go to upper case, and '.', '-' and ' ' become '_', so "a.b" and "a-b" would share
    // one variable.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"adUnitId", "GLIMMER_ADUNITID"},
        {"privacy.url", "GLIMMER_PRIVACY_URL"},
        {"more-games feed", "GLIMMER_MORE_GAMES_FEED"},
        {"x9", "GLIMMER_X9"},
    };
    for (const auto& [name, env] : cases) EXPECT_EQ(Settings::envName(name), env) << name;
}

TEST(Settings, NumbersFallBackWhenNotANumber) {
    // Blanks around a number are fine, but trailing text as in "3x" rejects the whole value, as do
    // infinities and NaN.
    const std::vector<std::pair<const char*, double>> cases = {
        {"12.5", 12.5}, {" 3 ", 3}, {"-1e3", -1000}, {"0", 0},
        {"abc", -7}, {"", -7}, {"3x", -7}, {"inf", -7}, {"nan", -7},
    };
    for (const auto& [text, expected] : cases) {
        Settings s;
        s.setDefault("n", text);
        EXPECT_EQ(s.getNumber("n", -7), expected) << '"' << text << '"';
    }
    EXPECT_EQ(Settings().getNumber("missing", 4.5), 4.5);
}

TEST(Settings, ANumberSettingOutsideItsRangeIsLoggedOnceAndItsDefaultUsed) {
    // Static, so that the sink lambda can reach it without a capture.
    static std::vector<std::string> logged;
    logged.clear();
    stage::setLogSink([](stage::LogLevel, std::string_view m) { logged.emplace_back(m); });
    struct Case {
        const char* text;
        bool whole;
        double expected;
    } cases[] = {
        {"7", false, 7},
        {"2.5", false, 2.5},
        {"2.5", true, 5},
        {"1", true, 1},
        {"100", true, 100},
        {"100.0001", false, 5},
        {"0.999", false, 5},
        {"1e300", false, 5},
        {"18446744073709551616", true, 5},  // 2^64
        {"2147483648", true, 5},            // one past the largest int
        {"-2147483649", true, 5},
        {"1e-9", false, 5},
        {"-1", false, 5},
        {"nan", false, 5},
        {"inf", false, 5},
        {"1e400", false, 5},
        {"lots", false, 5},
        {"", false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.whole ? " (whole)" : ""));
        Settings s;
        // Both ends of 1 to 100 are allowed; with whole set, 2.5 is refused though it lies in
        // range.
        s.setNumberDefault("n", 5, 1, 100, c.whole);
        std::vector<std::string> args{"--set", std::string("n=") + c.text};
        s.parseArgs(args);
        logged.clear();
        EXPECT_EQ(s.getNumber("n", -7), c.expected) << "the declared default, not the caller's";
        EXPECT_EQ(s.getNumber("n", -7), c.expected);
        // An expected 5 marks a refused text, and two reads of it must log one line between them.
        EXPECT_EQ(logged.size(), c.expected == 5 && std::string(c.text) != "5" ? 1u : 0u) << "once";
    }
    stage::setLogSink(nullptr);
    Settings s;
    s.setNumberDefault("a", 3, 0, 10);
    s.setDefault("b", "text");
    s.setNumberDefault("c", 0.25, 0, 1);
    // Only settings declared as numbers are listed, so "b" is left out.
    EXPECT_EQ(s.numberNames(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(s.get("c"), "0.25");
    EXPECT_EQ(s.getNumber("c", 9), 0.25);
}

}  // namespace
