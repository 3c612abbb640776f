#pragma once
namespace stage {
class Library;
}
namespace glimmer {
/// Binds the classes of grooming/ (the grooming activities) and declares their nodes.
void registerGrooming(stage::Library& lib);
}  // namespace glimmer
