#pragma once
// Picture bytes for the download tests: real PNGs of any size, and a PNG whose header lies.
#include <cstdint>
#include <string>

#include "stage/image.h"

namespace test_pictures {

inline std::string pngBytes(int w, int h, std::uint32_t colour = stage::argb(200, 90, 40)) {
    return stage::Image(w, h, colour).encodePng();
}

inline std::uint32_t crc32(const std::string& s, std::size_t from, std::size_t len) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < from + len; ++i) {
        c ^= static_cast<unsigned char>(s[i]);
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

inline void put32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) s[at + k] = char(v >> (24 - 8 * k) & 0xFF);
}

/// A small file whose header claims a `side` × `side` picture (with a valid header checksum):
/// decoded whole it would need gigabytes.
inline std::string pngBomb(std::uint32_t side) {
    std::string s = pngBytes(8, 8);
    put32(s, 16, side);  // IHDR width
    put32(s, 20, side);  // IHDR height
    put32(s, 29, crc32(s, 12, 17));
    return s;
}

}  // namespace test_pictures
