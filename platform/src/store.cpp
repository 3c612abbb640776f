#include "platform/store.h"

#include <glib.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <pwd.h>
#include <unistd.h>

#include "stage/log.h"

namespace platform {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Marks the file as ours; a database with another id or version is not read.
constexpr int kApplicationId = 0x476C5074;
constexpr int kSchemaVersion = 1;

// Changes waiting for a commit: key -> JSON text, or nothing for a removal.
// Merging later changes over earlier ones gives the same end state as applying
// them one by one, so a merged batch still ends on a whole record.
using Batch = std::map<std::string, std::optional<std::string>>;

void mergeInto(Batch& older, Batch&& newer) {
    for (auto& [k, v] : newer) older.insert_or_assign(k, std::move(v));
}

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool validName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    for (unsigned char c : name) {
        if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.')) return false;
    }
    return true;
}

// The parser reads 6000 as unsigned while the game writes it as a signed int;
// one integer type keeps a loaded value identical to the one that was saved.
void signedIntegers(json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT64_MAX)) v = static_cast<std::int64_t>(u);
    } else if (v.is_structured()) {
        for (auto& child : v) signedIntegers(child);
    }
}

// A new file's name only survives a power cut once its folder is synced too.
void syncFolder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

const char* const kSideFiles[] = {"-wal", "-shm", "-journal"};

// What a path holds when it is something other than a plain file (or nothing): a named pipe
// would block the first open until someone wrote to it, and a folder or a device is no store.
const char* notAFile(const fs::path& p) {
    std::error_code ec;
    const fs::file_status st = fs::status(p, ec);
    if (ec || !fs::exists(st) || fs::is_regular_file(st)) return nullptr;
    switch (st.type()) {
        case fs::file_type::fifo: return "a named pipe, not a file";
        case fs::file_type::directory: return "a folder, not a file";
        case fs::file_type::socket: return "a socket, not a file";
        case fs::file_type::block:
        case fs::file_type::character: return "a device, not a file";
        default: return "not a plain file";
    }
}

// A write past the process's file-size limit raises SIGXFSZ, which ends the program unless it is
// handled. Handled (by nothing), the write fails with EFBIG instead, as on a full disk: the save
// fails, is logged, and play goes on. A handler (not SIG_IGN) is not passed on to programs the
// game starts; one already installed by the program is left alone.
void onFileTooBig(int) {}
void failWritesPastTheFileSizeLimit() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction old {};
        if (sigaction(SIGXFSZ, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) return;
        struct sigaction act {};
        act.sa_handler = onFileTooBig;
        sigemptyset(&act.sa_mask);
        act.sa_flags = SA_RESTART;
        sigaction(SIGXFSZ, &act, nullptr);
    });
}

// The game's deepest value is three levels; copying and checking a value recurse, so a
// hand-made value nested thousands deep would exhaust the stack.
constexpr int kMaxValueDepth = 32;

// Deepest bracket nesting of JSON text, strings skipped; stops counting past the limit.
int jsonDepth(const char* text, std::size_t n) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > kMaxValueDepth) break;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// A path as the path part of a file: URI.
std::string uriPath(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// Outcome of reading a store file. Newer: written by a newer build of the game.
enum class Load { Ok, Damaged, Unavailable, Newer };

struct LoadResult {
    Load load = Load::Ok;
    std::string why;
};

}  // namespace

struct Store::Impl {
    std::string name;
    fs::path file;
    Mode mode = Mode::Async;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;

    // Opened for reading only: nothing is ever written to the file (a newer build's store,
    // a read-only folder, a full disk).
    bool readOnly = false;

    // The game's view of the store; only the owning thread touches it.
    std::map<std::string, json> view;
    // Keys whose stored value could not be read, and why; they are left out of `view`.
    std::map<std::string, std::string> unreadable;
    Batch pending;  // set()/remove() since the last commit

    // Async commits. `queued` holds everything not yet on disk, failed commits
    // included, so a later attempt writes it again.
    std::mutex m;
    std::condition_variable wake;
    std::condition_variable done;
    Batch queued;
    std::uint64_t enqueuedSeq = 0;
    std::uint64_t attemptedSeq = 0;
    std::uint64_t committedSeq = 0;
    bool stopping = false;
    std::thread worker;

    ~Impl() {
        if (worker.joinable()) {
            {
                std::lock_guard lk(m);
                stopping = true;
            }
            wake.notify_all();
            worker.join();
        }
        closeDb();
    }

