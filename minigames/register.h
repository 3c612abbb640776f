#pragma once
namespace stage {
class Library;
}
namespace glimmer {
/// Binds the classes of minigames/ (the running maps, the endless runner and the jump race) and declares their nodes.
void registerMinigames(stage::Library& lib);
}  // namespace glimmer
