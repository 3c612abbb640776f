#pragma once
namespace stage {
class Library;
}
namespace glimmer {
/// Binds the classes of minigames/ (the running maps and the endless runner) and declares their nodes.
void registerMinigames(stage::Library& lib);
}  // namespace glimmer
