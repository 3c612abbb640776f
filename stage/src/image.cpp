/*
 * Converts between encoded pictures and a tightly packed buffer of 32-bit ARGB pixels with
 * premultiplied alpha, the layout cairo uses. PNG files go through cairo both ways, while decode
 * feeds bytes in memory to a gdk-pixbuf loader and copies the result pixel by pixel through argb.
 * Failure is reported by value: an empty image, an empty string or false. parseColor stands apart,
 * since it returns its colour with alpha not multiplied in.
 */
#include "stage/image.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cmath>

namespace stage {

// Matches whole pixel values, alpha included, so a half-transparent red has to be passed as
// argb(255, 0, 0, 128) makes it.
std::size_t Image::count(std::uint32_t argb) const {
    return std::size_t(std::count(pixels.begin(), pixels.end(), argb));
}

bool Image::savePng(const std::string& path) const {
    if (empty()) return false;
    // Cairo only reads the pixels here, so wrapping our const buffer is safe.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels.data()));
    // The surface borrows the pixels instead of owning them, with rows exactly width * 4 bytes
    // apart, so it must be destroyed before the image goes away.
    cairo_surface_t* s = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height, width * 4);
    bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
              cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

std::string Image::encodePng() const {
    std::string out;
    if (empty()) return out;
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels.data()));
    cairo_surface_t* s = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height, width * 4);
    auto append = [](void* closure, const unsigned char* bytes, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(bytes), length);
        return CAIRO_STATUS_SUCCESS;
    };
    bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
              cairo_surface_write_to_png_stream(s, append, &out) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    // A write that fails midway may have left part of a PNG in out.
    if (!ok) out.clear();
    return out;
}

namespace {
// Copies any Cairo image surface (ARGB32, RGB24, A8 ...) into an ARGB32 image by painting it.
Image fromSurface(cairo_surface_t* src) {
    int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    if (w <= 0 || h <= 0) return {};
    Image img(w, h);
    cairo_surface_t* dst = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(img.pixels.data()),
                                                               CAIRO_FORMAT_ARGB32, w, h, w * 4);
    cairo_t* cr = cairo_create(dst);
    // SOURCE replaces the destination, alpha included, instead of blending the picture over it.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Cairo may hold back drawing, so the flush is needed before the pixels are read directly.
    cairo_surface_flush(dst);
    cairo_surface_destroy(dst);
    return img;
}
}  // namespace

Image Image::loadPng(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    Image img;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) img = fromSurface(s);
    cairo_surface_destroy(s);
    return img;
}

namespace {
// Downloaded pictures are small tiles; a header claiming a giant size is refused before the
// loader allocates for it.
constexpr int kMaxDecodeSide = 8192;
struct SizeCheck {
    int maxSide = kMaxDecodeSide;
    int fitSide = 0;  // shrink to fit a square this wide (0: as the picture is)
    bool tooBig = false;
};
// Runs inside the loader's write call once the size is known. A side above maxSide sets tooBig and
// shrinks the output to 1x1. Otherwise a fitSide of 100 turns 400x300 into 100x75 (factor 0.25),
// and max(1, ...) keeps the short side of a very long picture from rounding to 0.
void onSizeChecked(GdkPixbufLoader* loader, gint w, gint h, gpointer check) {
    auto* c = static_cast<SizeCheck*>(check);
    if (w <= 0 || h <= 0 || w > c->maxSide || h > c->maxSide) {
        c->tooBig = true;
        gdk_pixbuf_loader_set_size(loader, 1, 1);
    } else if (c->fitSide > 0 && std::max(w, h) > c->fitSide) {
        double s = double(c->fitSide) / std::max(w, h);
        gdk_pixbuf_loader_set_size(loader, std::max(1, int(w * s + 0.5)), std::max(1, int(h * s + 0.5)));
    }
}

Image decodeWith(GdkPixbufLoader* loader, const std::string& bytes, int maxSide, int fitSide = 0);
}  // namespace

