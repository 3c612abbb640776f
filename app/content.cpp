/*
 * Probes the disk for the content folders: the layout relative to the executable wins if its main
 * scene file exists, otherwise the compiled-in paths are returned, even when their scenes folder
 * is absent and that is logged.
 */
#include "app/content.h"

#include <system_error>

#include "stage/log.h"

namespace fs = std::filesystem;

namespace glimmer {

fs::path ownExecutable() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : p;
}

ContentDirs findContent(const fs::path& executable) {
    if (!executable.empty()) {
        std::error_code ec;
        fs::path installed = (executable.parent_path() / GLIMMER_CONTENT_FROM_BIN).lexically_normal();
        // With ec the check cannot throw; a path that cannot be examined counts as not installed.
        if (fs::is_regular_file(installed / "scenes" / "main.xml", ec)) return {installed, installed / "sounds", installed / "locale"};
    }
    fs::path assets = GLIMMER_ASSETS;
    std::error_code ec;
    if (!fs::is_directory(assets / "scenes", ec))
        stage::logError("no game content beside " + executable.string() + " nor in " + assets.string());
    return {assets, fs::path(GLIMMER_GENERATED) / "sounds", fs::path(GLIMMER_GENERATED) / "locale"};
}

}  // namespace glimmer
