#pragma once
// The picture a second copy of the game shows before it ends: the pony pointing at the window
// where it is playing already (nothing to read, nothing to tap).
#include <filesystem>

namespace glimmer {

/// Opens a window with the picture for a few seconds; does nothing without a display.
void showSecondCopy(const std::filesystem::path& assets);

}  // namespace glimmer
