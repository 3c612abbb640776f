/*
 * Cuts fields out of underscore-joined names without copying, so a result is valid only while the
 * caller's string lives.
 */
#include "core/names.h"

#include <charconv>

namespace glimmer {

std::string_view nameField(std::string_view name, int k) {
    if (k < 0) return {};
    std::size_t start = 0;
    for (int i = 0; i < k; ++i) {
        auto sep = name.find('_', start);
        if (sep == std::string_view::npos) return {};
        start = sep + 1;
    }
    // In "a__b" field 1 is empty, the same result as a missing field.
    auto end = name.find('_', start);
    return name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

int nameNumber(std::string_view name, int k) {
    std::string_view f = nameField(name, k);
    int n = 0;
    auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), n);
    // Parsing stops at the first non-digit, so "12b" fails the end check; "-3" parses but is
    // negative.
    if (ec != std::errc() || end != f.data() + f.size() || f.empty() || n < 0) return -1;
    return n;
}

}  // namespace glimmer
