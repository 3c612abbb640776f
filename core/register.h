#pragma once
namespace stage {
class Library;
}
namespace glimmer {
/// Binds the classes of core/ (the outer timeline, the shell's small screens and panels, the shared buttons) and declares their nodes.
void registerCore(stage::Library& lib);
}  // namespace glimmer