    void closeDb() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(erase);
        upsert = erase = nullptr;
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string dbError() const { return db ? sqlite3_errmsg(db) : "no database"; }

    bool exec(const char* sql) {
        char* err = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        if (err) sqlite3_free(err);
        return rc == SQLITE_OK;
    }

    // Runs one statement returning a single value. Returns the SQLite result code.
    int queryText(const char* sql, std::string& out) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                const auto* t = sqlite3_column_text(st, 0);
                out = t ? reinterpret_cast<const char*>(t) : "";
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                out.clear();
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(st);
        return rc;
    }

    LoadResult failed(int rc, const std::string& what) {
        LoadResult r;
        r.load = isDamage(rc) ? Load::Damaged : Load::Unavailable;
        r.why = what + ": " + dbError();
        return r;
    }

    // Opens `file` and reads all of it into `view`. On Damaged the file has not
    // been changed: checkpoint-on-close stays off until the content is accepted.
    // With `writable` false the file is only read: a missing file, a newer schema
    // and a folder or disk that takes no writes are all fine then.
    LoadResult load(bool writable) {
        view.clear();
        unreadable.clear();
        int rc = SQLITE_OK;
        if (writable) {
            rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE,
                                 nullptr);
            if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) {
                return {Load::Unavailable, "the file cannot be written"};
            }
        } else {
            std::error_code ec;
            if (!fs::exists(file, ec)) return {Load::Unavailable, "no file"};
            // Opening a named pipe to read waits for a writer, for ever.
            if (const char* odd = notAFile(file)) return {Load::Unavailable, odd};
            rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_EXRESCODE, nullptr);
        }
        if (rc != SQLITE_OK) return failed(rc, "cannot open");
        LoadResult r = readAll(writable);
        if (!writable && r.load == Load::Unavailable) {
            // A write-ahead log needs shared memory even for reading; without a way to
            // make it (a read-only folder, a full disk) read the file as it stands.
            closeDb();
            view.clear();
            unreadable.clear();
            const std::string uri = "file:" + uriPath(file.string()) + "?immutable=1";
            rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_EXRESCODE,
                                 nullptr);
            if (rc != SQLITE_OK) return failed(rc, "cannot open");
            r = readAll(false);
        }
        return r;
    }

    // Everything after opening: checks, set-up for writing, the values.
    LoadResult readAll(bool writable) {
        int rc = SQLITE_OK;
        sqlite3_busy_timeout(db, 5000);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        std::string appId, version, tables, check;
        if ((rc = queryText("PRAGMA application_id", appId)) != SQLITE_OK) return failed(rc, "cannot read header");
        if ((rc = queryText("PRAGMA user_version", version)) != SQLITE_OK) return failed(rc, "cannot read header");
        if ((rc = queryText("SELECT count(*) FROM sqlite_schema", tables)) != SQLITE_OK)
            return failed(rc, "cannot read schema");
        // The store is small, so the full check costs next to nothing at start-up.
        if ((rc = queryText("PRAGMA integrity_check(1)", check)) != SQLITE_OK) return failed(rc, "integrity check");
        if (check != "ok") return {Load::Damaged, "integrity check: " + check};

        const bool fresh = appId == "0" && version == "0" && tables == "0";
        const bool ours = appId == std::to_string(kApplicationId);
        const long long stored = std::atoll(version.c_str());
        if (ours && stored > kSchemaVersion) {
            if (writable) return {Load::Newer, "schema version " + version};
        } else if (!fresh && (!ours || stored != kSchemaVersion)) {
            return {Load::Damaged, "unexpected schema (application id " + appId + ", version " + version + ")"};
        }
        if (fresh && !writable) return {};  // nothing stored yet

        if (writable) {
            std::string journal;
            if ((rc = queryText("PRAGMA journal_mode=WAL", journal)) != SQLITE_OK) return failed(rc, "journal mode");
            if (journal != "wal") {
                // Without shared memory (some network file systems) a rollback journal
                // with full syncs is just as safe, only slower.
                stage::logWarn("store " + name + ": WAL not available, using a rollback journal");
                if ((rc = queryText("PRAGMA journal_mode=DELETE", journal)) != SQLITE_OK)
                    return failed(rc, "journal mode");
            }
            if (!exec("PRAGMA synchronous=FULL")) return failed(sqlite3_errcode(db), "synchronous mode");
        }

        if (fresh) {
            const std::string create =
                "BEGIN IMMEDIATE;"
                "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;"
                "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
                "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";"
                "COMMIT;";
            if (!exec(create.c_str())) {
                const int err = sqlite3_errcode(db);
                exec("ROLLBACK");
                return failed(err, "cannot create the table");
            }
            syncFolder(file.parent_path());
        }

        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &st, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            // A file with our marker but without the table was not written by us.
            const bool missingTable = (rc & 0xff) == SQLITE_ERROR;
            LoadResult r = failed(rc, "cannot read the table");
            if (missingTable) r.load = Load::Damaged;
            return r;
        }
        LoadResult result;
        int oddKeys = 0;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const bool textKey = sqlite3_column_type(st, 0) == SQLITE_TEXT;
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const int keyBytes = sqlite3_column_bytes(st, 0);
            if (!textKey || !keyText || !g_utf8_validate(keyText, keyBytes, nullptr)) {
                // No field of the game has such a name; the next save cannot clash with it.
                ++oddKeys;
                continue;
            }
            std::string key(keyText, static_cast<std::size_t>(keyBytes));
            readValue(st, key);
        }
        if (rc != SQLITE_DONE) result = failed(rc, "cannot read the table");
        sqlite3_finalize(st);
        if (result.load != Load::Ok) return result;
        if (oddKeys > 0) {
            stage::logWarn("store " + name + ": skipped " + std::to_string(oddKeys) +
                           " stored value(s) whose key is not text");
        }
        if (!writable) return result;

        const unsigned persistent = SQLITE_PREPARE_PERSISTENT;
        if ((rc = sqlite3_prepare_v3(db,
                                     "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                     -1, persistent, &upsert, nullptr)) != SQLITE_OK ||
            (rc = sqlite3_prepare_v3(db, "DELETE FROM kv WHERE key = ?1", -1, persistent, &erase, nullptr)) !=
                SQLITE_OK) {
            return failed(rc, "cannot prepare writes");
        }
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return result;
    }

    // One stored value into `view`, or its key into `unreadable`. A value that cannot be
    // read costs only itself: everything else in the store is still good progress.
    void readValue(sqlite3_stmt* st, const std::string& key) {
        switch (sqlite3_column_type(st, 1)) {
            case SQLITE_INTEGER: view.emplace(key, json(static_cast<std::int64_t>(sqlite3_column_int64(st, 1)))); return;
            case SQLITE_FLOAT: {
                const double d = sqlite3_column_double(st, 1);
                if (std::isfinite(d)) view.emplace(key, json(d));
                else unreadable.emplace(key, "not a finite number");
                return;
            }
            case SQLITE_TEXT: break;
            default: unreadable.emplace(key, "not text"); return;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const auto n = static_cast<std::size_t>(sqlite3_column_bytes(st, 1));
        if (!text) {
            unreadable.emplace(key, "not text");
            return;
        }
        if (jsonDepth(text, n) > kMaxValueDepth) {
            unreadable.emplace(key, "nested too deeply");
            return;
        }
        json value = json::parse(text, text + n, nullptr, false);
        if (value.is_discarded()) {
            unreadable.emplace(key, "not valid JSON");
            return;
        }
        signedIntegers(value);
        view.emplace(key, std::move(value));
    }

    // Moves the file and its companions to `<file>.<label>-<stamp>[-n]`.
    bool moveAside(const std::string& why, const std::string& label = "broken") {
        const std::string base = file.string() + "." + label + "-" + timeStamp();
        std::string target = base;
        std::error_code ec;
        for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
            target = base + "-" + std::to_string(n);
        }
        // Only a log may be there (something not a file where the log belongs).
        std::error_code missing;
        if (fs::exists(fs::symlink_status(file, missing))) fs::rename(file, target, ec);
        if (ec) {
            stage::logError("store " + name + " at " + file.string() + " cannot be read (" + why +
                            ") nor moved aside (" + ec.message() + "); keeping it in memory only");
            return false;
        }
        for (const char* side : kSideFiles) {
            const fs::path from = file.string() + side;
            if (!fs::exists(from, ec)) continue;
            fs::rename(from, target + side, ec);
            if (ec) {
                // A leftover log would be replayed into the new file; do not start one.
                stage::logError("store " + name + ": cannot move " + from.string() + " aside (" + ec.message() +
                                "); keeping it in memory only");
                return false;
            }
        }
        stage::logWarn("store " + name + " at " + file.string() +
                       (label == "broken" ? " could not be read (" : " is kept aside (") + why + "); moved it to " +
                       target + " and started empty");
        return true;
    }

    // Writes one batch in a single durable transaction.
    bool commit(const Batch& batch) {
        if (batch.empty()) return true;
        if (!db) return false;
        bool ok = exec("BEGIN IMMEDIATE");
        for (auto it = batch.begin(); ok && it != batch.end(); ++it) {
            sqlite3_stmt* st = it->second ? upsert : erase;
            sqlite3_bind_text(st, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
            if (it->second) {
                sqlite3_bind_text(st, 2, it->second->data(), static_cast<int>(it->second->size()), SQLITE_STATIC);
            }
            ok = sqlite3_step(st) == SQLITE_DONE;
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
        if (ok) ok = exec("COMMIT");
        if (!ok) {
            // Repeated failures (a full disk) would flood the log; each text once is enough.
            stage::logOnce("store " + name + ": commit failed: " + dbError());
            if (!sqlite3_get_autocommit(db)) exec("ROLLBACK");
        }
        return ok;
    }

    void runWorker() {
        std::unique_lock lk(m);
        for (;;) {
            wake.wait(lk, [&] { return stopping || enqueuedSeq > attemptedSeq; });
            if (enqueuedSeq == attemptedSeq) return;  // stopping with nothing new
            Batch batch = std::move(queued);
            queued.clear();
            const std::uint64_t seq = enqueuedSeq;
            lk.unlock();
            const bool ok = commit(batch);
            lk.lock();
            attemptedSeq = seq;
            if (ok) {
                committedSeq = seq;
            } else {
                mergeInto(batch, std::move(queued));
                queued = std::move(batch);
            }
            done.notify_all();
        }
    }

    // Hands pending changes to the disk. Returns whether they (and everything
    // before them) are on disk; with `wait` false in Async mode, returns true once queued.
    bool submit(bool wait) {
        if (!db || readOnly) {
            pending.clear();
            return false;
        }
        if (mode == Mode::Sync) {
            if (!commit(pending)) return false;
            pending.clear();
            return true;
        }
        std::unique_lock lk(m);
        const bool retry = !queued.empty() && attemptedSeq == enqueuedSeq;
        if (!pending.empty() || retry) {
            mergeInto(queued, std::move(pending));
            pending.clear();
            ++enqueuedSeq;
            wake.notify_one();
        }
        if (!wait) return true;
        const std::uint64_t mine = enqueuedSeq;
        done.wait(lk, [&] { return attemptedSeq >= mine; });
        return committedSeq >= mine;
    }

    static std::string text(const json& v) {
        // Invalid UTF-8 in a string must not make the save throw.
        return v.dump(-1, ' ', false, json::error_handler_t::replace);
    }
};

fs::path defaultDataDir() {
    fs::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        if (home && *home) base = fs::path(home) / ".local" / "share";
    }
    fs::path dir = base.empty() ? fs::path("glimmerpet-data") : base / "glimmerpet";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) stage::logWarn("cannot create data folder " + dir.string() + ": " + ec.message());
    return dir;
}

