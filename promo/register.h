#pragma once
namespace stage {
class Library;
}
namespace glimmer {
/// Binds the classes of promo/ (the promotion page) and declares their nodes.
void registerPromo(stage::Library& lib);
}  // namespace glimmer
