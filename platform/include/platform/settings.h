#pragma once
// Service identifiers and addresses (advert ids, feed and page addresses, ...).
// Each is a named setting with a built-in default that a tester or packager can
// override without rebuilding: `--set NAME=VALUE` on the command line beats the
// environment variable GLIMMER_<NAME> (upper-cased, other characters as '_'),
// which beats the default. There is deliberately no configuration file.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Settings {
public:
    void setDefault(const std::string& name, const std::string& value);
    /// A number setting: its default and the range a value must lie in (whole numbers only when
    /// `whole`). A value outside it, or no number at all, is logged once and the default used.
    void setNumberDefault(const std::string& name, double value, double lo, double hi, bool whole = false);
    /// The names of the number settings, in order.
    std::vector<std::string> numberNames() const;

    /// Takes `--set NAME=VALUE` and `--set=NAME=VALUE` out of `args`; the other
    /// arguments stay in order. Malformed ones are dropped with a warning.
    void parseArgs(std::vector<std::string>& args);

    /// Reads the process environment. Variables are matched when a setting is
    /// looked up, so defaults may be declared before or after this.
    void loadEnv();
    /// Same with an explicit "KEY=VALUE" list (nullptr-terminated, like environ).
    void loadEnv(const char* const* envp);

    /// The winning value, or "" when the setting has none.
    std::string get(const std::string& name) const;
    std::optional<std::string> find(const std::string& name) const;
    /// The value as a number; `fallback` when missing or not a number. For a number setting
    /// (setNumberDefault) a value outside its range, or none that is a number, gives its default.
    double getNumber(const std::string& name, double fallback) const;
    /// The same held to lo..hi (and to whole numbers when `whole`): `fallback` otherwise, logged
    /// once.
    double getNumber(const std::string& name, double fallback, double lo, double hi, bool whole = false) const;
    bool has(const std::string& name) const;

    /// GLIMMER_ followed by the name upper-cased, every non-alphanumeric as '_'.
    static std::string envName(std::string_view name);

private:
    struct Range {
        double value, lo, hi;
        bool whole;
    };
    /// Logs a warning about a setting's value the first time these settings see it (settings are
    /// read on one thread).
    void warnOnce(const std::string& text) const;
    std::map<std::string, Range> ranges_;  // the number settings
    mutable std::set<std::string> warned_;
    std::vector<std::string> numberOrder_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> env_;   // by variable name
    std::map<std::string, std::string> args_;  // by setting name
};

}  // namespace platform
