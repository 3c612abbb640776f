/*
 * Turns the more-games XML into a fixed number of tiles. The vector is sized first and records are
 * written over it by index, so a short or unreadable feed leaves blank entries.
 */
#include "promo/feed.h"

#include "stage/log.h"
#include "stage/xml_records.h"

namespace glimmer {

namespace {
std::string trimmed(const std::string& s) {
    auto a = s.find_first_not_of(" \t\r\n");
    // Without this return, whitespace-only text would make the substr below throw.
    if (a == std::string::npos) return {};
    auto b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}
}  // namespace

std::vector<FeedGame> parseGamesFeed(std::string_view xml, std::size_t count) {
    std::vector<FeedGame> games(count);
    auto records = stage::readXmlRecords(xml, "game", {"image", "link"}, count);
    if (!records) {
        stage::logWarn("more games: the feed is not an XML document; the tiles stay empty");
        return games;
    }
    for (std::size_t i = 0; i < records->size(); ++i) {
        games[i].image = trimmed((*records)[i][0]);
        games[i].link = trimmed((*records)[i][1]);
    }
    return games;
}

}  // namespace glimmer
