#pragma once
// Quiet logging to stderr: the player never sees errors, the log says what happened.
#include <string>
#include <string_view>

namespace stage {

enum class LogLevel { Debug, Info, Warn, Error };
void log(LogLevel lvl, std::string_view msg);
inline void logInfo(std::string_view m) { log(LogLevel::Info, m); }
inline void logWarn(std::string_view m) { log(LogLevel::Warn, m); }
inline void logError(std::string_view m) { log(LogLevel::Error, m); }
/// Logs a warning only the first time this exact message is seen.
void logOnce(std::string_view msg);
/// Lowest level written (default Info; GLIMMER_LOG=debug|info|warn|error overrides).
void setLogLevel(LogLevel lvl);
/// Whether messages of this level are written (for messages costly to make).
bool logLevelEnabled(LogLevel lvl);
/// Tests can capture the log; nullptr restores stderr.
using LogSink = void (*)(LogLevel, std::string_view);
void setLogSink(LogSink sink);

}  // namespace stage
