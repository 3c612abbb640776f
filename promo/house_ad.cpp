/*
 * Turns settings into addresses and the portal's reply into a decision, using plain string work
 * that keeps no state between calls. The parser hands the picture path on unchecked, so it has to
 * pass through houseAdPictureUrl before anything is fetched. Base addresses lose their trailing
 * slashes, and values are percent-encoded as they are joined on.
 */
#include "promo/house_ad.h"

#include <vector>

namespace glimmer {

namespace {
std::string_view fieldValue(std::string_view field) {
    auto eq = field.find('=');
    if (eq == std::string_view::npos) return {};
    auto rest = field.substr(eq + 1);
    // With no second "=", find gives npos and the whole rest is kept; "b=yes=1" gives "yes".
    return rest.substr(0, rest.find('='));
}

std::string trimSlash(std::string_view base) {
    std::string b(base);
    while (!b.empty() && b.back() == '/') b.pop_back();
    return b;
}
}  // namespace

HouseAdReply parseHouseAdReply(std::string_view reply) {
    // A script that prints its answer usually ends it with a line break: that is no part of it.
    while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r')) reply.remove_suffix(1);
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // Only the first three fields matter; the rest of a long reply is never split.
    while (fields.size() < 3) {
        auto amp = reply.find('&', start);
        // The third field also ends at its "&": "a=1&b=yes&c=p.png&d=2" leaves "c=p.png" in
        // fields[2]. An empty reply still yields one empty field.
        fields.push_back(reply.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start));
        if (amp == std::string_view::npos) break;
        start = amp + 1;
    }
    HouseAdReply out;
    if (fields.size() < 3) return out;
    out.show = fieldValue(fields[1]) == "yes";
    // The fields are views into the caller's reply, so the path is copied to outlive it.
    out.picturePath = std::string(fieldValue(fields[2]));
    return out;
}

std::string urlEncode(std::string_view s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        // Where char is signed, a byte from 0x80 up would be negative and index hex out of range
        // below.
        auto c = static_cast<unsigned char>(ch);
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string houseAdQueryUrl(std::string_view portal, std::string_view game, std::string_view host) {
    return trimSlash(portal) + "/data/returneaza-date.php?game=" + urlEncode(game) + "&domain=" + urlEncode(host);
}

std::string houseAdClickUrl(std::string_view promotion, std::string_view host, std::string_view game) {
    return trimSlash(promotion) + "/?source=" + urlEncode(host) + "&type=ad&campaign=" + urlEncode(game);
}

std::optional<std::string> houseAdPictureUrl(std::string_view portal, std::string_view path) {
    if (path.empty() || path.size() > 1024 || path.front() == '/') return std::nullopt;
    for (char ch : path) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7f || ch == '@' || ch == '\\' || ch == '?' || ch == '#' || ch == ':') return std::nullopt;
    }
    if (path.find("//") != std::string_view::npos || path.find("..") != std::string_view::npos) return std::nullopt;
    std::string out = trimSlash(portal);
    std::size_t start = 0;
    // Slashes are kept while segments are encoded: "img/a b.png" appends "/img/a%20b.png". The
    // "<=" lets a path ending in "/" add its last, empty segment. A "%" already in the path
    // becomes "%25".
    while (start <= path.size()) {
        auto slash = path.find('/', start);
        auto seg = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        out += '/';
        out += urlEncode(seg);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return out;
}

}  // namespace glimmer
