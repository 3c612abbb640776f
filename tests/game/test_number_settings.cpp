// Every number setting of the game is held to a range: a value outside it, or none that is a
// number, is logged once and the built-in value used.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/http.h"
#include "platform/settings.h"
#include "root/game.h"
#include "stage/log.h"

namespace {

// Each text in kHostile is put into a number setting through a "--set" argument and the setting is
// then read back, once by name and once through HttpLimits::fromSettings. The result has to be the
// built-in value. Log lines reach this vector through keep, which a test installs as the log sink
// before it reads and takes out again at its end. Since the vector outlives a single round, a test
// that counts lines clears it first.
std::vector<std::string> logged;
void keep(stage::LogLevel, std::string_view m) { logged.emplace_back(m); }

// Each is outside the range of every number setting the game has (or no number at all).
const char* const kHostile[] = {
    "1e300", "18446744073709551616", "1e-9", "2147483648", "-2147483649", "-1", "nan", "inf", "1e999", "text", "",
};

platform::Settings gameSettings() {
    platform::Settings s;
    glimmer::addDefaultSettings(s, GLIMMER_ASSETS);
    return s;
}

}  // namespace

TEST(NumberSettings, EveryNumberSettingOfTheGameHasARange) {
    const std::vector<std::string> expected{"http_connect_seconds", "http_request_seconds", "http_text_bytes",
                                            "http_picture_bytes",   "http_picture_side",    "http_redirects",
                                            "house_ad_wait_seconds", "raster_budget_mb",
                                            "raster_spare_mb"};
    // Both lists are sorted before they are compared, so order does not matter, but a missing,
    // extra or repeated name fails. A new number setting therefore has to be entered here too.
    auto names = gameSettings().numberNames();
    std::sort(names.begin(), names.end());
    auto want = expected;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(names, want);
}

TEST(NumberSettings, AValueOutsideItsRangeIsLoggedOnceAndTheBuiltInValueUsed) {
    stage::setLogSink(keep);
    const platform::Settings plain = gameSettings();
    for (const std::string& name : plain.numberNames()) {
        // NaN is the fallback here so that a setting with no built-in value fails the next check
        // instead of passing with a made-up number.
        const double built = plain.getNumber(name, std::nan(""));
        ASSERT_TRUE(std::isfinite(built)) << name;
        for (const char* value : kHostile) {
            SCOPED_TRACE(name + "=" + value);
            platform::Settings s = gameSettings();
            std::vector<std::string> args{"--set", name + "=" + value};
            s.parseArgs(args);
            // Cleared after the parsing, so the one line counted below has to come from the two
            // reads.
            logged.clear();
            // The caller's fallback of 12345 must lose to the built-in value. The second read must
            // give the same answer without logging again.
            EXPECT_EQ(s.getNumber(name, 12345), built);
            EXPECT_EQ(s.getNumber(name, 12345), built);
            std::size_t lines = 0;
            // Adds 1 for a line that names the setting and 0 for others, so unrelated log lines do
            // not disturb the count.
            for (const auto& l : logged) lines += l.find(name) != std::string::npos;
            EXPECT_EQ(lines, 1u) << "logged once";
        }
    }
    stage::setLogSink(nullptr);
}

TEST(NumberSettings, TheDownloadLimitsKeepTheirBuiltInValuesAgainstHostileSettings) {
    stage::setLogSink(keep);
    const platform::HttpLimits built;
    for (const char* name : {"http_connect_seconds", "http_request_seconds", "http_text_bytes", "http_picture_bytes",
                             "http_picture_side", "http_redirects"})
        for (const char* value : kHostile) {
            SCOPED_TRACE(std::string(name) + "=" + value);
            platform::Settings s = gameSettings();
            std::vector<std::string> args{"--set", std::string(name) + "=" + value};
            s.parseArgs(args);
            auto l = platform::HttpLimits::fromSettings(s);
            // Only one setting is hostile in a round, yet all six limits are compared, so a bad
            // value that spilled into a neighbour would show.
            EXPECT_EQ(l.connectSeconds, built.connectSeconds);
            EXPECT_EQ(l.requestSeconds, built.requestSeconds);
            EXPECT_EQ(l.textBytes, built.textBytes);
            EXPECT_EQ(l.pictureBytes, built.pictureBytes);
            EXPECT_EQ(l.pictureSide, built.pictureSide);
            EXPECT_EQ(l.redirects, built.redirects);
        }
    // Within their ranges they are taken.
    platform::Settings s = gameSettings();
    // Zero redirects is a value of its own and is taken, while -1 above is refused; 4194304 is 4 ×
    // 1048576, the 4u << 20 expected below.
    std::vector<std::string> args{"--set", "http_request_seconds=0.5", "--set", "http_picture_side=16",
                                  "--set", "http_text_bytes=4194304", "--set", "http_redirects=0"};
    s.parseArgs(args);
    auto l = platform::HttpLimits::fromSettings(s);
    EXPECT_EQ(l.requestSeconds, 0.5);
    EXPECT_EQ(l.pictureSide, 16);
    EXPECT_EQ(l.textBytes, 4u << 20);
    EXPECT_EQ(l.redirects, 0);
    stage::setLogSink(nullptr);
}
