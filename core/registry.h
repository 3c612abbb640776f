#pragma once
namespace stage {
class Library;
}
namespace glimmer {
/// Binds every controller class to its symbols by name and declares the nodes each looks up.
void registerClasses(stage::Library& lib);
}  // namespace glimmer
