/*
 * Exercises Store, a key/value store of JSON values kept in an SQLite file, against real files in
 * a temporary folder. The fixture gives a test its own folder and routes log lines into gWarnings,
 * so tests can count warnings as well as read values. Damage is made from outside, by raw SQL,
 * byte edits, resource limits or forked children that die, and the store is then opened again to
 * see what survived. Two rules recur: a record is saved whole or not at all, and an old file is
 * kept under another name, not overwritten.
 */
#include "platform/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "stage/log.h"

namespace fs = std::filesystem;
using nlohmann::json;
using platform::Store;

namespace {

// Shared by the log sinks and the tests. It is a global because the sinks capture nothing; SetUp
// clears it, and tests that loop over cases clear it again.
std::vector<std::string> gWarnings;

void captureWarnings(stage::LogLevel lvl, std::string_view msg) {
    // Relies on the log levels being ordered by severity; Info lines are dropped here, while
    // openAndReport installs a sink that keeps them.
    if (lvl >= stage::LogLevel::Warn) gWarnings.emplace_back(msg);
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "glimmer-store-XXXXXX").string();
        // mkdtemp replaces the X characters in tmpl itself, so dir can only be taken from it
        // afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / "glimmerpet.sqlite";
        gWarnings.clear();
        stage::setLogSink(captureWarnings);
    }
    void TearDown() override {
        stage::setLogSink(nullptr);
        std::error_code ec;
        // The error_code form does not throw, so a failed clean-up cannot end the test run.
        fs::remove_all(dir, ec);
    }

    // Lists the main files that were moved aside as unreadable. Their -wal and -shm companions are
    // skipped so that one moved store counts once, and files set aside under "reset" do not match.
    // Sorting is needed because directory order is unspecified.
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string n = e.path().filename().string();
            if (n.find(".broken-") != std::string::npos && n.find("-wal") == std::string::npos &&
                n.find("-shm") == std::string::npos) {
                out.push_back(e.path());
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir;
    fs::path file;
};

