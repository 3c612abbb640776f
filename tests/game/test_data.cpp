/*
 * Checks how progress is stored: new-game defaults, saving and loading, damaged or locked stores,
 * and the ranges that values are held to. The usual round is to set fields of the static Data,
 * call saveData(), drop the game with game.reset() so that the store is closed, change the file or
 * its surroundings, then boot() and compare. Closing the game first matters, because the tests
 * open the same SQLite file themselves or fork a child. Several tests also capture the log and
 * expect exactly one line from the save store per start.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <limits>
#include <random>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/hud.h"
#include "game_fixture.h"
#include "platform/store.h"
#include "stage/log.h"

using glimmer::Data;
using glimmer::Session;
using nlohmann::json;

TEST(Level, Boundaries) {
    // Pairs on both sides of a threshold: 4 XP is still level 1 and 5 is level 2, 449 is level 8
    // and 450 level 9. Negative XP counts as level 1, and level 10 is the top however much is
    // added.
    struct { int xp, level; } cases[] = {{-5, 1}, {0, 1}, {4, 1}, {5, 2}, {12, 2}, {13, 3}, {449, 8},
                                         {450, 9}, {9998, 9}, {9999, 10}, {100000, 10}};
    for (auto c : cases) EXPECT_EQ(Data::getLevel(c.xp), c.level) << c.xp;
}

TEST_F(GameTest, FirstStartHasTheNewGameValues) {
    EXPECT_EQ(Data::TOTAL_MONEY, 6000);
    EXPECT_EQ(Data::DIAMONDS, 20);
    EXPECT_EQ(Data::LOTTERY_TICKETS, 1);
    EXPECT_EQ(Data::getLevel(Data::PLAYER_XP), 1);
    EXPECT_EQ((std::array{Data::STABLE_HEALTH, Data::CLEAN_HEALTH, Data::HORSESHOE_HEALTH, Data::DOCTOR_HEALTH,
                          Data::FACIAL_HEALTH}),
              (std::array{40, 40, 60, 60, 60}));
    EXPECT_EQ(Data::FEED_HEALTH[1], 1);
    EXPECT_EQ(Data::FEED_HEALTH[2], 1);
    EXPECT_EQ(Data::STABLE_CLEAN, 0);
    EXPECT_EQ(Data::BUYED_ARRAY[1][10], std::vector<int>{1});
}

TEST_F(GameTest, SaveThenRestartRestoresEveryPersistentFieldAndNoRunTimeOne) {
    Data::TOTAL_MONEY = 1234;
    Data::PLAYER_XP = 77;
    Data::DECO_ARRAY[1][4] = 3;
    Data::BUYED_ARRAY[1][4] = {1, 3, 5};
    Data::BANDAID_ARRAY[8] = 1;
    Data::count_1 = 2.5;
    Data::FEED_HEALTH = {0, 3, 0};
    Data::DIAMONDS = 42;
    Data::DAILY_TIME = 1766448000000.0;
    Data::FIRST_TIME = false;
    Data::CLEAN_HEALTH = 80;
    // The three session fields get values a new start does not have, so the checks after boot()
    // can tell a reset from a leftover.
    Session::firstTime = false;
    Session::skipStep = true;
    Session::LSX = -900;
    Data::saveData();
    // Taken before boot(), which loads into the same static fields.
    auto before = Data::persistent();
    boot();
    EXPECT_EQ(Data::persistent(), before);
    EXPECT_TRUE(Session::firstTime);
    EXPECT_FALSE(Session::skipStep);
    EXPECT_EQ(Session::LSX, Data::kNoPosition);
}

TEST_F(GameTest, LoadingKeepsDefaultsForMissingWrongAndZeroCleanValues) {
    game.reset();  // no program holds the store while we write it
    {
        auto s = platform::Store::open(dir, "glimmerpet", platform::Store::Mode::Sync);
        // One value for each way of loading: a fraction, a zero, a wrong type and a plain boolean.
        // HORSESHOE_HEALTH is left out on purpose to stand for a missing key. The block closes
        // this store before the game opens it.
        s->setMany({{"TOTAL_MONEY", 99.9}, {"CLEAN_HEALTH", 0}, {"DIAMONDS", "lots"}, {"STABLE_HEALTH", 55.7},
                    {"FIRST_TIME", false}});
    }
    boot();
    EXPECT_EQ(Data::TOTAL_MONEY, 99) << "integer fields drop the fraction";
    EXPECT_EQ(Data::STABLE_HEALTH, 55);
    EXPECT_EQ(Data::CLEAN_HEALTH, 40) << "a stored 0 leaves the default";
    EXPECT_EQ(Data::DIAMONDS, 20) << "a wrong type keeps the default";
    EXPECT_EQ(Data::HORSESHOE_HEALTH, 60) << "a missing later key keeps the default";
    EXPECT_FALSE(Data::FIRST_TIME);
}

TEST_F(GameTest, ACorruptSaveIsKeptAsideAndTheGameStartsNew) {
    Data::TOTAL_MONEY = 10;
    Data::saveData();
    game.reset();
    fs::path file = dir / "glimmerpet.sqlite";
    // The write-ahead log and its index belong to the old database and go with it, so no saved
    // pages are left beside the crumbs. Removing a file that is not there is no error.
    fs::remove(dir / "glimmerpet.sqlite-wal");
    fs::remove(dir / "glimmerpet.sqlite-shm");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "this is not a database at all, just crumbs";
    }
    boot();
    EXPECT_EQ(Data::TOTAL_MONEY, 6000);
    bool aside = false;
    // The name continues after this prefix, so the test looks for any file that starts with it.
    for (auto& e : fs::directory_iterator(dir))
        aside |= e.path().filename().string().rfind("glimmerpet.sqlite.broken-", 0) == 0;
    EXPECT_TRUE(aside);
}

namespace {

// Filled by captureStoreLog and shared by the tests below, which clear it before the start they
// want to watch.
std::vector<std::string> gStoreLog;
void captureStoreLog(stage::LogLevel lvl, std::string_view msg) {
    // Only what the save store says: the settings and privacy stores have their own lines.
    if (lvl >= stage::LogLevel::Info && (msg.rfind("save:", 0) == 0 || msg.rfind("store glimmerpet ", 0) == 0 ||
                                         msg.rfind("store glimmerpet:", 0) == 0))
        gStoreLog.emplace_back(msg);
}

// Runs one statement through a connection of its own, waiting up to 5 s if the file is locked. The
// tests call it with the game closed.
void sql(const fs::path& file, const std::string& statement) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "") << statement;
    sqlite3_free(err);
    sqlite3_close(db);
}

void writeFile(const fs::path& file, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed when this statement ends.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A disk that takes no more bytes: every file stays at the size it has.
struct FullDisk {
    FullDisk() {
        // By default this signal kills the process when a write passes the size limit. Ignored,
        // the write fails with an error instead, as it would on a full disk.
        oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        // Lowers the soft limit and keeps the hard one, so that the destructor may raise it again.
        // The limit holds for the whole process, so the object should live no longer than the code
        // under test.
        rlimit none{0, old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
    }
    rlimit old{};
    void (*oldSignal)(int) = nullptr;
};

}  // namespace

// A child's progress is worth more than a tidy file: every damage SQLite can read around
// costs only the damaged value, and the game always starts.
TEST_F(GameTest, DamagedStoresKeepEveryReadableField) {
    const fs::path file = dir / "glimmerpet.sqlite";
    auto value = [file](const std::string& key, const std::string& sqlValue) {
        // Captures copies, because key and sqlValue are gone by the time the damage is done.
        return [=] { sql(file, "UPDATE kv SET value = " + sqlValue + " WHERE key = '" + key + "'"); };
    };
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 rng(5);
    std::string noise(8192, '\0');
    for (char& c : noise) c = char(rng());
    // 200,000 brackets of well-formed JSON: what is tested here is the nesting depth, not the
    // syntax.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');

    struct Case {
        const char* name;
        std::function<void()> damage;
        std::string field;  // the field that loses its value ("" none, "*" all: a new game)
        bool saving = true;
    };
    const std::vector<Case> cases = {
        {"NaN", value("TOTAL_MONEY", "'NaN'"), "TOTAL_MONEY"},
        {"Infinity", value("DIAMONDS", "'Infinity'"), "DIAMONDS"},
        {"1e400", value("PLAYER_XP", "'1e400'"), "PLAYER_XP"},
        {"empty text", value("DECO_ARRAY", "''"), "DECO_ARRAY"},
        {"6000abc", value("TOTAL_MONEY", "'6000abc'"), "TOTAL_MONEY"},
        {"0x10", value("DAY_NUMBER", "'0x10'"), "DAY_NUMBER"},
        {"a blob", value("BUYED_ARRAY", "x'5b315d'"), "BUYED_ARRAY"},
        {"nested 100,000 deep", value("DECO_ARRAY", "'" + deep + "'"), "DECO_ARRAY"},
        {"a word", value("DIAMONDS", "'\"lots\"'"), "DIAMONDS"},
        {"null", value("PLAYER_XP", "'null'"), "PLAYER_XP"},
        {"a list for a number", value("TOTAL_MONEY", "'[1,2,3]'"), "TOTAL_MONEY"},
        {"a key that is not text", [file] { sql(file, "INSERT INTO kv VALUES (x'00ff', '1')"); }, ""},
        {"written by a newer version", [file] { sql(file, "PRAGMA user_version = 2"); }, "", false},
        {"truncated", [file] { fs::resize_file(file, 100); }, "*"},
        {"random bytes", [&] { writeFile(file, noise); }, "*"},
        {"another program's database",
         [&] {
             fs::remove(file);
             sql(file, "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT)");
         },
         "*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the folder, so files set aside by the previous case cannot influence this one.
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        boot();
        Data::TOTAL_MONEY = 1234;
        Data::DIAMONDS = 55;
        Data::PLAYER_XP = 77;
        Data::DAY_NUMBER = 9;
        Data::DECO_ARRAY[2][3] = 4;
        Data::BUYED_ARRAY[2][3] = {1, 4};
        Data::saveData();
        const auto saved = Data::persistent();
        game.reset();
        c.damage();

        gStoreLog.clear();
        stage::setLogSink(captureStoreLog);
        boot();
        stage::setLogSink(nullptr);
        EXPECT_EQ(gStoreLog.size(), 1u) << ::testing::PrintToString(gStoreLog);

        // Gives the default values to compare with, but overwrites what was just loaded; hence the
        // second start below.
        Data::reset();
        const auto defaults = Data::persistent();
        game.reset();
        stage::setLogSink(captureStoreLog);
        boot();  // the same load again, to compare field by field
        stage::setLogSink(nullptr);
        const auto loaded = Data::persistent();
        // The three lists come from the same function in the same order, so one index names the
        // same field in each.
        for (std::size_t i = 0; i < loaded.size(); ++i) {
            const auto& [name, v] = loaded[i];
            // Start-up makes the stable one step dirtier; that is play, not loading.
            if (name == "STABLE_CLEAN") continue;
            const bool lost = c.field == "*" || c.field == name;
            // In the NaN case TOTAL_MONEY must be back at its default, while DIAMONDS must still
            // be the saved 55.
            EXPECT_EQ(v, lost ? defaults[i].second : saved[i].second) << name;
        }

        // Saving on goes on where it could, and never writes over what it could not.
        Data::TOTAL_MONEY = 4321;
        Data::saveData();
        game.reset();
        boot();
        // A store written by a newer version is read but not written, so there the old 1234 must
        // survive the save of 4321.
        EXPECT_EQ(Data::TOTAL_MONEY, c.saving ? 4321 : 1234);
    }
}

// A run that saved and died before closing the store leaves its log behind; the next start
// takes the saves from it.
TEST_F(GameTest, AStoreLeftOpenByARunThatDiedKeepsItsSaves) {
    Data::TOTAL_MONEY = 1234;
    Data::DIAMONDS = 55;
    const auto record = Data::persistent();
    // Closed before the fork, because an SQLite connection must not be carried over into a child
    // process.
    game.reset();
    const pid_t pid = fork();
    if (pid == 0) {
        auto s = platform::Store::open(dir, "glimmerpet", platform::Store::Mode::Sync);
        s->setMany(record);
        // _exit runs no destructors, so the store is never closed and its log stays on disk, as
        // after a crash. The flush before it makes sure the record was written.
        _exit(s->flush() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Without a filled log the test would prove nothing, so this is checked before the game
    // starts.
    ASSERT_GT(fs::file_size(dir / "glimmerpet.sqlite-wal"), 0u);
    gStoreLog.clear();
    stage::setLogSink(captureStoreLog);
    boot();
    stage::setLogSink(nullptr);
    EXPECT_EQ(Data::TOTAL_MONEY, 1234);
    EXPECT_EQ(Data::DIAMONDS, 55);
    EXPECT_EQ(gStoreLog.size(), 1u) << ::testing::PrintToString(gStoreLog);
}

// The game in a folder it may not write to (as root, which writes anywhere, from a child that
// gives up its privileges): the progress is loaded and shown, saving is off. The checkout may sit
// where only its owner may enter (a clone in root's home), so the child reads a copy of the
// game's content from a folder anyone may enter.
TEST_F(GameTest, AReadOnlyFolderLoadsTheProgressWithSavingOff) {
    Data::TOTAL_MONEY = 1234;
    Data::DIAMONDS = 55;
    Data::saveData();
    game.reset();
    // An array and not a string constant, because mkdtemp writes the real name over the X
    // characters.
    char tpl[] = "/tmp/glimmer-content-XXXXXX";
    const fs::path content = mkdtemp(tpl);
    fs::copy(assetsDir, content / "assets", fs::copy_options::recursive);
    fs::copy(soundsDir, content / "sounds", fs::copy_options::recursive);
    for (const auto& e : fs::recursive_directory_iterator(content))
        if (e.is_directory()) fs::permissions(e.path(), fs::perms::all & ~fs::perms::group_write & ~fs::perms::others_write);
    // mkdtemp makes a folder that its owner alone may enter, and the loop above visits what is
    // inside but not the folder itself.
    fs::permissions(content, fs::perms::all & ~fs::perms::group_write & ~fs::perms::others_write);
    assetsDir = (content / "assets").string();
    soundsDir = (content / "sounds").string();
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const pid_t pid = fork();
    if (pid == 0) {
        // The group goes first: once the user id is given up, the process may no longer change its
        // group.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        gStoreLog.clear();
        stage::setLogSink(captureStoreLog);
        boot();
        // A failed expectation in the child would not reach the parent's test result, so the child
        // reports through its exit code.
        if (Data::TOTAL_MONEY != 1234 || Data::DIAMONDS != 55) _exit(11);
        Data::TOTAL_MONEY = 1;
        Data::saveData();
        Data::saveData();
        game.reset();
        _exit(gStoreLog.size() == 1 ? 0 : 12);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Put back before any assertion can end the test, so the folder can be written and cleared
    // again. The two content paths are restored as well, since the copy they point to has just
    // been deleted.
    fs::permissions(dir, fs::perms::owner_all);
    fs::remove_all(content);
    assetsDir = GLIMMER_ASSETS;
    soundsDir = std::string(GLIMMER_GENERATED) + "/sounds";
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: cannot give up root, 11: progress not loaded, 12: not one log line";
    boot();
    EXPECT_EQ(Data::TOTAL_MONEY, 1234) << "nothing was written over the progress";
}

TEST_F(GameTest, AFullDiskLoadsTheProgressWithSavingOff) {
    Data::TOTAL_MONEY = 1234;
    Data::DIAMONDS = 55;
    Data::saveData();
    game.reset();
    gStoreLog.clear();
    {
        // Lasts to the end of this block, so the start after it runs with the old limit and can
        // open the store normally.
        FullDisk disk;
        stage::setLogSink(captureStoreLog);
        boot();
        EXPECT_EQ(Data::TOTAL_MONEY, 1234);
        EXPECT_EQ(Data::DIAMONDS, 55);
        Data::TOTAL_MONEY = 1;
        // Saved twice on purpose: with saving off, repeated saves must not add log lines.
        Data::saveData();
        Data::saveData();
        game.reset();
        stage::setLogSink(nullptr);
    }
    EXPECT_EQ(gStoreLog.size(), 1u) << ::testing::PrintToString(gStoreLog);
    boot();
    EXPECT_EQ(Data::TOTAL_MONEY, 1234) << "nothing was written over the progress";
}

// Counts and bars are held to their ranges however they got out of them, and stay there.
TEST_F(GameTest, OutOfRangeCountsAreClampedWhenLoadedShownAndSaved) {
    game.reset();
    {
        auto s = platform::Store::open(dir, "glimmerpet", platform::Store::Mode::Sync);
        // Values below and above their ranges, several of them too large for an int, so they have
        // to be limited before they are converted. In FEED_HEALTH 9 becomes 3 and -9 becomes 0.
        s->setMany({{"TOTAL_MONEY", -5}, {"DIAMONDS", 1e30}, {"STABLE_HEALTH", 2147483647}, {"PLAYER_XP", -1},
                    {"FEED_HEALTH", json::array({0, 9, -9})}, {"LOTTERY_TICKETS", 3e9}, {"DAY_NUMBER", 0}});
    }
    boot();
    toTitle();
    EXPECT_EQ(Data::TOTAL_MONEY, 0);
    EXPECT_EQ(Data::DIAMONDS, Data::kMaxCount);
    EXPECT_EQ(Data::STABLE_HEALTH, 100);
    EXPECT_EQ(Data::PLAYER_XP, 0);
    EXPECT_EQ(Data::FEED_HEALTH, (std::array<int, 3>{0, 3, 0}));
    EXPECT_EQ(Data::LOTTERY_TICKETS, Data::kMaxCount);
    // Days count from 1, so a stored 0 is raised to 1 where the other counts stop at 0.
    EXPECT_EQ(Data::DAY_NUMBER, 1);

    // Whatever a screen leaves in a field, the display shows it in range.
    outer().gotoAndStop("view");
    // Puts the fields out of range again while the game runs, past the limits applied on loading.
    Data::TOTAL_MONEY = -7;
    Data::STABLE_HEALTH = std::numeric_limits<int>::max();
    Data::DIAMONDS = -1e300;
    glimmer::initInterface();
    EXPECT_EQ(text("coins_mc/money_text"), "0");
    EXPECT_EQ(text("diamonds_mc/diamonds_text"), "0");
    // Frames start at 1 and bars at 0, so the frame is the value plus one: 100 shows frame 101,
    // and -3 is held to 0 and shows frame 1.
    EXPECT_EQ(frame("stable_mc"), 101);
    EXPECT_EQ(glimmer::barFrame(Data::STABLE_HEALTH), 101);
    EXPECT_EQ(glimmer::barFrame(-3), 1);

    // Rewards saturate at the top instead of wrapping.
    EXPECT_EQ(Data::addCount(Data::kMaxCount - 3, 10), Data::kMaxCount);
    EXPECT_EQ(Data::addCount(5, -10), 0);
    EXPECT_EQ(Data::addCount(1e30, 1.0), double(Data::kMaxCount));

    // The fields were left out of range above, so the values read back show what reaches the file:
    // -7 is stored as 0, the largest int as 100.
    Data::saveData();
    game.reset();
    auto s = platform::Store::open(dir, "glimmerpet", platform::Store::Mode::Sync);
    EXPECT_EQ(s->get("TOTAL_MONEY"), json(0));
    EXPECT_EQ(s->get("STABLE_HEALTH"), json(100));
    EXPECT_EQ(s->get("DIAMONDS"), json(0.0));
}
