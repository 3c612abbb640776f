#pragma once
// A CPU image: premultiplied ARGB32 pixels (0xAARRGGBB in native order), rows `stride` apart.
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
    /// A downloaded picture: PNG or JPEG only (told by its first bytes, never by what the server
    /// says), at most `maxSide` pixels wide and tall; empty for anything else, unread. With
    /// `fitSide` it comes out shrunk to fit a square that wide (a JPEG is decoded small at once).
    static Image decodePicture(const std::string& bytes, int maxSide, int fitSide = 0);
};

using ImagePtr = std::shared_ptr<const Image>;

/// 0xAARRGGBB from components (straight alpha); premultiplies.
std::uint32_t argb(int r, int g, int b, int a = 255);
/// "#RRGGBB" or "#RRGGBBAA" to 0xAARRGGBB (straight); 0 for anything else.
std::uint32_t parseColor(const std::string& s, bool* ok = nullptr);

}  // namespace stage
