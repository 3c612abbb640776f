// Any bytes as the portal's reply: whatever it says, a picture address is only ever built on the
// portal itself, from a plain relative path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "promo/house_ad.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto reply = glimmer::parseHouseAdReply(text);
    if (reply.picturePath.size() > size) std::abort();
    const std::string portal = "https://portal.example";
    for (std::string_view path : {std::string_view(reply.picturePath), text}) {
        auto url = glimmer::houseAdPictureUrl(portal, path);
        if (!url) continue;
        if (url->rfind(portal + "/", 0) != 0) std::abort();
        std::string rest = url->substr(portal.size());
        if (rest.find("//") != std::string::npos || rest.find("..") != std::string::npos ||
            rest.find_first_of("@\\?#: ") != std::string::npos)
            std::abort();
    }
    return 0;
}
