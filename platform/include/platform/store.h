#pragma once
// Named local key-value stores ("glimmerpet", "glimmerpetsettings", ...), one SQLite
// file each. Values are JSON and come back with their type and nesting intact.
//
// Every commit is durable (WAL + synchronous=FULL): after a crash or power cut the
// file holds either the record before a commit or the record after it, never a mix.
// A durable commit waits for the disk, so the game opens its stores in Async mode:
// commits then run in order on a worker thread while reads see the new values at once.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

/// $XDG_DATA_HOME/glimmerpet, or ~/.local/share/glimmerpet; created if missing.
/// Falls back to ./glimmerpet-data when neither variable gives a usable place.
std::filesystem::path defaultDataDir();

/// Holds a data folder for one program until it ends (or is killed): two copies of the
/// game on one folder would silently undo each other's saves.
class FolderLock {
public:
    /// Takes `<dir>/glimmerpet.lock`. Null when another program holds it. A folder where
    /// no lock file can be made (read-only) gives a lock that holds nothing: nothing can be
    /// saved there anyway.
    static std::unique_ptr<FolderLock> acquire(const std::filesystem::path& dir);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

/// One thread (the game's) uses a Store; the Async worker is internal.
class Store {
public:
    enum class Mode {
        Sync,   ///< commits block until they are on disk
        Async,  ///< commits are queued for a worker thread and written in order
    };

    /// Opens `<dataDir>/<name>.sqlite`, creating it if missing. Never throws.
    /// A file SQLite cannot read (or another program's database) is moved aside to
    /// `<name>.sqlite.broken-<stamp>` and the store starts empty. A file that can be read
    /// but not written (a read-only folder, a full disk, a newer version's store) is
    /// loaded read-only: nothing is ever written to it. Anything that is not a plain file
    /// where the store or its logs belong (a named pipe, a folder, a device) is moved aside
    /// unopened like a damaged file, or if it cannot be moved the store lives in memory; it
    /// never blocks. If the directory cannot be used, the store lives in memory. Each of these
    /// logs one line. A write past the process's file-size limit fails as on a full disk
    /// (opening a store makes SIGXFSZ harmless, unless the program handles it already).
    static std::unique_ptr<Store> open(const std::filesystem::path& dataDir, const std::string& name,
                                       Mode mode = Mode::Async);

    /// Flushes everything still queued.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    std::optional<nlohmann::json> get(const std::string& key) const;
    bool has(const std::string& key) const;
    std::vector<std::string> keys() const;  ///< sorted

    /// Changes the value at once for readers; it reaches the disk with the next
    /// flush() or setMany().
    void set(const std::string& key, nlohmann::json value);
    /// Same as set() for removal; returns whether the key was present.
    bool remove(const std::string& key);

    /// Writes a whole record (plus anything set() left pending) in one transaction.
    /// Sync: returns whether it is on disk. Async: returns true once queued.
    bool setMany(const std::vector<std::pair<std::string, nlohmann::json>>& entries);

    /// Commits pending changes and waits until everything queued is on disk.
    /// Returns false if some change could not be written (it stays queued for the
    /// next attempt) or the store has no file.
    bool flush();

    /// Starts the store over, empty, keeping the old file as `<name>.sqlite.<label>-<stamp>` (the
    /// way an unreadable file is kept). Everything queued is written to the old file first.
    /// Returns whether the old file was kept; a store in memory only is just emptied.
    bool setAside(const std::string& label);

    /// False when changes reach no file: the store lives only in memory, or is read-only.
    bool persistent() const;
    /// The file was loaded but is never written (see open()).
    bool readOnly() const;
    /// Keys whose stored value could not be read (not JSON, a blob, nested too deeply),
    /// with the reason; get() and has() do not see them.
    const std::map<std::string, std::string>& unreadable() const;
    const std::filesystem::path& path() const;
    Mode mode() const;

    struct Impl;

private:
    explicit Store(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
