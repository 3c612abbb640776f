#pragma once
namespace stage {
class Library;
}
namespace glimmer {
/// Binds the classes of hub/ (the stable view, the activity map and the decoration chooser) and declares their nodes.
void registerHub(stage::Library& lib);
}  // namespace glimmer
