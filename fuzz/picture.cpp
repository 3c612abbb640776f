// Any bytes as a downloaded picture: a picture within the limits or nothing, never a crash, and
// never more than the picture made and a few rows of memory (the sanitizer's limits catch it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "stage/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (int fit : {0, 37}) {
        stage::Image img = stage::Image::decodePicture(bytes, {.maxSide = 512, .fitSide = fit, .maxSeconds = 1});
        if (img.empty()) continue;
        if (img.width > 512 || img.height > 512 || (fit && std::max(img.width, img.height) > fit)) std::abort();
        if (img.pixels.size() != std::size_t(img.width) * std::size_t(img.height)) std::abort();
        for (std::uint32_t p : img.pixels) {
            std::uint32_t a = p >> 24;
            if ((p >> 16 & 255) > a || (p >> 8 & 255) > a || (p & 255) > a) std::abort();  // premultiplied
        }
    }
    return 0;
}
