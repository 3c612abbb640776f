/*
 * Checks the decoding of untrusted pictures and the reading of records from XML feeds. Pictures
 * are made in memory, decoded through Image::decodePicture and compared by size, by colour or by
 * the reason given for a refusal. Colours are compared as premultiplied ARGB, so the source
 * patterns, written as straight RGBA, are converted first. Memory use is measured in a forked
 * child under an address-space limit, which leaves the test process itself unlimited.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "stage/image.h"
#include "stage/xml_records.h"
#include "support/coded_pictures.h"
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
        // The limit is inclusive and applies to the longer side: with 64, a picture 64 wide is
        // decoded and one 65 wide is refused.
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
        // A refusal shows as an empty image of width 0, not as an exception.
        EXPECT_EQ(img.empty(), c.width == 0);
    }
}

// Values come back in the order the fields were asked for, not in document order: the first game
// has its link before its image, yet the result is I0, L0. A repeated field keeps its first value,
// a missing one gives an empty string, and the limit of 2 leaves the third game out.
TEST(XmlRecords, FieldsOfTheNamedChildrenInOrderAndNothingElse) {
    auto r = stage::readXmlRecords(
        "<?xml version='1.0'?><feed><game><link>L0</link><image>I0</image><image>second</image></game>"
        "<other/><game a='1'><image>I1</image></game><game><image><![CDATA[I2]]></image><link>L2</link></game></feed>",
        "game", {"image", "link"}, 2);
    ASSERT_TRUE(r.has_value());
    ASSERT_EQ(r->size(), 2u);
    EXPECT_EQ((*r)[0], (std::vector<std::string>{"I0", "L0"}));
    EXPECT_EQ((*r)[1], (std::vector<std::string>{"I1", ""}));

    // Malformed input gives no value at all, which callers can tell from a well-formed feed
    // without records. The unclosed feed shows that a complete field read before the error is not
    // handed back.
    for (const char* bad : {"", "not xml at all", "<feed><game><image>x</image>", "<a></b>", "{\"game\":1}"}) {
        EXPECT_FALSE(stage::readXmlRecords(bad, "game", {"image"}, 11).has_value()) << bad;
    }
}

TEST(XmlRecords, EntitiesDeclaredInTheDocumentAreNeverExpanded) {
    // Expanded, &c; would be 10 * 10 * 10 = 1,000 letters, and each further level would multiply
    // that by ten. &x; names a local file, whose contents must not end up in a record.
    const std::string laughs =
        "<?xml version='1.0'?><!DOCTYPE feed [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
        "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'><!ENTITY x SYSTEM 'file:///etc/passwd'>]>"
        "<feed><game><image>&c;</image><link>&x;</link></game></feed>";
    auto r = stage::readXmlRecords(laughs, "game", {"image", "link"}, 11);
    ASSERT_TRUE(r.has_value());
    ASSERT_EQ(r->size(), 1u);
    // The reference comes through as literal text, so the record is kept and the document is not
    // rejected for its declarations.
    EXPECT_EQ((*r)[0][0], "&c;");
    EXPECT_EQ((*r)[0][1], "&x;");
}

TEST(Picture, APictureCanComeShrunkToFitASquare) {
    struct Case {
        // The longer side is brought down to fit and the other follows: 400 x 200 into 100 gives
        // 100 x 50. Smaller pictures are not enlarged, a fit of 0 means no shrinking, and a side
        // does not fall below 1: 1000 x 3 would give 0.3 and comes out as 1.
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
    // The small target does not help: the limit is held against the declared size, not the size
    // after shrinking.
    EXPECT_TRUE(stage::Image::decodePicture(bomb(60000), 4096, 100).empty()) << "the size check comes first";
}

namespace {

using stage::Image;
using test_pictures::jpegBytes;
using test_pictures::pngOf;

// Straight RGBA (0xRRGGBBAA) test patterns.
std::uint32_t checks(int x, int y) { return (x / 3 + y / 5) % 2 ? 0xE0402AFFu : 0x3080C080u; }

/// 0xRRGGBBAA to the image's premultiplied 0xAARRGGBB.
std::uint32_t premultiplied(std::uint32_t c) {
    return stage::argb(int(c >> 24), int(c >> 16 & 255), int(c >> 8 & 255), int(c & 255));
}

// Compares the four bytes one by one and returns the largest difference. Comparing the whole words
// would make a step of 1 in the top byte look enormous.
int channelGap(std::uint32_t p, std::uint32_t q) {
    int gap = 0;
    for (int s = 0; s < 32; s += 8) gap = std::max(gap, std::abs(int(p >> s & 255) - int(q >> s & 255)));
    return gap;
}

/// The virtual memory the process holds now, in bytes.
std::size_t mappedBytes() {
    // The first number in statm is the total mapped size, counted in pages, hence the
    // multiplication. If it cannot be read, the result is 0.
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * std::size_t(sysconf(_SC_PAGESIZE));
}

/// Decodes `bytes` in a child process that may map only `extraBytes` more than it holds already.
/// Returns the child's exit code: 0 decoded, 1 refused, anything else it ran out of memory.
int decodeWithin(const std::string& bytes, std::size_t extraBytes, int fitSide) {
    // The limit is set in a child because an unprivileged process cannot raise its hard limit
    // again; set here, it would bind the remaining tests too.
    pid_t pid = fork();
    if (pid == 0) {
        rlimit lim{};
        // Counted from what the child has mapped already, since the limit covers the whole address
        // space and not just new memory.
        lim.rlim_cur = lim.rlim_max = mappedBytes() + extraBytes;
        setrlimit(RLIMIT_AS, &lim);
        // Memory is what is measured here: however slow a busy machine is, the time limit waits.
        Image img = Image::decodePicture(bytes, {.maxSide = 4096, .fitSide = fitSide, .maxSeconds = 600});
        // _exit skips the exit handlers and stream buffers copied from the parent, which would
        // otherwise run or be written twice. Code 3 marks a picture that was decoded to the wrong
        // width.
        _exit(img.empty() ? 1 : img.width == fitSide ? 0 : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A death by signal is moved above 100 so that it cannot pass for one of the child's own
    // codes: an abort, signal 6, gives 106.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

}  // namespace

TEST(Picture, EveryKindOfPngComesOutAsItsColours) {
    const int w = 29, h = 23;  // odd sizes, so that every interlace pass is partly filled
    auto grey = [](int x, int y) {
        std::uint32_t v = (x * 9 + y * 4) & 255;
        return v << 24 | v << 16 | v << 8 | 255u;
    };
    auto greyAlpha = [](int x, int y) {
        std::uint32_t v = (x * 9) & 255;
        return v << 24 | v << 16 | v << 8 | std::uint32_t(y * 11 & 255);
    };
    // Forces the alpha byte to 255, since these formats are written without alpha and the expected
    // colours must not have any transparency either.
    auto opaque = [](int x, int y) { return checks(x, y) | 0xFFu; };
    struct Case {
        const char* name;
        // A plain function pointer: checks fits as it is, and the lambdas convert because they
        // capture nothing.
        std::uint32_t (*at)(int, int);
        test_pictures::PngOptions o;
    } cases[] = {
        {"RGBA", checks, {}},
        {"RGB", opaque, {.colourType = PNG_COLOR_TYPE_RGB}},
        {"16-bit RGB", opaque, {.colourType = PNG_COLOR_TYPE_RGB, .bitDepth = 16}},
        {"grey", grey, {.colourType = PNG_COLOR_TYPE_GRAY}},
        {"grey and alpha", greyAlpha, {.colourType = PNG_COLOR_TYPE_GRAY_ALPHA}},
        {"palette", opaque, {.colourType = PNG_COLOR_TYPE_PALETTE}},
        {"interlaced RGBA", checks, {.interlaced = true}},
        {"interlaced grey", grey, {.colourType = PNG_COLOR_TYPE_GRAY, .interlaced = true}},
        {"interlaced palette", opaque, {.colourType = PNG_COLOR_TYPE_PALETTE, .interlaced = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = pngOf(w, h, c.at, c.o);
        ASSERT_FALSE(bytes.empty());
        Image img = Image::decodePicture(bytes, 4096);
        ASSERT_EQ(img.width, w);
        ASSERT_EQ(img.height, h);
        // Collects the worst gap over all 29 * 23 = 667 pixels, so a broken format gives one
        // failure instead of hundreds. PNG is lossless, so the gap must be exactly 0.
        int worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) worst = std::max(worst, channelGap(img.at(x, y), premultiplied(c.at(x, y))));
        EXPECT_EQ(worst, 0);
    }
    // A see-through palette entry.
    std::string bytes = pngOf(4, 4, [](int x, int) { return x ? 0x102030FFu : 0x00000000u; },
                              {.colourType = PNG_COLOR_TYPE_PALETTE, .transparentIndex = true});
    Image img = Image::decodePicture(bytes, 4096);
    ASSERT_EQ(img.width, 4);
    // A fully transparent pixel is 0 in all four channels once premultiplied, while its opaque
    // neighbour keeps its colour unchanged.
    EXPECT_EQ(img.at(0, 0), 0u);
    EXPECT_EQ(img.at(1, 0), stage::argb(0x10, 0x20, 0x30));
}

TEST(Picture, AShrunkPictureIsTheMeanOfWhatItCoversInterlacedOrNot) {
    const int w = 300, h = 200;
    // 300 x 200 into 60 is a factor of exactly 5, so source blocks line up with the result's
    // pixels and the mean can be worked out without partial coverage.
    Image plain = Image::decodePicture(pngOf(w, h, checks), 4096, 60);
    Image interlaced = Image::decodePicture(pngOf(w, h, checks, {.interlaced = true}), 4096, 60);
    ASSERT_EQ(plain.width, 60);
    ASSERT_EQ(plain.height, 40);
    ASSERT_EQ(interlaced.width, 60);
    ASSERT_EQ(interlaced.height, 40);
    // Each picture pixel covers 5 × 5 of the source: three columns of one colour and two of the
    // other on each row, in 5-row bands.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            std::uint64_t sum[4] = {};
            for (int sy = y * 5; sy < y * 5 + 5; ++sy)
                for (int sx = x * 5; sx < x * 5 + 5; ++sx) {
                    // Premultiplied before it is summed, so that a see-through pixel adds colour
                    // in proportion to its alpha. Averaging the straight colours would give a
                    // different result.
                    std::uint32_t p = premultiplied(checks(sx, sy));
                    for (int k = 0; k < 4; ++k) sum[k] += p >> (8 * k) & 255;
                }
            std::uint32_t mean = 0;
            // Adding 12 before dividing by 25 rounds to the nearest: a sum of 62 (2.48) gives 2
            // and 63 (2.52) gives 3.
            for (int k = 0; k < 4; ++k) mean |= std::uint32_t((sum[k] + 12) / 25) << (8 * k);
            ASSERT_LE(channelGap(plain.at(x, y), mean), 1) << x << "," << y;
            ASSERT_LE(channelGap(interlaced.at(x, y), mean), 2) << x << "," << y << " (seven passes, each rounded)";
        }
}

TEST(Picture, JpegsComeDecodedSmallAtOnceAndInTheirColours) {
    struct Case {
        const char* name;
        // The shorter side is rounded, not cut: 640 * 100 / 960 = 66.7 gives 67, and 300 * 210 /
        // 1200 = 52.5 gives 53.
        int w, h, fit, outW, outH;
        test_pictures::JpegOptions o;
    } cases[] = {
        {"baseline", 96, 64, 0, 96, 64, {.flat = true}},
        {"baseline shrunk", 960, 640, 100, 100, 67, {.flat = true}},
        {"progressive", 320, 320, 0, 320, 320, {.progressive = true, .flat = true}},
        {"progressive shrunk", 1200, 300, 210, 210, 53, {.progressive = true, .flat = true}},
        {"grey", 200, 200, 50, 50, 50, {.grey = true, .flat = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image img = Image::decodePicture(jpegBytes(c.w, c.h, c.o), 4096, c.fit);
        ASSERT_EQ(img.width, c.outW);
        ASSERT_EQ(img.height, c.outH);
        std::uint32_t want = c.o.grey ? stage::argb(120, 120, 120) : stage::argb(120, 200, 60);
        // JPEG is lossy, so a small gap is allowed. The corner is checked as well as the middle,
        // to catch a picture that was only partly filled.
        EXPECT_LE(channelGap(img.at(c.outW / 2, c.outH / 2), want), 4);
        EXPECT_LE(channelGap(img.at(0, 0), want), 4);
    }
}

TEST(Picture, TheBiggestPicturesTheLimitsAcceptDecodeWithinAFewMegabytes) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer maps terabytes of its own: no room to limit";
#endif
    // Decoded whole, any of these needs 48 to 64 MB; shown as a tile it needs a few.
    std::string gradientPng =
        pngOf(4096, 4096, [](int x, int y) { return std::uint32_t(x & 255) << 24 | std::uint32_t(y & 255) << 16 | 0x50FFu; });
    std::string interlacedPng = pngOf(
        4096, 4096, [](int x, int y) { return std::uint32_t(x & 255) << 24 | std::uint32_t(y & 255) << 16 | 0x50FFu; },
        {.colourType = PNG_COLOR_TYPE_RGB, .interlaced = true});
    struct Case {
        const char* name;
        std::string bytes;
        // Matches the exit codes of decodeWithin. A refusal must be a clean 1: a child that dies
        // for want of memory gives another number and fails the case.
        int result;  // 0 decoded, 1 refused
    } cases[] = {
        {"a 4096 x 4096 PNG", gradientPng, 0},
        {"a 4096 x 4096 interlaced PNG", interlacedPng, 0},
        {"a 4096 x 4096 JPEG", jpegBytes(4096, 4096, {.quality = 50}), 0},
        {"a 4096 x 4096 progressive JPEG (all of it is kept until its last scan)",
         jpegBytes(4096, 4096, {.progressive = true, .quality = 50}), 1},
        {"a 1200 x 1200 progressive JPEG", jpegBytes(1200, 1200, {.progressive = true, .quality = 50}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LE(c.bytes.size(), 4u << 20) << "within the download limit";
        // The child may map 20 MiB beyond what it has. Since decodeWithin also compares the width
        // with the fit, a 0 means that the result really is 210 wide.
        EXPECT_EQ(decodeWithin(c.bytes, std::size_t(20) << 20, 210), c.result);
    }
}

TEST(Picture, ADecodeGivesUpAfterItsScansItsSecondsOrWhenTold) {
    // Its last scan 3,000 times over: each is decoded anew, for minutes in all.
    const std::string endless = jpegBytes(1024, 1024, {.progressive = true, .flat = true, .repeatLastScan = 3000});
    std::string why;
    // Sets neither a scan limit nor a time limit, so this runs on the defaults, and the reason
    // shows that the scan limit was the one reached.
    EXPECT_TRUE(Image::decodePicture(endless, {.maxSide = 4096, .fitSide = 210}, &why).empty());
    EXPECT_EQ(why, "more than 100 scans");
    const std::string fine = jpegBytes(1024, 1024, {.progressive = true, .flat = true});
    EXPECT_EQ(Image::decodePicture(fine, {.maxSide = 4096, .fitSide = 210}).width, 210) << "ten scans are fine";

    // With no time allowed, even the picture accepted just above is refused, and for another
    // reason, so the time check is separate from the scan count.
    EXPECT_TRUE(Image::decodePicture(fine, {.maxSide = 4096, .fitSide = 210, .maxSeconds = 0}, &why).empty());
    EXPECT_EQ(why, "took too long to decode");

    std::atomic<bool> cancel{true};
    const std::string png = pngOf(64, 64, checks);
    // One JPEG and one PNG, because cancelling has to work for both formats. The flag is already
    // set when the call starts.
    for (const std::string* bytes : {&fine, &png}) {
        // Cleared so that a message left by an earlier call cannot satisfy the check.
        why.clear();
        EXPECT_TRUE(Image::decodePicture(*bytes, {.maxSide = 4096, .fitSide = 210, .cancel = &cancel}, &why).empty());
        EXPECT_EQ(why, "abandoned");
    }

    // Told while it runs: with no limit of its own it would go on for minutes.
    cancel = false;
    // The flag is atomic because this thread writes it while the decoder reads it on the other.
    // The pause gives the decode time to get under way.
    std::thread teller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        cancel = true;
    });
    why.clear();
    // Both limits are raised far beyond what the picture needs, so the cancel flag is what ends
    // the decode and "abandoned" is the reason expected.
    Image img = Image::decodePicture(
        endless, {.maxSide = 4096, .fitSide = 210, .maxScans = 1000000, .maxSeconds = 1e6, .cancel = &cancel}, &why);
    // Joined before the checks: a std::thread destroyed while still joinable ends the program, and
    // this one refers to a local variable of the test.
    teller.join();
    EXPECT_TRUE(img.empty());
    EXPECT_EQ(why, "abandoned");
}