std::unique_ptr<FolderLock> FolderLock::acquire(const fs::path& dir) {
    const fs::path file = dir / "glimmerpet.lock";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        stage::logWarn("cannot make the lock file " + file.string() + " (" + std::strerror(errno) + ")");
        return std::unique_ptr<FolderLock>(new FolderLock(-1));
    }
    // The kernel lets go of the lock when the program ends, however it ends.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return nullptr;
        stage::logWarn("cannot lock " + file.string() + " (" + std::strerror(err) + ")");
        return std::unique_ptr<FolderLock>(new FolderLock(-1));
    }
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Store::~Store() {
    if (impl_) flush();
}

std::unique_ptr<Store> Store::open(const fs::path& dataDir, const std::string& name, Mode mode) {
    auto impl = std::make_unique<Impl>();
    impl->name = name;
    impl->mode = mode;
    try {
        std::error_code ec;
        if (!validName(name)) {
            stage::logError("store name \"" + name + "\" is not a plain file name; keeping it in memory only");
        } else if (fs::create_directories(dataDir, ec), ec) {
            stage::logWarn("cannot create data folder " + dataDir.string() + " (" + ec.message() + "); store " +
                           name + " is kept in memory only");
        } else {
            impl->file = dataDir / (name + ".sqlite");
            failWritesPastTheFileSizeLimit();
            // Something that is not a file where the store or its logs belong is moved aside
            // unopened; if it cannot be moved, nothing is opened and the store lives in memory.
            const char* odd = nullptr;
            for (const char* side : {"", "-wal", "-shm", "-journal"})
                if (!odd) odd = notAFile(impl->file.string() + side);
            std::error_code wec;
            const bool leftLog = !odd && fs::file_size(impl->file.string() + "-wal", wec) > 0 && !wec;
            const bool stuck = odd && !impl->moveAside(odd);  // logged by moveAside
            LoadResult r = stuck ? LoadResult{Load::Damaged, odd} : impl->load(true);
            if (stuck) {
                // Left in memory: nothing below may open what is there.
            } else if (r.load == Load::Damaged) {
                impl->closeDb();
                if (impl->moveAside(r.why)) r = impl->load(true);
            }
            if (!stuck && (r.load == Load::Newer || r.load == Load::Unavailable)) {
                // Keep what can be read and never write over it: a newer build's progress,
                // or a folder or disk that takes no writes.
                const std::string why = r.why;
                const bool newer = r.load == Load::Newer;
                impl->closeDb();
                r = impl->load(false);
                if (r.load == Load::Ok) {
                    impl->readOnly = true;
                    stage::logWarn("store " + name + " at " + impl->file.string() +
                                   (newer ? " was written by a newer version of the game ("
                                          : " cannot be written (") +
                                   why + "); loaded it, saving is off");
                } else {
                    stage::logError("store " + name + " at " + impl->file.string() + " is not usable (" + why +
                                    "); keeping it in memory only");
                }
            } else if (r.load == Load::Ok && leftLog) {
                stage::logInfo("store " + name + ": the last run ended without closing it; its saves were recovered");
            }
            if (r.load != Load::Ok) {
                impl->closeDb();
                impl->view.clear();
                impl->unreadable.clear();
                impl->readOnly = false;
            }
        }
        if (impl->db && !impl->readOnly && mode == Mode::Async) {
            Impl* raw = impl.get();
            impl->worker = std::thread([raw] { raw->runWorker(); });
        }
    } catch (const std::exception& e) {
        stage::logError("store " + name + ": " + e.what() + "; keeping it in memory only");
        impl->closeDb();
        impl->view.clear();
    }
    return std::unique_ptr<Store>(new Store(std::move(impl)));
}

