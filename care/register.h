#pragma once
namespace stage {
class Library;
}
namespace glimmer {
/// Binds the classes of care/ (the vet visit and its two games, feeding and the catching game)
/// and declares their nodes.
void registerCare(stage::Library& lib);
}  // namespace glimmer