// "glimmerpet.sqlite.broken-YYYYmmdd-HHMMSS"
bool isStampedAsideName(const std::string& n) {
    const std::string prefix = "glimmerpet.sqlite.broken-";
    // The stamp is 15 characters: eight digits, a hyphen at index 8, six digits, as in
    // 20240611-101530. With the 25-character prefix the name must be exactly 40 long, so one with
    // something appended fails.
    if (n.size() != prefix.size() + 15 || n.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = 0; i < 15; ++i) {
        const char c = n[prefix.size() + i];
        // The cast matters because isdigit is undefined for negative char values.
        if (i == 8 ? c != '-' : !std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// A file that is missing or cannot be opened reads as an empty string.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on the file with a connection of its own; returns the first column of the first row.
std::string rawQuery(const fs::path& p, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    // The file is created if absent, which lets a test build a foreign database from nothing.
    // Errors are not reported: a failed statement and a query without rows both return "".
    if (sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
        // The store under test may hold a lock at this moment, above all in Async mode, so the
        // query waits up to five seconds for it.
        sqlite3_busy_timeout(db, 5000);
        sqlite3_exec(
            db, sql.c_str(),
            [](void* o, int n, char** vals, char**) {
                auto* s = static_cast<std::string*>(o);
                // The first non-empty value is kept; a NULL leaves the string empty, so a later
                // row could still fill it.
                if (s->empty() && n > 0 && vals[0]) *s = vals[0];
                return 0;
            },
            &out, nullptr);
    }
    // SQLite usually hands out a handle even when opening fails, so it is closed on both paths.
    sqlite3_close(db);
    return out;
}

// A whole saved game shaped like the real one: scalars, 3x14 rows and 3x14 lists.
std::vector<std::pair<std::string, json>> gameRecord(int version) {
    // The version number is written into all 21 keys (16 scalars and 5 lists), so a mixture of two
    // saves shows up as keys that disagree.
    const std::vector<std::string> scalars = {
        "TOTAL_MONEY", "PLAYER_XP", "STABLE_HEALTH", "CLEAN_HEALTH", "STABLE_CLEAN",
        "HORSESHOE_HEALTH", "count_1", "count_2", "DOCTOR_HEALTH", "FACIAL_HEALTH",
        "HIGHSCORE", "BEST_DISTANCE", "DIAMONDS", "DAILY_TIME", "DAY_NUMBER",
        "LOTTERY_TICKETS"};
    std::vector<std::pair<std::string, json>> rec;
    for (const auto& k : scalars) rec.emplace_back(k, version);
    json deco = json::array(), bought = json::array();
    for (int r = 0; r < 3; ++r) {
        json dRow = json::array(), bRow = json::array();
        for (int c = 0; c < 14; ++c) {
            dRow.push_back(version);
            bRow.push_back(json::array({1, version}));
        }
        deco.push_back(dRow);
        bought.push_back(bRow);
    }
    rec.emplace_back("DECO_ARRAY", deco);
    rec.emplace_back("BUYED_ARRAY", bought);
    rec.emplace_back("BANDAID_ARRAY", json::array({0, 1, 0, 0, 0, 0, 0, 0, version}));
    rec.emplace_back("FEED_HEALTH", json::array({0, 1, version}));
    // The flag follows the parity of the version: version 7 gives [false, 7], version 8 gives
    // [true, 8].
    rec.emplace_back("FIRST_TIME", json::array({version % 2 == 0, version}));
    return rec;
}

// The version every key of a loaded record carries, -1 if they disagree, 0 if empty.
int recordVersion(const Store& s) {
    const auto keys = s.keys();
    if (keys.empty()) return 0;
    // The key count is checked first, so a record with keys missing or added is -1 before a value
    // is looked at.
    if (keys.size() != gameRecord(0).size()) return -1;
    const json bought = s.get("BUYED_ARRAY").value_or(json());
    // The version is read from the last cell of the last row, then the whole record is rebuilt
    // from it and compared. If that cell says 8 while TOTAL_MONEY is still 7, the comparison fails
    // and the result is -1.
    const int v = bought.at(2).at(13).at(1).get<int>();
    for (const auto& [k, expected] : gameRecord(v)) {
        if (s.get(k) != expected) return -1;
    }
    return v;
}

constexpr Store::Mode kModes[] = {Store::Mode::Sync, Store::Mode::Async};

TEST_F(StoreTest, ValuesKeepTypeAndNestingAcrossReopen) {
    const std::vector<std::pair<std::string, json>> values = {
        {"int", 6000},
        {"real_whole", 6000.0},
        {"real", 0.1},
        {"negative", -2147483648LL},
        {"big", 1726000000000.0},
        {"bool", false},
        {"text", "fara \"é\" \n"},
        {"null", nullptr},
        {"empty_list", json::array()},
        {"nested", json::parse(R"([[[1],[1,2]],[[3.5]],[[true,"x",null]]])")},
        {"object", json::parse(R"({"a":{"b":[1,2.0]}})")},
    };
    for (Store::Mode mode : kModes) {
        SCOPED_TRACE(mode == Store::Mode::Sync ? "sync" : "async");
        // The second mode must start from an empty store, not from what the first one saved.
        fs::remove(file);
        {
            // The inner scope destroys this store before the file is opened again, so the values
            // checked afterwards come from disk and not from memory.
            auto s = Store::open(dir, "glimmerpet", mode);
            ASSERT_TRUE(s->persistent());
            EXPECT_TRUE(s->keys().empty());
            s->setMany(values);
            s->set("later", 1);
            s->set("gone", 2);
            // remove() tells whether the key was there.
            EXPECT_TRUE(s->remove("gone"));
            EXPECT_FALSE(s->remove("never"));
            EXPECT_EQ(s->get("later"), json(1));  // visible before any commit
            EXPECT_TRUE(s->flush());
        }
        auto s = Store::open(dir, "glimmerpet", mode);
        for (const auto& [k, v] : values) {
            SCOPED_TRACE(k);
            const auto got = s->get(k);
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, v);
            EXPECT_EQ(got->type(), v.type());  // 6000 and 6000.0 compare equal; the types must not
        }
        EXPECT_EQ(s->get("later"), json(1));
        EXPECT_FALSE(s->has("gone"));
        EXPECT_FALSE(s->get("never").has_value());
        const auto keys = s->keys();
        // The extra key is "later"; "gone" was removed before the flush and must not come back.
        EXPECT_EQ(keys.size(), values.size() + 1);
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    }
    EXPECT_TRUE(gWarnings.empty());
}

TEST_F(StoreTest, DestructorWritesQueuedRecord) {
    // There is no flush: the temporary store dies at the end of this statement, so its destructor
    // is the last chance to write the record.
    Store::open(dir, "glimmerpet")->setMany(gameRecord(7));
    EXPECT_EQ(recordVersion(*Store::open(dir, "glimmerpet")), 7);
}

// A commit that fails halfway leaves nothing of the record on disk, and the
// record is written by the next attempt once the disk takes it.
TEST_F(StoreTest, FailedRecordIsAllOrNothingAndRetried) {
    for (Store::Mode mode : kModes) {
        SCOPED_TRACE(mode == Store::Mode::Sync ? "sync" : "async");
        fs::remove(file);
        auto s = Store::open(dir, "glimmerpet", mode);
        s->setMany({{"before", 1}});
        ASSERT_TRUE(s->flush());
        // The trigger refuses only the row zz_last, so the other rows of the record may already be
        // inserted when the failure comes. ABORT undoes just the failing statement; taking back
        // the earlier ones is left to the store's own transaction handling.
        rawQuery(file,
                 "CREATE TRIGGER refuse BEFORE INSERT ON kv WHEN NEW.key = 'zz_last' "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");

        const bool queued = s->setMany({{"a", 1}, {"before", 2}, {"zz_last", 3}});
        // In Sync mode setMany returns the outcome of the commit, here false. In Async mode it
        // only says the record was queued, and the failure first shows in flush().
        EXPECT_EQ(queued, mode == Store::Mode::Async);
        EXPECT_FALSE(s->flush());
        // The one row is "before" with its old value 1; neither "a" nor the new value 2 may have
        // reached the file.
        EXPECT_EQ(rawQuery(file, "SELECT count(*) FROM kv"), "1");
        EXPECT_EQ(rawQuery(file, "SELECT value FROM kv WHERE key = 'before'"), "1");
        EXPECT_EQ(s->get("before"), json(2));  // the game keeps playing with its values

        rawQuery(file, "DROP TRIGGER refuse");
        // Nothing is set again here, so a true result means the store kept the failed record and
        // wrote it now.
        EXPECT_TRUE(s->flush());
        EXPECT_EQ(rawQuery(file, "SELECT group_concat(key || '=' || value, ',') FROM kv"), "a=1,before=2,zz_last=3");
    }
    EXPECT_FALSE(gWarnings.empty());
}

TEST_F(StoreTest, AsyncCommitsLandInOrderAndFlushWaits) {
    auto s = Store::open(dir, "glimmerpet", Store::Mode::Async);
    // Starts below the first counter, so a first row of 0 passes the forward-only check.
    int seen = -1;
    for (int i = 0; i < 300; ++i) {
        s->setMany({{"counter", i}, {"twice", 2 * i}});
        EXPECT_EQ(s->get("counter"), json(i));
        if (i % 25 == 0) {
            // Another reader sees the disk move forward only, one whole record at a time.
            const std::string row = rawQuery(file,
                "SELECT (SELECT value FROM kv WHERE key='counter') || ',' || (SELECT value FROM kv WHERE key='twice')");
            // Until the first commit lands the subqueries give NULL, joining NULL yields NULL, and
            // rawQuery returns "".
            if (!row.empty()) {
                const int c = std::stoi(row.substr(0, row.find(',')));
                // Both values come from one statement and so from one state of the file. A counter
                // of 50 beside a "twice" of 98 would mean a record was split.
                EXPECT_EQ(std::stoi(row.substr(row.find(',') + 1)), 2 * c);
                EXPECT_GE(c, seen);
                seen = c;
            }
        }
    }
    ASSERT_TRUE(s->flush());
    // Intermediate records may or may not have been seen, but after flush() the last of the 300
    // must be on disk.
    EXPECT_EQ(rawQuery(file, "SELECT value FROM kv WHERE key='counter'"), "299");
}

// A way to spoil a store: apply receives the path of the store file and leaves something unusable
// there.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

void fillStore(const fs::path& dir, int keys) {
    auto s = Store::open(dir, "glimmerpet", Store::Mode::Sync);
    // Values of 900 characters make the file span many pages when keys is large: 200 keys hold
    // about 180,000 bytes, so cutting the file in half loses real pages.
    for (int i = 0; i < keys; ++i) s->set("key" + std::to_string(i), std::string(900, 'x'));
    s->flush();
}

TEST_F(StoreTest, UnreadableFileIsMovedAsideAndStoreStartsEmpty) {
    const std::vector<Damage> cases = {
        {"random bytes",
         [](const fs::path& f) {
             // The seed is fixed, so the random bytes are the same on each run.
             std::mt19937 rng(42);
             std::string bytes(8192, '\0');
             for (char& c : bytes) c = static_cast<char>(rng());
             writeBytes(f, bytes);
         }},
        {"text file", [](const fs::path& f) { writeBytes(f, "{\"TOTAL_MONEY\": 6000}\n"); }},
        {"truncated header",
         [](const fs::path& f) {
             fillStore(f.parent_path(), 3);
             // 60 bytes is less than the 100-byte header of an SQLite file, so not even the header
             // is whole.
             fs::resize_file(f, 60);
         }},
        {"truncated pages",
         [](const fs::path& f) {
             fillStore(f.parent_path(), 200);
             fs::resize_file(f, fs::file_size(f) / 2);
         }},
        {"another program's database",
         [](const fs::path& f) { rawQuery(f, "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT)"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Files set aside by the previous case must go too, or the count of exactly one below
        // would be wrong.
        for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
        gWarnings.clear();
        c.apply(file);
        // Taken before the store opens the file, to prove that the moved copy is byte for byte
        // what was there.
        const std::string original = readBytes(file);

        auto s = Store::open(dir, "glimmerpet");
        EXPECT_TRUE(s->persistent());
        EXPECT_TRUE(s->keys().empty());

        const auto aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(isStampedAsideName(aside[0].filename().string())) << aside[0];
        EXPECT_EQ(readBytes(aside[0]), original);
        ASSERT_EQ(gWarnings.size(), 1u);
        // The warning has to give the full path of the moved file, which is how a user can find it
        // again.
        EXPECT_NE(gWarnings[0].find(aside[0].string()), std::string::npos) << gWarnings[0];

        // The fresh store works and is kept.
        s->setMany({{"TOTAL_MONEY", 1}});
        ASSERT_TRUE(s->flush());
        s.reset();
        EXPECT_EQ(Store::open(dir, "glimmerpet")->get("TOTAL_MONEY"), json(1));
        // Opening the fresh store must not move it aside in turn, so the count stays at one.
        EXPECT_EQ(asideFiles().size(), 1u);
    }
}

// A disk that takes no more bytes: every file stays at the size it has.
class FullDisk {
public:
    FullDisk() {
        // The signal is ignored before the limit drops, because its default action ends the
        // process.
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending us
        getrlimit(RLIMIT_FSIZE, &old_);
        // Only the soft limit goes to 0. The hard limit stays, since a process without privileges
        // could not raise it again in the destructor. The limit covers the whole process, so an
        // object of this class should live just around the calls it is meant for.
        rlimit none{0, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() {
        // Undone in reverse: the limit is lifted first, so that no write can hit it once the old
        // signal handling is back.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }

private:
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
};

// What a store shows when opened: its values, the keys it could not read, its mode and the
// lines it logged, and whether a save after opening changed the file.
json openAndReport(const fs::path& dir) {
    const fs::path file = dir / "glimmerpet.sqlite";
    const std::string before = readBytes(file);
    gWarnings.clear();
    // Info lines are collected too, since a case may expect a notice that is not a warning. The
    // lambda captures nothing and writes to the global.
    stage::setLogSink([](stage::LogLevel lvl, std::string_view msg) {
        if (lvl >= stage::LogLevel::Info) gWarnings.emplace_back(msg);
    });
    json out;
    {
        auto s = Store::open(dir, "glimmerpet");
        out["values"] = json::object();
        // The values are copied before the trial save below, so the report shows what was loaded
        // and not the new TOTAL_MONEY.
        for (const auto& k : s->keys()) out["values"][k] = *s->get(k);
        out["unreadable"] = json::object();
        for (const auto& [k, why] : s->unreadable()) out["unreadable"][k] = why;
        out["readOnly"] = s->readOnly();
        out["persistent"] = s->persistent();
        // The trial save. On a read-only store it must leave the file alone, and "flushed" must
        // come out false.
        s->setMany({{"TOTAL_MONEY", 1}});
        out["flushed"] = s->flush();
    }
    stage::setLogSink(captureWarnings);
    out["log"] = gWarnings;
    // Compared after the scope above has closed the store, so writes made while closing count as
    // well. Only the main file is compared, not its log.
    out["unchanged"] = readBytes(file) == before;
    return out;
}

// The same, from a process that cannot write to `dir`. Root writes anywhere, so as root the
// child gives up its privileges first.
json openInReadOnlyFolder(const fs::path& dir) {
    // The folder loses its write bits while the file keeps its own mode, so the store cannot
    // create companion files beside it.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return {};
    // A child process is used because privileges given up with setuid do not come back, and the
    // test still needs them.
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFd[0]);
        // The group has to change first; after setuid the process would no longer have the right
        // to do it. Exit code 3 marks a failure here, 4 a failed write of the report.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        const std::string text = openAndReport(dir).dump();
        const bool ok = write(pipeFd[1], text.data(), text.size()) == ssize_t(text.size());
        // _exit skips the clean-up and exit handlers that the child inherited from the test
        // program.
        _exit(ok ? 0 : 4);
    }
    // While the parent holds a write end, read() would not report the end of the data and the loop
    // below would hang.
    close(pipeFd[1]);
    std::string text;
    char buf[4096];
    // The pipe is drained before waitpid. A report larger than the pipe's buffer would otherwise
    // block the child while the parent waits for it to end.
    for (ssize_t n; (n = read(pipeFd[0], buf, sizeof buf)) > 0;) text.append(buf, std::size_t(n));
    close(pipeFd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Write access is restored so that the next case and TearDown can delete the files.
    fs::permissions(dir, fs::perms::owner_all);
    // A failed child gives an object without "values", and unparsable text gives a discarded value
    // that is not an object. The caller's check for an object holding "values" stops on either.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {{"child", status}};
    return json::parse(text, nullptr, false);
}

// Saves with a program that then dies before closing the store: its log stays behind.
void saveAndDie(const fs::path& dir, const std::vector<std::pair<std::string, json>>& record) {
    const pid_t pid = fork();
    if (pid == 0) {
        stage::setLogSink(nullptr);
        auto s = Store::open(dir, "glimmerpet", Store::Mode::Sync);
        s->setMany(record);
        // _exit runs no destructors, so the store is not closed and its log is left beside the
        // file, though flush() has committed the record.
        _exit(s->flush() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

// Damage that SQLite can read around costs nothing but the damaged value; a store that
// cannot be written is read and never written over.
TEST_F(StoreTest, ReadableValuesSurviveDamageAroundThem) {
    const std::vector<std::pair<std::string, json>> good = {{"TOTAL_MONEY", 1234}, {"DIAMONDS", 55.0},
                                                            {"DECO_ARRAY", json::parse("[[1,2],[3]]")}};
    // Saves the good values and then BAD as a record of its own. The store closes when the lambda
    // returns, so the raw SQL that follows works on a finished file.
    auto store = [&](const fs::path& f) {
        auto s = Store::open(f.parent_path(), "glimmerpet", Store::Mode::Sync);
        s->setMany(good);
        s->setMany({{"BAD", 0}});
    };
    // Builds a case that overwrites BAD behind the store's back. The argument is pasted in as an
    // SQL literal, so text brings its own quotes: "'NaN'" becomes SET value = 'NaN', while
    // x'5b315d' is a blob.
    auto badValue = [&](std::string sql) {
        return [store, sql](const fs::path& f) {
            store(f);
            rawQuery(f, "UPDATE kv SET value = " + sql + " WHERE key = 'BAD'");
        };
    };
    // Brackets that balance, so the text is well-formed JSON; the nesting depth alone has to make
    // the value unreadable.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::function<json(const fs::path&)> open;
        std::string unreadable;  // the key that could not be read, if any
        bool readOnly;
        // Lines at Info or above. The damaged values expect 0, because they are reported through
        // unreadable() and not in the log.
        std::size_t logLines;
    };
    auto plain = [](const fs::path& d) { return openAndReport(d); };
    auto full = [](const fs::path& d) {
        // The limit ends when the lambda returns, after openAndReport has closed its store.
        FullDisk disk;
        return openAndReport(d);
    };
    const std::vector<Case> cases = {
        {"not JSON", badValue("'[1, 2'"), plain, "BAD", false, 0},
        {"NaN", badValue("'NaN'"), plain, "BAD", false, 0},
        {"Infinity", badValue("'Infinity'"), plain, "BAD", false, 0},
        {"1e400", badValue("'1e400'"), plain, "BAD", false, 0},
        {"empty text", badValue("''"), plain, "BAD", false, 0},
        {"6000abc", badValue("'6000abc'"), plain, "BAD", false, 0},
        {"0x10", badValue("'0x10'"), plain, "BAD", false, 0},
        {"a blob", badValue("x'5b315d'"), plain, "BAD", false, 0},
        {"nested 100,000 deep", badValue("'" + deep + "'"), plain, "BAD", false, 0},
        {"a key that is not text",
         [&](const fs::path& f) {
             store(f);
             // One key is a blob, the other is text made of 'A' and the byte ff, which is not
             // valid UTF-8. Neither can be named in the unreadable list, and the two together give
             // a single log line.
             rawQuery(f, "INSERT INTO kv(key, value) VALUES (x'00ff', '1'), (CAST(x'41ff' AS TEXT), '2')");
             rawQuery(f, "DELETE FROM kv WHERE key = 'BAD'");
         },
         plain, "", false, 1},
        {"written by a newer version",
         [&](const fs::path& f) {
             store(f);
             rawQuery(f, "DELETE FROM kv WHERE key = 'BAD'");
             // The store reads this number as its format version. A higher one than it knows makes
             // it read the values and refuse to write.
             rawQuery(f, "PRAGMA user_version = 2");
         },
         plain, "", true, 1},
        {"in a read-only folder",
         [&](const fs::path& f) {
             store(f);
             rawQuery(f, "DELETE FROM kv WHERE key = 'BAD'");
         },
         openInReadOnlyFolder, "", true, 1},
        {"on a full disk",
         [&](const fs::path& f) {
             store(f);
             rawQuery(f, "DELETE FROM kv WHERE key = 'BAD'");
         },
         full, "", true, 1},
        {"left open by a program that died",
         [&](const fs::path& f) { saveAndDie(f.parent_path(), good); },
         plain, "", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        c.make(file);
        ASSERT_TRUE(fs::exists(file));
        const json got = c.open(dir);
        ASSERT_TRUE(got.is_object() && got.contains("values")) << got;
        // A missing key gives null here instead of throwing, so it appears as a failed comparison
        // with the whole report beside it.
        for (const auto& [k, v] : good) EXPECT_EQ(got["values"].value(k, json()), v) << k << " in " << got;
        EXPECT_FALSE(got["values"].contains("BAD"));
        if (c.unreadable.empty()) {
            EXPECT_TRUE(got["unreadable"].empty()) << got;
        } else {
            EXPECT_TRUE(got["unreadable"].contains(c.unreadable)) << got;
        }
        EXPECT_EQ(got["readOnly"], c.readOnly);
        // Persistent and flushed are both the opposite of readOnly: a store that cannot write must
        // not claim that a save succeeded.
        EXPECT_EQ(got["persistent"], !c.readOnly);
        EXPECT_EQ(got["flushed"], !c.readOnly);
        if (c.readOnly) {
            EXPECT_TRUE(got["unchanged"].get<bool>()) << "nothing is written over it";
        }
        EXPECT_EQ(got["log"].size(), c.logLines) << got["log"];
        // In none of these cases may the file be moved aside, since its good values can still be
        // read in place.
        EXPECT_TRUE(asideFiles().empty());
    }
}

TEST_F(StoreTest, SecondBrokenFileInSameSecondGetsItsOwnName) {
    for (int i = 0; i < 3; ++i) {
        // The stamp in the new name counts whole seconds, so three quick rounds are likely to ask
        // for the same name. The digit makes the contents differ, which shows whether one file
        // replaced another.
        writeBytes(file, "not a database " + std::to_string(i) + std::string(600, '#'));
        Store::open(dir, "glimmerpet");
    }
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 3u);
    std::set<std::string> contents;
    // The first 16 characters end with the digit, as in "not a database 2".
    for (const auto& p : aside) contents.insert(readBytes(p).substr(0, 16));
    EXPECT_EQ(contents.size(), 3u);
}

TEST_F(StoreTest, UnusableFolderKeepsStoreInMemory) {
    // A folder cannot be made below a plain file, and this holds for root too, whom permissions
    // would not stop.
    writeBytes(dir / "plain-file", "x");
    auto s = Store::open(dir / "plain-file" / "data", "glimmerpet");
    EXPECT_FALSE(s->persistent());
    s->setMany({{"user", "fara"}});
    EXPECT_EQ(s->get("user"), json("fara"));
    EXPECT_FALSE(s->flush());
    // Opening, saving and flushing together give one warning, not one for each failed step.
    EXPECT_EQ(gWarnings.size(), 1u);

    // A name that climbs out of the folder is refused, and no file may appear in the parent
    // folder.
    auto badName = Store::open(dir, "../escape");
    EXPECT_FALSE(badName->persistent());
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.sqlite"));
}

TEST_F(StoreTest, SomethingNotAFileWhereTheStoreBelongsIsMovedAsideUnopened) {
    struct Case {
        const char* name;
        const char* side;  // "" for the store itself, else its log's ending
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"a named pipe", "", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"a named pipe for the log", "-wal", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"a folder", "", [](const fs::path& p) { fs::create_directory(p); }},
        {"a link to a named pipe", "",
         [](const fs::path& p) {
             ASSERT_EQ(mkfifo((p.string() + ".pipe").c_str(), 0644), 0);
             fs::create_symlink(p.string() + ".pipe", p);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        gWarnings.clear();
        // Appending text to the path gives either the store file or its companion, such as
        // glimmerpet.sqlite-wal.
        const fs::path odd = file.string() + c.side;
        c.make(odd);
        // Opening a pipe to read would wait here for a writer that never comes.
        auto s = Store::open(dir, "glimmerpet", Store::Mode::Sync);
        EXPECT_TRUE(s->persistent());
        s->setMany({{"TOTAL_MONEY", 10}});
        EXPECT_TRUE(s->flush());
        // After the save a regular file stands where the odd thing was, also in the cases where
        // only the log's place was taken.
        EXPECT_TRUE(fs::is_regular_file(file));
        // asideFiles() cannot be used here, because it skips the names ending in -wal that one of
        // the cases produces.
        std::vector<std::string> moved;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".broken-") != std::string::npos) moved.push_back(e.path().filename());
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(moved[0].ends_with("-wal"), std::string(c.side) == "-wal") << moved[0];
        // The check follows links, and the moved link still leads to its pipe because its target
        // is a full path.
        EXPECT_FALSE(fs::is_regular_file(dir / moved[0])) << "the very thing, moved as it was";
        ASSERT_EQ(gWarnings.size(), 1u);
        EXPECT_NE(gWarnings[0].find("not a file"), std::string::npos) << gWarnings[0];
        s.reset();
        EXPECT_EQ(Store::open(dir, "glimmerpet")->get("TOTAL_MONEY"), json(10));
    }

    // Where it cannot be moved (a folder that takes no changes) nothing is opened at all.
    if (geteuid() != 0) {
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        gWarnings.clear();
        auto s = Store::open(dir, "glimmerpet", Store::Mode::Sync);
        // Restored before the checks, so that a failing one still leaves a folder TearDown can
        // empty.
        fs::permissions(dir, fs::perms::owner_all);
        EXPECT_FALSE(s->persistent());
        EXPECT_EQ(gWarnings.size(), 1u);
    }
}

TEST_F(StoreTest, AWritePastTheFileSizeLimitFailsAsAFullDiskDoesAndTheProgramGoesOn) {
    // The limits below are lowered for good and cover a whole process, so the saves run in a
    // child.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // If the child does die from a signal, it leaves no core file behind.
        rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
        // Unlike FullDisk, the child does not ignore SIGXFSZ itself. Surviving a write past 40,000
        // bytes is therefore up to the store.
        rlimit small{40000, 40000};
        setrlimit(RLIMIT_FSIZE, &small);
        gWarnings.clear();
        auto s = Store::open(dir, "glimmerpet", Store::Mode::Sync);
        // Failed expectations in a child would not reach the parent's results, so distinct exit
        // codes from 10 to 14 tell which check failed.
        if (!s->persistent()) _exit(10);
        int saved = 0, failed = 0;
        for (int i = 0; i < 40; ++i) {
            // Each record bigger than the last, as a game's grows: the file passes the limit.
            bool ok = s->setMany({{"LOG", std::string(std::size_t(2000 * (i + 1)), 'x')}, {"N", i}});
            // The text grows by 2000 characters a round, so by i = 20, with 42,000 characters, the
            // record alone no longer fits under the limit. Early saves succeed and later ones
            // fail, and both counts must be above zero.
            ok ? ++saved : ++failed;
        }
        if (saved == 0) _exit(11);
        if (failed == 0) _exit(12);
        std::size_t commitLines = 0;
        for (const auto& w : gWarnings) commitLines += w.find("commit failed") != std::string::npos;
        // Many commits fail, yet the failure is logged once and not repeated for each save.
        if (commitLines != 1) _exit(13);
        if (s->get("N") != json(39)) _exit(14);  // the game goes on with what it holds
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // What was saved before the limit is whole.
    auto s = Store::open(dir, "glimmerpet", Store::Mode::Sync);
    ASSERT_TRUE(s->get("N").has_value());
    // LOG and N were saved together, so an N of 4 requires a text of 10,000 characters. Another
    // length would mean parts of two records.
    EXPECT_EQ(s->get("LOG")->get<std::string>().size(), std::size_t(2000 * (s->get("N")->get<int>() + 1)));
}

TEST_F(StoreTest, DefaultDataDirFollowsXdgThenHome) {
    // Copied into strings at once, because setenv may invalidate the pointer that getenv returned.
    const std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    // Kept apart from the value, as a variable that was set but empty must not end up unset.
    const bool hadXdg = std::getenv("XDG_DATA_HOME") != nullptr;
    struct Case {
        std::string xdg;
        fs::path expected;
    };
    // The function under test creates folders, so HOME points into the temporary folder to keep
    // them out of the user's own.
    setenv("HOME", (dir / "home").c_str(), 1);
    const std::vector<Case> cases = {
        {(dir / "xdg").string(), dir / "xdg" / "glimmerpet"},
        {"", dir / "home" / ".local" / "share" / "glimmerpet"},
        {"relative/xdg", dir / "home" / ".local" / "share" / "glimmerpet"},  // not absolute: ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg);
        setenv("XDG_DATA_HOME", c.xdg.c_str(), 1);
        EXPECT_EQ(platform::defaultDataDir(), c.expected);
        // The folder must exist after the call; nothing in this test creates it.
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
    setenv("HOME", oldHome.c_str(), 1);
    if (hadXdg) setenv("XDG_DATA_HOME", oldXdg.c_str(), 1); else unsetenv("XDG_DATA_HOME");
}

// A child saves whole records as fast as it can and is killed at a random moment;
// the store must always open cleanly, hold one whole record and never go back.
TEST_F(StoreTest, KilledWhileSavingLeavesAWholeRecord) {
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    int last = 0;
    int progressed = 0;
    // The file is not cleared between runs. Each child continues from what the last one left, so a
    // loss in one run shows up in the next comparison.
    for (int run = 0; run < 300; ++run) {
        const Store::Mode mode = run % 2 ? Store::Mode::Async : Store::Mode::Sync;
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            stage::setLogSink(nullptr);
            auto s = Store::open(dir, "glimmerpet", mode);
            // Continues from the version on disk; an empty store gives 0, so the first record
            // saved is version 1.
            int v = std::max(recordVersion(*s), 0);
            // Start the clock only once saving begins, so slow start-ups still get killed mid-save.
            if (write(ready[1], "r", 1) != 1) _exit(1);
            // The loop has no way out; only the kill ends the child.
            for (;;) s->setMany(gameRecord(++v));
        }
        // With the parent's write end closed, a child that dies early makes the read below return
        // 0 instead of waiting forever.
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Confirms that the child was still saving when it was killed and had not exited by
        // itself.
        ASSERT_TRUE(WIFSIGNALED(status));

        auto s = Store::open(dir, "glimmerpet", Store::Mode::Sync);
        const int v = recordVersion(*s);
        // recordVersion gives -1 for a mixed record, and last starts at 0, so this one check
        // catches both a torn record and a step back.
        ASSERT_GE(v, last) << "run " << run;
        // Adds 1 for a run that moved the version on. A run killed before its first commit adds 0,
        // which is allowed as long as some run got further.
        progressed += v > last;
        last = v;
    }
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_TRUE(gWarnings.empty());
    EXPECT_GT(progressed, 0);  // the children did get records written
    std::cout << "[ crash ] " << last << " records over 300 kills, " << progressed << " runs wrote\n";
}

}  // namespace

TEST_F(StoreTest, SetAsideKeepsTheOldRecordAndStartsAFreshFileTwice) {
    // Two rounds quickly after each other, to check that the second file set aside does not
    // replace the first.
    for (int round = 1; round <= 2; ++round) {
        auto s = Store::open(dir, "glimmerpet");
        EXPECT_FALSE(s->has("TOTAL_MONEY")) << "round " << round << " starts empty";
        s->set("ignored", 1);  // queued but not yet written: it goes with the old record
        s->setMany({{"TOTAL_MONEY", 100 * round}});
        // The values still waiting are written before the file is renamed, which the check of
        // "ignored" further down proves.
        EXPECT_TRUE(s->setAside("reset"));
        EXPECT_TRUE(s->keys().empty());
        EXPECT_TRUE(s->persistent());
        s->setMany({{"fresh", true}});
        ASSERT_TRUE(s->flush());
        s.reset();
        auto again = Store::open(dir, "glimmerpet");
        EXPECT_EQ(again->keys(), std::vector<std::string>{"fresh"});
        // Leaves the store empty for the next round, which begins by checking that TOTAL_MONEY is
        // absent.
        again->remove("fresh");
        again->flush();
    }
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        if (n.rfind("glimmerpet.sqlite.reset-", 0) == 0 && n.find("-wal") == std::string::npos &&
            n.find("-shm") == std::string::npos)
            kept.push_back(e.path());
    }
    ASSERT_EQ(kept.size(), 2u) << "both old records kept, none written over";
    std::set<int> money;
    for (const auto& p : kept) {
        fs::path copy = dir / "sub";
        fs::create_directories(copy);
        // Store opens files by folder and name, so the kept file is copied to the name it had
        // before.
        fs::copy_file(p, copy / "glimmerpet.sqlite", fs::copy_options::overwrite_existing);
        // A log left from the previous copy would belong to another database, so it is removed
        // before this one's log, if it has one, is brought over.
        fs::remove(copy / "glimmerpet.sqlite-wal");
        if (fs::exists(p.string() + "-wal")) fs::copy_file(p.string() + "-wal", copy / "glimmerpet.sqlite-wal");
        auto old = Store::open(copy, "glimmerpet", Store::Mode::Sync);
        EXPECT_EQ(old->get("ignored"), json(1));
        money.insert(old->get("TOTAL_MONEY").value_or(0).get<int>());
    }
    // Two different amounts show that both records survived with their own contents.
    EXPECT_EQ(money, (std::set<int>{100, 200}));
    EXPECT_TRUE(asideFiles().empty()) << "nothing reported as unreadable";
}

TEST_F(StoreTest, SetAsideOfAStoreInMemoryOnlyEmptiesIt) {
    writeBytes(dir / "plain-file", "x");
    auto s = Store::open(dir / "plain-file" / "data", "glimmerpet");
    s->setMany({{"TOTAL_MONEY", 5}});
    // False because no file could be kept, yet the values must be gone all the same.
    EXPECT_FALSE(s->setAside("reset"));
    EXPECT_TRUE(s->keys().empty());
}
