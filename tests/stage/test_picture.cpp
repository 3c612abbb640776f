#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "stage/image.h"
#include "stage/xml_records.h"

namespace {

std::string pngBytes(int w, int h) {
    stage::Image img(w, h, stage::argb(200, 90, 40));
    auto path = std::filesystem::temp_directory_path() / ("picture_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    EXPECT_TRUE(img.savePng(path.string()));
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::filesystem::remove(path);
    return ss.str();
}

std::uint32_t crc32(const std::string& s, std::size_t from, std::size_t len) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < from + len; ++i) {
        c ^= static_cast<unsigned char>(s[i]);
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

void put32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) s[at + k] = char(v >> (24 - 8 * k) & 0xFF);
}

// A small file whose header claims a giant picture: decoding it whole would need gigabytes.
std::string bomb(std::uint32_t side) {
    std::string s = pngBytes(8, 8);
    put32(s, 16, side);  // IHDR width
    put32(s, 20, side);  // IHDR height
    put32(s, 29, crc32(s, 12, 17));
    return s;
}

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
