/*
 * Writes log messages to stderr, or hands them to a single installed sink instead. One mutex
 * guards the sink, the threshold and the set of messages already seen.
 */
#include "stage/log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

namespace stage {
namespace {
std::mutex mu;
LogSink sink = nullptr;
LogLevel initialLevel() {
    const char* e = std::getenv("GLIMMER_LOG");
    if (!e) return LogLevel::Info;
    std::string s(e);
    if (s == "debug") return LogLevel::Debug;
    if (s == "warn") return LogLevel::Warn;
    if (s == "error") return LogLevel::Error;
    return LogLevel::Info;
}
LogLevel minLevel = initialLevel();
const char* tag(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warn: return "warn";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void log(LogLevel lvl, std::string_view msg) {
    std::lock_guard lock(mu);
    if (sink) {
        // The sink runs with mu held, so it must not call back into the functions here. It gets
        // messages below minLevel too.
        sink(lvl, msg);
        return;
    }
    if (lvl < minLevel) return;
    // The length is passed along because a string_view need not end in a null.
    std::fprintf(stderr, "glimmer %s: %.*s\n", tag(lvl), int(msg.size()), msg.data());
}

void logOnce(std::string_view msg) {
    static std::set<std::string, std::less<>> seen;
    {
        // Released before log(), which locks the same non-recursive mutex.
        std::lock_guard lock(mu);
        if (!seen.emplace(msg).second) return;
    }
    log(LogLevel::Warn, msg);
}

void setLogLevel(LogLevel lvl) {
    std::lock_guard lock(mu);
    minLevel = lvl;
}

bool logLevelEnabled(LogLevel lvl) {
    std::lock_guard lock(mu);
    return lvl >= minLevel;
}

void setLogSink(LogSink s) {
    std::lock_guard lock(mu);
    sink = s;
}

}  // namespace stage
