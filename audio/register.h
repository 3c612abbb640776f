#pragma once
namespace stage {
class Library;
}
namespace glimmer {
/// Binds the classes of audio/ (the music, the settings panel and the sound toggles) and declares their nodes.
void registerAudio(stage::Library& lib);
}  // namespace glimmer
