/*
 * Looks up named settings in three layers: a command-line value wins over an environment variable,
 * which wins over a built-in default. Each layer has its own map, so the order in which arguments
 * and environment are loaded does not change the result. Defaults should be registered before the
 * arguments are parsed, or a known name is logged as not built in. Every value is held as text;
 * numbers are parsed and range-checked only when read, and a bad one is logged and replaced by the
 * fallback.
 */
#include "platform/settings.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include <unistd.h>

#include "stage/log.h"

extern char** environ;

namespace platform {

namespace {
// The text as a number; nothing when it is not one (or not a finite one).
std::optional<double> parseNumber(const std::string& text) {
    double out = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(*first))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(last[-1]))) --last;
    // from_chars ignores the locale and stops at the first character it cannot use, so "3x" leaves
    // `end` short of `last` and is refused. It also accepts "inf" and "nan", hence the isfinite
    // test.
    const auto [end, ec] = std::from_chars(first, last, out);
    if (ec != std::errc() || end != last || first == last || !std::isfinite(out)) return std::nullopt;
    return out;
}

std::string shortNumber(double v) {
    char text[32];
    // Gives the shortest text that parses back to the same double, so a default stored as text
    // loses nothing.
    auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}
}  // namespace

void Settings::setDefault(const std::string& name, const std::string& value) { defaults_[name] = value; }

void Settings::setNumberDefault(const std::string& name, double value, double lo, double hi, bool whole) {
    defaults_[name] = shortNumber(value);
    // Registering a name again replaces its range but keeps its first place in the list.
    if (!ranges_.count(name)) numberOrder_.push_back(name);
    ranges_[name] = {value, lo, hi, whole};
}

std::vector<std::string> Settings::numberNames() const { return numberOrder_; }

void Settings::parseArgs(std::vector<std::string>& args) {
    std::vector<std::string> rest;
    rest.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {
            // Everything after "--" belongs to someone else.
            rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        std::string assignment;
        if (a == "--set") {
            if (i + 1 >= args.size()) {
                stage::logWarn("--set needs NAME=VALUE; ignored");
                continue;
            }
            // Takes the next argument whatever it is, even "--".
            assignment = args[++i];
        } else if (a.rfind("--set=", 0) == 0) {
            assignment = a.substr(6);
        } else {
            rest.push_back(a);
            continue;
        }
        const auto eq = assignment.find('=');
        // Splits at the first '=': "a=b=c" sets a to "b=c", and "a=" sets an empty value that
        // still hides the lower layers.
        if (eq == std::string::npos || eq == 0) {
            stage::logWarn("--set " + assignment + ": expected NAME=VALUE; ignored");
            continue;
        }
        const std::string name = assignment.substr(0, eq);
        if (!defaults_.count(name)) {
            stage::logInfo("--set " + name + ": not a built-in setting, kept anyway");
        }
        args_[name] = assignment.substr(eq + 1);
    }
    args = std::move(rest);
}

void Settings::loadEnv() { loadEnv(environ); }

void Settings::loadEnv(const char* const* envp) {
    env_.clear();
    for (; envp && *envp; ++envp) {
        const std::string_view entry(*envp);
        if (entry.rfind("GLIMMER_", 0) != 0) continue;
        const auto eq = entry.find('=');
        if (eq == std::string_view::npos) continue;
        // Keys keep their prefix, as find() looks them up through envName(); of duplicate entries
        // the first stays.
        env_.emplace(std::string(entry.substr(0, eq)), std::string(entry.substr(eq + 1)));
    }
}

std::optional<std::string> Settings::find(const std::string& name) const {
    if (auto it = args_.find(name); it != args_.end()) return it->second;
    if (auto it = env_.find(envName(name)); it != env_.end()) return it->second;
    if (auto it = defaults_.find(name); it != defaults_.end()) return it->second;
    return std::nullopt;
}

std::string Settings::get(const std::string& name) const { return find(name).value_or(std::string()); }

double Settings::getNumber(const std::string& name, double fallback) const {
    if (auto it = ranges_.find(name); it != ranges_.end()) {
        const Range& r = it->second;
        // A registered range overrules the caller's fallback.
        return getNumber(name, r.value, r.lo, r.hi, r.whole);
    }
    const auto v = find(name);
    if (!v) return fallback;
    auto n = parseNumber(*v);
    if (!n) {
        warnOnce("setting " + name + "=\"" + v->substr(0, 60) + "\" is not a number");
        return fallback;
    }
    return *n;
}

double Settings::getNumber(const std::string& name, double fallback, double lo, double hi, bool whole) const {
    const auto v = find(name);
    if (!v) return fallback;
    auto n = parseNumber(*v);
    // Both bounds are allowed, and nothing is clamped: 12 in a range of 0 to 10 gives the
    // fallback, not 10.
    if (n && *n >= lo && *n <= hi && (!whole || std::floor(*n) == *n)) return *n;
    warnOnce("setting " + name + "=\"" + v->substr(0, 60) + "\" is not " + (whole ? "a whole number" : "a number") +
                   " from " + shortNumber(lo) + " to " + shortNumber(hi) + "; " + shortNumber(fallback) + " is used");
    return fallback;
}

void Settings::warnOnce(const std::string& text) const {
    // Keyed by the whole message, so a different bad value for the same setting is logged again.
    if (warned_.insert(text).second) stage::logWarn(text);
}

bool Settings::has(const std::string& name) const { return find(name).has_value(); }

std::string Settings::envName(std::string_view name) {
    std::string out = "GLIMMER_";
    for (unsigned char c : name) {
        // Different names can meet here: "a.b" and "a-b" both read GLIMMER_A_B.
        out += std::isalnum(c) ? static_cast<char>(std::toupper(c)) : '_';
    }
    return out;
}

}  // namespace platform
