#pragma once
// The game's words in the family's language: message catalogues as msgfmt compiles them (.mo),
// one per language, `<localeDir>/<language>/LC_MESSAGES/glimmerpet.mo`.
//
// The catalogues are read here rather than through the C library's gettext(): that one only
// looks a catalogue up once the system has the locale itself installed (a family's computer set
// to German but without a generated de_DE locale would get English), and its language is
// process-wide. The files, the way a language is chosen from the environment and the fallback
// to English are gettext's own.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

/// The text domain of the game's catalogues.
inline constexpr const char* kTextDomain = "glimmerpet";

class Catalog {
public:
    /// Reads a compiled catalogue. Nothing (and a log line) for a missing or malformed file.
    static std::optional<Catalog> load(const std::filesystem::path& moFile);
    /// Parses the bytes of a compiled catalogue (either byte order).
    static std::optional<Catalog> parse(const std::string& bytes);

    /// The translation of `msgid`, or `msgid` itself when the catalogue has none.
    const std::string& lookup(const std::string& msgid) const;
    bool has(const std::string& msgid) const { return entries_.count(msgid) > 0; }
    std::size_t size() const { return entries_.size(); }

private:
    std::unordered_map<std::string, std::string> entries_;
};

/// The languages the environment asks for, most wanted first, each as given and then without
/// its territory ("de_AT", "de"); codesets and modifiers are dropped. As with gettext: the locale
/// of messages is LC_ALL, else LC_MESSAGES, else LANG; when it is unset, "C" or "POSIX" the
/// answer is empty (English). Otherwise LANGUAGE, a colon-separated list, comes first.
/// `getenv` reads one variable (null or "" when unset).
std::vector<std::string> wantedLanguages(const std::function<const char*(const char*)>& getenv);
std::vector<std::string> wantedLanguages();

/// The file of one language's catalogue under `localeDir`.
std::filesystem::path catalogPath(const std::filesystem::path& localeDir, const std::string& language);

/// The first of `wanted` that has a catalogue under `localeDir` ("en" when none has).
std::string chooseLanguage(const std::filesystem::path& localeDir, const std::vector<std::string>& wanted);

}  // namespace platform
