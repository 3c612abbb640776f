#include <gtest/gtest.h>


#include "stage/image.h"
#include "stage/xml_records.h"
#include "support/pictures.h"

namespace {

using test_pictures::pngBytes;

std::string bomb(std::uint32_t side) { return test_pictures::pngBomb(side); }

}  // namespace

TEST(Picture, OnlyPngAndJpegWithinTheSizeLimitAreDecoded) {
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10'/></svg>";
    struct Case {
        const char* name;
        std::string bytes;
        int maxSide;
        int width;  // 0: refused
    } cases[] = {
        {"a PNG", pngBytes(40, 30), 4096, 40},
        {"a PNG at the limit", pngBytes(64, 16), 64, 64},
        {"a PNG over the limit", pngBytes(65, 16), 64, 0},
        {"an HTML page", "<!doctype html><html><body>hello</body></html>", 4096, 0},
        {"an SVG picture", svg, 4096, 0},
        {"a decompression bomb", bomb(60000), 4096, 0},
        {"a PNG cut short", pngBytes(40, 30).substr(0, 40), 4096, 0},
        {"a JPEG signature then rubbish", std::string("\xff\xd8\xff\xe0") + std::string(200, 'z'), 4096, 0},
        {"nothing", "", 4096, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto img = stage::Image::decodePicture(c.bytes, c.maxSide);
        EXPECT_EQ(img.width, c.width);
        EXPECT_EQ(img.empty(), c.width == 0);
    }
}

TEST(XmlRecords, FieldsOfTheNamedChildrenInOrderAndNothingElse) {
    auto r = stage::readXmlRecords(
        "<?xml version='1.0'?><feed><game><link>L0</link><image>I0</image><image>second</image></game>"
        "<other/><game a='1'><image>I1</image></game><game><image><![CDATA[I2]]></image><link>L2</link></game></feed>",
        "game", {"image", "link"}, 2);
    ASSERT_TRUE(r.has_value());
    ASSERT_EQ(r->size(), 2u);
    EXPECT_EQ((*r)[0], (std::vector<std::string>{"I0", "L0"}));
    EXPECT_EQ((*r)[1], (std::vector<std::string>{"I1", ""}));

    for (const char* bad : {"", "not xml at all", "<feed><game><image>x</image>", "<a></b>", "{\"game\":1}"}) {
        EXPECT_FALSE(stage::readXmlRecords(bad, "game", {"image"}, 11).has_value()) << bad;
    }
}

TEST(XmlRecords, EntitiesDeclaredInTheDocumentAreNeverExpanded) {
    const std::string laughs =
        "<?xml version='1.0'?><!DOCTYPE feed [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
        "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'><!ENTITY x SYSTEM 'file:///etc/passwd'>]>"
        "<feed><game><image>&c;</image><link>&x;</link></game></feed>";
    auto r = stage::readXmlRecords(laughs, "game", {"image", "link"}, 11);
    ASSERT_TRUE(r.has_value());
    ASSERT_EQ(r->size(), 1u);
    EXPECT_EQ((*r)[0][0], "&c;");
    EXPECT_EQ((*r)[0][1], "&x;");
}

TEST(Picture, APictureCanComeShrunkToFitASquare) {
    struct Case {
        int w, h, fit, outW, outH;
    } cases[] = {
        {400, 200, 100, 100, 50}, {200, 400, 100, 50, 100}, {80, 60, 100, 80, 60}, {300, 300, 0, 300, 300},
        {1000, 3, 100, 100, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " into " + std::to_string(c.fit));
        auto img = stage::Image::decodePicture(pngBytes(c.w, c.h), 4096, c.fit);
        EXPECT_EQ(img.width, c.outW);
        EXPECT_EQ(img.height, c.outH);
    }
    EXPECT_TRUE(stage::Image::decodePicture(bomb(60000), 4096, 100).empty()) << "the size check comes first";
}
