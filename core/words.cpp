/*
 * Translates through the services' catalogue and fills placeholders in order.
 */
#include "core/words.h"

#include "core/services.h"
#include "platform/catalog.h"

namespace glimmer {

const std::string& tr(const std::string& english) {
    const platform::Catalog* c = services().words;
    // Without a catalogue the result is the caller's own string and lives only as long.
    return c ? c->lookup(english) : english;
}

std::string trFormat(const std::string& english, std::initializer_list<std::string> values) {
    std::string out = tr(english);
    std::size_t at = 0;
    for (const auto& v : values) {
        at = out.find("{}", at);
        if (at == std::string::npos) break;
        out.replace(at, 2, v);
        // Steps past the inserted text, so a "{}" within a value stays.
        at += v.size();
    }
    return out;
}

const std::string& language() { return services().language; }

}  // namespace glimmer
