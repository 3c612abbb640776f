#pragma once
// JPEG bytes for the picture tests and benchmarks, made with libjpeg: plain and progressive
// pictures of any size, and a progressive one whose last scan comes again and again (every
// repeat is decoded anew, so a few hundred kilobytes keep a decoder busy for minutes).
// Whoever includes this links libjpeg.
#include <cstdio>
#include <jpeglib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test_pictures {

struct JpegOptions {
    bool progressive = false;
    int quality = 90;
    bool grey = false;
    bool flat = false;       // one colour all over: every scan but the first is almost empty
    int repeatLastScan = 0;  // extra copies of the last scan, before the end marker
};

/// A w × h picture: colour bands and a diagonal, so that it does not compress to nothing (or one
/// colour, `flat`).
inline std::string jpegBytes(int w, int h, JpegOptions o = {}) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&c, &out, &outSize);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = o.grey ? 1 : 3;
    c.in_color_space = o.grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, o.quality, TRUE);
    if (o.progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(std::size_t(w) * std::size_t(c.input_components));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &row[std::size_t(x) * std::size_t(c.input_components)];
            p[0] = static_cast<unsigned char>(o.flat ? 120 : (x / 16 * 40) & 255);
            if (o.flat && !o.grey) {
                p[1] = 200;
                p[2] = 60;
            } else if (!o.grey) {
                p[1] = static_cast<unsigned char>((y / 16 * 60) & 255);
                p[2] = static_cast<unsigned char>(x == y ? 255 : (x ^ y) & 255);
            }
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string bytes(reinterpret_cast<char*>(out), outSize);
    std::free(out);
    if (o.repeatLastScan > 0) {
        // The last scan runs from the last start-of-scan marker to the end marker.
        std::size_t sos = bytes.rfind("\xff\xda", std::string::npos, 2);
        std::size_t eoi = bytes.size() - 2;
        std::string scan = bytes.substr(sos, eoi - sos);
        std::string more;
        more.reserve(scan.size() * std::size_t(o.repeatLastScan));
        for (int i = 0; i < o.repeatLastScan; ++i) more += scan;
        bytes.insert(eoi, more);
    }
    return bytes;
}

}  // namespace test_pictures
