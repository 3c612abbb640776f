#pragma once
// The house ad's conversation with the portal: the query, the reply, the picture's address and
// the page a tap opens. Everything that comes back from the server is checked here.
#include <optional>
#include <string>
#include <string_view>

namespace glimmer {

struct HouseAdReply {
    bool show = false;        // the second field's value is exactly "yes"
    std::string picturePath;  // the third field's value, unchecked
};

/// Fields split on "&"; of each, the text after its first "=" up to any next "=" (none without
/// "="). Fewer than three fields is no advertisement. Line breaks ending the reply are dropped
/// first (one inside it stays part of its field).
HouseAdReply parseHouseAdReply(std::string_view reply);

/// Percent-encodes everything but unreserved characters (letters, digits, "-._~").
std::string urlEncode(std::string_view s);

/// `portal` + "/data/returneaza-date.php?game=…&domain=…", both values encoded.
std::string houseAdQueryUrl(std::string_view portal, std::string_view game, std::string_view host);

/// `promotion` + "/?source=…&type=ad&campaign=…", both values encoded.
std::string houseAdClickUrl(std::string_view promotion, std::string_view host, std::string_view game);

/// The picture's address on the portal, or nothing when `path` is not a plain relative path:
/// no scheme, "//", "..", "@", "\", "?", "#", control or non-ASCII bytes. Each segment is
/// percent-encoded; the portal's scheme and host stay as they are.
std::optional<std::string> houseAdPictureUrl(std::string_view portal, std::string_view path);

}  // namespace glimmer
