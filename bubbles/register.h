#pragma once
namespace stage {
class Library;
}
namespace glimmer {
/// Binds the bubble shooter's page (the minigames menu shows it) and declares its nodes.
void registerBubbles(stage::Library& lib);
}  // namespace glimmer
