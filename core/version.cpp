namespace glimmer {
const char* gameVersion() { return "0.1.0"; }
}  // namespace glimmer