Image Image::decode(const std::string& bytes) {
    if (bytes.empty()) return {};
    return decodeWith(gdk_pixbuf_loader_new(), bytes, kMaxDecodeSide);
}

namespace {
// Takes over the loader reference and drops it before returning. check lives on this stack frame,
// which is enough because the loader is written and closed only here.
Image decodeWith(GdkPixbufLoader* loader, const std::string& bytes, int maxSide, int fitSide) {
    SizeCheck check{maxSide, fitSide};
    bool& tooBig = check.tooBig;
    g_signal_connect(loader, "size-prepared", G_CALLBACK(onSizeChecked), &check);
    GError* err = nullptr;
    // Fed in pieces so that a header claiming a giant size stops the reading at once, before
    // the loader works its way through (or allocates for) the rest.
    bool ok = true;
    constexpr std::size_t kPiece = 16 * 1024;
    for (std::size_t off = 0; ok && !tooBig && off < bytes.size(); off += kPiece) {
        std::size_t n = std::min(kPiece, bytes.size() - off);
        ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data() + off), n, &err);
        if (err) { g_error_free(err); err = nullptr; }
    }
    // close() must run even after a failed write, or the loader complains when finalised.
    ok = gdk_pixbuf_loader_close(loader, &err) && ok;
    if (err) { g_error_free(err); err = nullptr; }
    Image img;
    // The pixbuf belongs to the loader, so its pixels are copied out before the unref below.
    GdkPixbuf* pb = ok && !tooBig ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (pb && gdk_pixbuf_get_colorspace(pb) == GDK_COLORSPACE_RGB && gdk_pixbuf_get_bits_per_sample(pb) == 8) {
        int w = gdk_pixbuf_get_width(pb), h = gdk_pixbuf_get_height(pb);
        int n = gdk_pixbuf_get_n_channels(pb), stride = gdk_pixbuf_get_rowstride(pb);
        bool alpha = gdk_pixbuf_get_has_alpha(pb);
        const guchar* px = gdk_pixbuf_read_pixels(pb);
        if (w > 0 && h > 0 && n >= (alpha ? 4 : 3)) {
            img = Image(w, h);
            for (int y = 0; y < h; ++y) {
                const guchar* row = px + std::size_t(y) * stride;
                for (int x = 0; x < w; ++x) {
                    const guchar* p = row + std::size_t(x) * n;
                    img.at(x, y) = argb(p[0], p[1], p[2], alpha ? p[3] : 255);
                }
            }
        }
    }
    g_object_unref(loader);
    return img;
}
}  // namespace

// Clamps each channel to 0..255, then multiplies colour by alpha with rounding: red 200 at alpha
// 128 gives (200 * 128 + 127) / 255 = 100.
std::uint32_t argb(int r, int g, int b, int a) {
    auto clamp = [](int v) { return std::uint32_t(std::clamp(v, 0, 255)); };
    std::uint32_t A = clamp(a);
    auto pm = [A](std::uint32_t c) { return (c * A + 127) / 255; };
    return A << 24 | pm(clamp(r)) << 16 | pm(clamp(g)) << 8 | pm(clamp(b));
}

// Accepts exactly #RRGGBB, made opaque, or #RRGGBBAA, whose last byte moves to the top: #11223344
// becomes 0x44112233. Failure returns 0, which is also what #00000000 gives, so only ok tells the
// two apart.
std::uint32_t parseColor(const std::string& s, bool* ok) {
    auto fail = [ok] {
        if (ok) *ok = false;
        return std::uint32_t(0);
    };
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return fail();
    std::uint32_t v = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        char c = s[i];
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return fail();
        v = v << 4 | std::uint32_t(d);
    }
    if (ok) *ok = true;
    if (s.size() == 7) return 0xFF000000u | v;
    return (v & 0xFFu) << 24 | v >> 8;  // #RRGGBBAA -> AARRGGBB
}

}  // namespace stage
