/*
 * Reads gettext .mo files into a map from message id to translation, and works out which language
 * to use. The environment gives an ordered list of languages, chooseLanguage takes the first one
 * that has a file under the locale directory, and load parses a file such as catalogPath names.
 * lookup falls back to the message itself, so a gap in a translation shows the original words.
 */
#include "platform/catalog.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "stage/log.h"

namespace platform {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kMagicSwapped = 0xde120495;

// Reverses the four bytes: 0xde120495 becomes 0x950412de.
std::uint32_t swap32(std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

// Drops ".UTF-8" and "@euro" from "de_DE.UTF-8@euro".
std::string bareLanguage(std::string s) {
    if (auto at = s.find_first_of(".@"); at != std::string::npos) s.resize(at);
    return s;
}

// Keeps the first place of each language: LANGUAGE "de_AT:de_DE" with LANG "de_DE" gives de_AT,
// de, de_DE, since the later "de" is already there.
void addWithParent(std::vector<std::string>& out, const std::string& lang) {
    auto add = [&out](const std::string& l) {
        if (l.empty() || l == "C" || l == "POSIX") return;
        for (const auto& o : out)
            if (o == l) return;
        out.push_back(l);
    };
    add(lang);
    if (auto us = lang.find('_'); us != std::string::npos) add(lang.substr(0, us));
}

}  // namespace

std::optional<Catalog> Catalog::parse(const std::string& bytes) {
    auto word = [&bytes](std::size_t at, bool swapped, std::uint32_t& out) {
        if (at + 4 > bytes.size()) return false;
        std::uint32_t v = std::uint32_t(std::uint8_t(bytes[at])) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
                          std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 |
                          std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
        out = swapped ? swap32(v) : v;
        return true;
    };
    std::uint32_t magic = 0;
    // The first word is read as little-endian; a file written in the other byte order then shows
    // the swapped magic, and the words after it are swapped back.
    if (!word(0, false, magic) || (magic != kMagic && magic != kMagicSwapped)) return std::nullopt;
    const bool swapped = magic == kMagicSwapped;
    std::uint32_t revision = 0, count = 0, originals = 0, translations = 0;
    if (!word(4, swapped, revision) || !word(8, swapped, count) || !word(12, swapped, originals) ||
        !word(16, swapped, translations))
        return std::nullopt;
    if ((revision >> 16) > 1) return std::nullopt;  // a major revision this reader does not know
    // Each entry takes 8 bytes in a table, so a count above this cannot be real; the check bounds
    // the loop below.
    if (count > bytes.size() / 8) return std::nullopt;
    // A table row is a length and then an offset from the start of the file. With a table at 28,
    // row 2 has its length at 44 and its offset at 48.
    auto string = [&](std::uint32_t table, std::uint32_t i, std::string& out) {
        std::uint32_t length = 0, offset = 0;
        if (!word(std::size_t(table) + 8 * std::size_t(i), swapped, length) ||
            !word(std::size_t(table) + 8 * std::size_t(i) + 4, swapped, offset))
            return false;
        if (std::size_t(offset) + length > bytes.size()) return false;
        out.assign(bytes, offset, length);
        return true;
    };
    Catalog c;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string id, text;
        if (!string(originals, i, id) || !string(translations, i, text)) return std::nullopt;
        if (id.empty()) continue;  // the header
        // Plural entries hold "singular\0plural"; the game's words have no plurals, so the
        // singular stands for the entry.
        if (auto nul = id.find('\0'); nul != std::string::npos) id.resize(nul);
        if (auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
        // A context ("ctx\x04id") is not used by the game; the id alone finds it.
        if (auto eot = id.find('\x04'); eot != std::string::npos) id.erase(0, eot + 1);
        // Untranslated entries are left out so that lookup returns the id. emplace keeps the first
        // of two entries whose ids became equal after the cuts above.
        if (!text.empty()) c.entries_.emplace(std::move(id), std::move(text));
    }
    return c;
}

std::optional<Catalog> Catalog::load(const std::filesystem::path& moFile) {
    std::ifstream in(moFile, std::ios::binary);
    if (!in) {
        stage::logWarn("no message catalogue at " + moFile.string());
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    auto c = parse(bytes.str());
    if (!c) stage::logWarn("the message catalogue " + moFile.string() + " cannot be read; the game speaks English");
    return c;
}

// May return a reference to msgid itself, so the argument must outlive the use of the result.
const std::string& Catalog::lookup(const std::string& msgid) const {
    auto it = entries_.find(msgid);
    return it == entries_.end() ? msgid : it->second;
}

std::vector<std::string> wantedLanguages(const std::function<const char*(const char*)>& getenv) {
    auto var = [&getenv](const char* name) -> std::string {
        const char* v = getenv(name);
        return v ? std::string(v) : std::string();
    };
    std::string locale = var("LC_ALL");
    if (locale.empty()) locale = var("LC_MESSAGES");
    if (locale.empty()) locale = var("LANG");
    locale = bareLanguage(locale);
    std::vector<std::string> out;
    // A C or POSIX locale turns translation off, even when LANGUAGE names languages.
    if (locale.empty() || locale == "C" || locale == "POSIX") return out;
    std::string list = var("LANGUAGE");
    for (std::size_t start = 0; start <= list.size();) {
        auto colon = list.find(':', start);
        std::string item = list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        addWithParent(out, bareLanguage(item));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    addWithParent(out, locale);
    return out;
}

std::vector<std::string> wantedLanguages() {
    return wantedLanguages([](const char* name) { return std::getenv(name); });
}

std::filesystem::path catalogPath(const std::filesystem::path& localeDir, const std::string& language) {
    return localeDir / language / "LC_MESSAGES" / (std::string(kTextDomain) + ".mo");
}

std::string chooseLanguage(const std::filesystem::path& localeDir, const std::vector<std::string>& wanted) {
    for (const auto& lang : wanted) {
        // With the error code, a path that cannot be examined counts as no file instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(catalogPath(localeDir, lang), ec)) return lang;
    }
    return "en";
}

}  // namespace platform