std::optional<json> Store::get(const std::string& key) const {
    const auto it = impl_->view.find(key);
    if (it == impl_->view.end()) return std::nullopt;
    return it->second;
}

bool Store::has(const std::string& key) const { return impl_->view.count(key) != 0; }

std::vector<std::string> Store::keys() const {
    std::vector<std::string> out;
    out.reserve(impl_->view.size());
    for (const auto& kv : impl_->view) out.push_back(kv.first);
    return out;
}

void Store::set(const std::string& key, json value) {
    impl_->pending.insert_or_assign(key, Impl::text(value));
    impl_->view.insert_or_assign(key, std::move(value));
}

bool Store::remove(const std::string& key) {
    impl_->pending.insert_or_assign(key, std::nullopt);
    return impl_->view.erase(key) != 0;
}

bool Store::setMany(const std::vector<std::pair<std::string, json>>& entries) {
    for (const auto& [key, value] : entries) {
        impl_->pending.insert_or_assign(key, Impl::text(value));
        impl_->view.insert_or_assign(key, value);
    }
    return impl_->submit(false);
}

bool Store::flush() { return impl_->submit(true); }

bool Store::setAside(const std::string& label) {
    Impl& s = *impl_;
    if (!s.db) {
        s.pending.clear();
        s.view.clear();
        return false;
    }
    flush();
    // The worker is idle now (only this thread queues work), so the file can change under it.
    std::lock_guard lk(s.m);
    s.closeDb();
    s.view.clear();
    s.unreadable.clear();
    s.readOnly = false;
    // If the old file cannot be moved, it must not be written over: this run goes on in memory.
    const bool kept = s.moveAside(label, label);
    LoadResult r = kept ? s.load(true) : LoadResult{Load::Unavailable, "the old file is still in place"};
    if (r.load != Load::Ok) {
        stage::logError("store " + s.name + " at " + s.file.string() + " cannot start over (" + r.why +
                        "); keeping it in memory only");
        s.closeDb();
        s.view.clear();
    }
    return kept;
}

bool Store::persistent() const { return impl_->db != nullptr && !impl_->readOnly; }

bool Store::readOnly() const { return impl_->readOnly; }

const std::map<std::string, std::string>& Store::unreadable() const { return impl_->unreadable; }

const fs::path& Store::path() const { return impl_->file; }

Store::Mode Store::mode() const { return impl_->mode; }

}  // namespace platform
