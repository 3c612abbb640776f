#pragma once
namespace stage {
class Library;
}
namespace glimmer {
/// Binds the classes of rewards/ (the daily reward and the lucky wheel) and declares their nodes.
void registerRewards(stage::Library& lib);
}  // namespace glimmer
