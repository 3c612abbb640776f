#pragma once
// Where the game's content (scenes, art, pages) and its generated sounds are.
#include <filesystem>

namespace glimmer {

struct ContentDirs {
    std::filesystem::path assets;  // holds scenes/, art/ and web/
    std::filesystem::path sounds;  // the generated .ogg files
    std::filesystem::path locale;  // the compiled catalogues: LANG/LC_MESSAGES/glimmerpet.mo
};

/// An installed game keeps its content in <prefix>/share/glimmerpet beside <prefix>/bin, wherever
/// the prefix is; the executable finds it from its own location. A game run from its build tree
/// uses the source tree's content and the build's sounds.
ContentDirs findContent(const std::filesystem::path& executable);

/// The running executable's own path (empty if the system cannot say).
std::filesystem::path ownExecutable();

}  // namespace glimmer
