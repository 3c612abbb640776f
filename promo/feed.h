#pragma once
// The more-games feed: a root element whose `game` children each carry an `image` (the tile's
// picture) and a `link` (the page a tap opens).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace glimmer {

struct FeedGame {
    std::string image;
    std::string link;
};

/// The first `count` games of the feed, in order; a game missing from the feed (or a feed that is
/// not XML at all) leaves empty addresses in its place, so the result always has `count` entries.
std::vector<FeedGame> parseGamesFeed(std::string_view xml, std::size_t count);

}  // namespace glimmer
