#pragma once
// The composition root: the one place that knows every game folder.
#include <string>
#include <vector>

namespace stage {
class Library;
}
namespace glimmer {

/// Binds every class of every game folder to its symbols and declares the nodes each looks up.
void registerClasses(stage::Library& lib);

/// What the window prepares in its idle time of the first seconds, in order: the screens a child
/// is likely to open next, as "Symbol" or "Symbol@frame".
std::vector<std::string> warmUpList();

}  // namespace glimmer
