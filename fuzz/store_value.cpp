// Any bytes as one stored value, and as a key: the store opens, keeps the other values and says
// which one it could not read, and never crashes.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/store.h"
#include "stage/log.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
    Folder() {
        stage::setLogSink([](stage::LogLevel, std::string_view) {});
        // Every run syncs the file twice; a folder in memory keeps the runs quick.
        std::string tmpl = fs::is_directory("/dev/shm") ? "/dev/shm/glimmer-fuzz-store-XXXXXX"
                                                        : "/tmp/glimmer-fuzz-store-XXXXXX";
        dir = mkdtemp(tmpl.data());
    }
    ~Folder() { fs::remove_all(dir); }
    fs::path dir;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Folder folder;
    const fs::path file = folder.dir / "glimmerpet.sqlite";
    fs::remove(file);
    platform::Store::open(folder.dir, "glimmerpet", platform::Store::Mode::Sync)->setMany({{"GOOD", 1}});

    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::abort();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES (?1, ?2), ('BAD', ?2)", -1, &st, nullptr);
    // The first bytes as a key, all of them as a value, stored as text.
    sqlite3_bind_text(st, 1, reinterpret_cast<const char*>(data), int(size < 16 ? size : 16), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, reinterpret_cast<const char*>(data), int(size), SQLITE_STATIC);
    sqlite3_step(st);
    sqlite3_finalize(st);
    sqlite3_close(db);

    auto s = platform::Store::open(folder.dir, "glimmerpet", platform::Store::Mode::Sync);
    if (!s->persistent()) std::abort();
    if (s->get("GOOD") != nlohmann::json(1) && !(size <= 16 && std::string(reinterpret_cast<const char*>(data), size) == "GOOD"))
        std::abort();  // a bad value costs only itself
    if (!s->has("BAD") && !s->unreadable().count("BAD")) std::abort();
    for (const auto& k : s->keys()) (void)s->get(k)->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return 0;
}
