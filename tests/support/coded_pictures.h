#pragma once
// Picture bytes for the picture tests and benchmarks made with libjpeg and libpng: plain and
// progressive JPEGs of any size, a progressive one whose last scan comes again and again (every
// repeat is decoded anew, so a few hundred kilobytes keep a decoder busy for minutes), and PNGs
// of every colour type, interlaced or not. Whoever includes this links libjpeg and libpng.
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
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

struct PngOptions {
    int colourType = PNG_COLOR_TYPE_RGB_ALPHA;  // PNG_COLOR_TYPE_GRAY, _PALETTE, _RGB ...
    int bitDepth = 8;
    bool interlaced = false;
    bool transparentIndex = false;  // a palette picture whose first entry is see-through (tRNS)
};

/// A w × h PNG of the straight RGBA pixels `at(x, y)` gives (0xRRGGBBAA), written as `o` says:
/// grey types take the red channel, a palette holds the picture's first 256 colours.
template <class At>
std::string pngOf(int w, int h, At at, PngOptions o = {}) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out, [](png_structp p, png_bytep d, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(d), n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), o.bitDepth, o.colourType,
                 o.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<std::uint32_t> palette;
    if (o.colourType == PNG_COLOR_TYPE_PALETTE) {
        for (int y = 0; y < h && palette.size() < 256; ++y)
            for (int x = 0; x < w && palette.size() < 256; ++x)
                if (std::find(palette.begin(), palette.end(), at(x, y)) == palette.end()) palette.push_back(at(x, y));
        std::vector<png_color> entries;
        for (auto c : palette)
            entries.push_back({png_byte(c >> 24), png_byte(c >> 16), png_byte(c >> 8)});
        png_set_PLTE(png, info, entries.data(), int(entries.size()));
        if (o.transparentIndex) {
            png_byte alpha = 0;
            png_set_tRNS(png, info, &alpha, 1, nullptr);
        }
    }
    png_write_info(png, info);
    const int channels = o.colourType == PNG_COLOR_TYPE_GRAY ? 1 : o.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                         : o.colourType == PNG_COLOR_TYPE_PALETTE ? 1 : o.colourType == PNG_COLOR_TYPE_RGB ? 3 : 4;
    const int bytes = o.bitDepth == 16 ? 2 : 1;
    std::vector<png_byte> row(std::size_t(w) * std::size_t(channels * bytes) + 8);
    int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::uint32_t c = at(x, y);
                unsigned v[4] = {c >> 24 & 255, c >> 16 & 255, c >> 8 & 255, c & 255};
                unsigned pick[4] = {v[0], v[1], v[2], v[3]};
                if (o.colourType == PNG_COLOR_TYPE_GRAY_ALPHA) pick[1] = v[3];
                if (o.colourType == PNG_COLOR_TYPE_PALETTE)
                    pick[0] = unsigned(std::find(palette.begin(), palette.end(), c) - palette.begin());
                for (int k = 0; k < channels; ++k) {
                    std::size_t at8 = (std::size_t(x) * std::size_t(channels) + std::size_t(k)) * std::size_t(bytes);
                    if (bytes == 2) {
                        row[at8] = png_byte(pick[k]);  // the low byte equal to the high one: 0xABAB
                        row[at8 + 1] = png_byte(pick[k]);
                    } else {
                        row[at8] = png_byte(pick[k]);
                    }
                }
            }
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace test_pictures
