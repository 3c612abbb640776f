/*
 * Feeds fixed strings to the functions that read a house advertisement's reply, build its
 * addresses and read a games feed, and compares the results; nothing is fetched. A reply is first
 * turned into a show flag and a picture path, and the path has to pass houseAdPictureUrl before it
 * becomes an address, so a reply can say yes and still give no picture. Unusable input gives a
 * false flag, an empty optional or empty entries.
 */
#include <gtest/gtest.h>

#include "promo/feed.h"
#include "promo/house_ad.h"

using namespace glimmer;

TEST(HouseAdReply, OnlyExactlyYesInTheSecondFieldShowsTheThirdFieldsPicture) {
    struct Case {
        const char* reply;
        bool show;
        // Expected even where show is false, since the third field is read either way. Fields
        // count by position, not by name, and a value runs from the first "=" to the next:
        // b=yes=more reads as yes.
        const char* path;
    } cases[] = {
        {"x=1&x=yes&y=img/a.jpg", true, "img/a.jpg"},
        {"a=1&b=no&c=img/a.jpg", false, "img/a.jpg"},
        {"a=1&b=YES&c=img/a.jpg", false, "img/a.jpg"},
        {"a=1&b=yes ", false, ""},
        {"a=1&b=yes", false, ""},  // fewer than three fields: no advertisement
        {"b=yes", false, ""},
        {"", false, ""},
        {"a&yes&img/a.jpg", false, ""},  // a field without "=" has an empty value
        {"a=1&b=yes=more&c=img/a.jpg=junk&d=4", true, "img/a.jpg"},
        {"&=yes&=p.png", true, "p.png"},
        {"a=1&b=yes&c=", true, ""},
        // A reply as a script prints it, its line ending trimmed; a line break inside stays.
        {"a=1&b=yes&c=img/a.jpg\n", true, "img/a.jpg"},
        {"a=1&b=yes&c=img/a.jpg\r\n", true, "img/a.jpg"},
        {"a=1&b=yes&c=img/a.jpg\n\n", true, "img/a.jpg"},
        {"a=1&b=yes\n", false, ""},
        {"a=1&b=yes\n&c=img/a.jpg", false, "img/a.jpg"},
        {"a=1&b=yes&c=img/a.jpg \n", true, "img/a.jpg "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        auto r = parseHouseAdReply(c.reply);
        EXPECT_EQ(r.show, c.show);
        EXPECT_EQ(r.picturePath, c.path);
    }
}

TEST(HouseAdReply, ThePictureComesOnlyFromAPlainRelativePathOnThePortal) {
    // A percent sign in a path is itself encoded, so a%2e.png becomes a%252e.png and decoding it
    // once gives back the same name, not one with a dot in its place.
    const std::string portal = "https://portal.example";
    struct Case {
        std::string path;
        const char* url;  // nullptr: refused
    } cases[] = {
        {"img/a.jpg", "https://portal.example/img/a.jpg"},
        {"ads/big banner.png", "https://portal.example/ads/big%20banner.png"},
        {"a%2e.png", "https://portal.example/a%252e.png"},
        {"//evil.example/a.png", nullptr},
        {"../a.png", nullptr},
        {"img/../../a.png", nullptr},
        {"/etc/passwd", nullptr},
        {"http://evil.example/a.png", nullptr},
        {"javascript:alert(1)", nullptr},
        {"user@evil.example/a.png", nullptr},
        {"img\\a.png", nullptr},
        {"a.png?x=1", nullptr},
        {"a.png#top", nullptr},
        {std::string("a\x01.png"), nullptr},
        {"a\n.png", nullptr},
        {"\xc3\xa9.png", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto url = houseAdPictureUrl(portal, c.path);
        EXPECT_EQ(url.has_value(), c.url != nullptr);
        if (url && c.url) {
            EXPECT_EQ(*url, c.url);
        }
    }
    // The slash that ends the portal address is not doubled when the path is added.
    EXPECT_EQ(houseAdPictureUrl("http://127.0.0.1:8080/", "a.png").value(), "http://127.0.0.1:8080/a.png");
}

TEST(HouseAdReply, QueryAndClickThroughCarryTheirValuesEncoded) {
    // Unencoded, the & and = in the domain would start another parameter, and the # in the
    // campaign below would turn the rest into a fragment.
    EXPECT_EQ(houseAdQueryUrl("http://p.example", "glimmer pet", "a&b=c"),
              "http://p.example/data/returneaza-date.php?game=glimmer%20pet&domain=a%26b%3Dc");
    EXPECT_EQ(houseAdClickUrl("https://promo.example/", "desk.top", "glimmer#1"),
              "https://promo.example/?source=desk.top&type=ad&campaign=glimmer%231");
    EXPECT_EQ(urlEncode("Az09-._~ /?%\xff"), "Az09-._~%20%2F%3F%25%FF");
}

TEST(GamesFeed, TheFirstElevenGamesInOrderAndEmptyAddressesForTheMissingOnes) {
    std::string xml = "<root>";
    for (int i = 0; i < 13; ++i)
        xml += "<game><image> http://img/" + std::to_string(i) + ".png </image><link>http://link/" + std::to_string(i) +
               "</link></game>";
    xml += "</root>";
    auto games = parseGamesFeed(xml, 11);
    ASSERT_EQ(games.size(), 11u);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(games[i].image, "http://img/" + std::to_string(i) + ".png");
        EXPECT_EQ(games[i].link, "http://link/" + std::to_string(i));
    }
    // One game in, eleven entries out: the list is padded to the requested length, so every index
    // below 11 can be read.
    auto few = parseGamesFeed("<r><game><image>a</image></game></r>", 11);
    ASSERT_EQ(few.size(), 11u);
    EXPECT_EQ(few[0].image, "a");
    EXPECT_EQ(few[0].link, "");
    EXPECT_EQ(few[10].image, "");
    // The last input holds one complete game but never closes its root, and even that game is not
    // kept.
    for (const char* bad : {"", "<html><body>oops", "plain text", "<r><game><image>a</image></game>"}) {
        auto g = parseGamesFeed(bad, 11);
        ASSERT_EQ(g.size(), 11u);
        EXPECT_EQ(g[0].image, "") << bad;
    }
}
