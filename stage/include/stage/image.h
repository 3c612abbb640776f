#pragma once
// A CPU image: premultiplied ARGB32 pixels (0xAARRGGBB in native order), rows `stride` apart.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace stage {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // width * height, row-major, premultiplied

    Image() = default;
    Image(int w, int h, std::uint32_t fill = 0) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
    bool empty() const { return width <= 0 || height <= 0; }
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    std::uint32_t& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    /// Number of pixels exactly equal to an (opaque or premultiplied) ARGB value.
    std::size_t count(std::uint32_t argb) const;

    /// PNG file in and out (false / empty image on failure; never throws).
    bool savePng(const std::string& path) const;
    /// The same PNG in memory (empty on failure).
    std::string encodePng() const;
    static Image loadPng(const std::string& path);
    /// Any picture format the platform decodes (PNG, and JPEG/GIF/SVG where supported); empty on
    /// anything that is not a picture.
    static Image decode(const std::string& bytes);
    /// What decoding a downloaded picture may take.
    struct PictureLimits {
        int maxSide = 4096;  // widest and tallest picture decoded, in pixels
        int fitSide = 0;     // comes out shrunk to fit a square this wide (0: as it is)
        int maxScans = 100;  // a JPEG drawn in more passes than this is refused
        double maxSeconds = 2;  // a decode running longer than this is abandoned
        // What the JPEG decoder may hold besides the picture it makes (a progressive JPEG keeps
        // all of itself in memory until its last scan): one needing more is refused unread.
        std::size_t workBytes = std::size_t(6) << 20;
        const std::atomic<bool>* cancel = nullptr;  // once set, the decode is abandoned at once
    };
    /// A downloaded picture: PNG or JPEG only (told by its first bytes, never by what the server
    /// says), within `limits`; empty for anything else, unread. It is read row by row straight
    /// into the size it comes out at (a JPEG decoded small by the decoder itself, then shrunk),
    /// so it never takes more memory than the picture made and a few rows. `why` (if given) says
    /// why a picture came out empty.
    static Image decodePicture(const std::string& bytes, const PictureLimits& limits, std::string* why = nullptr);
    static Image decodePicture(const std::string& bytes, int maxSide, int fitSide = 0) {
        return decodePicture(bytes, PictureLimits{.maxSide = maxSide, .fitSide = fitSide});
    }
};

using ImagePtr = std::shared_ptr<const Image>;

/// 0xAARRGGBB from components (straight alpha); premultiplies.
std::uint32_t argb(int r, int g, int b, int a = 255);
/// "#RRGGBB" or "#RRGGBBAA" to 0xAARRGGBB (straight); 0 for anything else.
std::uint32_t parseColor(const std::string& s, bool* ok = nullptr);

}  // namespace stage
