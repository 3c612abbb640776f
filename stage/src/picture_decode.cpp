// Downloaded pictures (PNG and JPEG), decoded row by row straight into the size they are shown
// at: nothing the size of the whole picture is ever held, so the biggest picture the download
// limits let through costs no more memory than a small one. Every decode can be stopped from
// outside, and gives up after a number of scans and of seconds.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include "stage/image.h"

namespace stage {

namespace {

using Clock = std::chrono::steady_clock;

// Sums the pixels that fall on each pixel of the picture made, a few rows at a time. The source
// comes in passes (one for most pictures, seven for an interlaced PNG); pass p holds the pixels
// x0 + i·dx, y0 + j·dy, its rows top to bottom. Each row of the picture made keeps the mean of
// what the passes so far put there, so only one row of sums is ever needed.
class Shrinker {
public:
    Shrinker(int w, int h, int ow, int oh) : w_(w), h_(h), out_(ow, oh), colOf_(std::size_t(w)), rowOf_(std::size_t(h)) {
        for (int x = 0; x < w; ++x) colOf_[std::size_t(x)] = int(std::int64_t(x) * ow / w);
        for (int y = 0; y < h; ++y) rowOf_[std::size_t(y)] = int(std::int64_t(y) * oh / h);
        sums_.assign(std::size_t(ow) * 4, 0);
    }
    /// Whether the sums of one output pixel fit in 32 bits however the picture is made.
    bool fits() const {
        std::uint64_t perPixel = std::uint64_t(w_ / out_.width + 1) * std::uint64_t(h_ / out_.height + 1);
        return perPixel * 255 < (std::uint64_t(1) << 32);
    }
    void beginPass(int x0, int dx, int y0, int dy) {
        flush();
        x0_ = x0;
        dx_ = dx;
        Pass p{std::vector<int>(std::size_t(out_.width)), std::vector<int>(std::size_t(out_.height))};
        for (int x = x0; x < w_; x += dx) ++p.cols[std::size_t(colOf_[std::size_t(x)])];
        for (int y = y0; y < h_; y += dy) ++p.rows[std::size_t(rowOf_[std::size_t(y)])];
        passes_.push_back(std::move(p));
    }
    /// `n` pixels of straight RGBA, those of row y in the current pass.
    void addRow(int y, const unsigned char* rgba, int n) {
        if (w_ == out_.width && h_ == out_.height) {
            // Not shrunk: each pixel is its own.
            for (int i = 0, x = x0_; i < n && x < w_; ++i, x += dx_) {
                const unsigned char* p = rgba + std::size_t(i) * 4;
                out_.at(x, y) = argb(p[0], p[1], p[2], p[3]);
            }
            return;
        }
        int oy = rowOf_[std::size_t(y)];
        if (oy != row_) {
            flush();
            row_ = oy;
        }
        for (int i = 0, x = x0_; i < n && x < w_; ++i, x += dx_) {
            const unsigned char* p = rgba + std::size_t(i) * 4;
            std::uint32_t a = p[3];
            std::uint32_t* s = &sums_[std::size_t(colOf_[std::size_t(x)]) * 4];
            s[0] += a;
            s[1] += (p[0] * a + 127) / 255;
            s[2] += (p[1] * a + 127) / 255;
            s[3] += (p[2] * a + 127) / 255;
        }
    }
    Image finish() {
        flush();
        return std::move(out_);
    }

private:
    struct Pass {
        std::vector<int> cols, rows;  // how many of the pass's columns (rows) fall on each output one
    };
    void flush() {
        if (row_ < 0) return;
        const Pass& p = passes_.back();
        const std::size_t oy = std::size_t(row_);
        for (int ox = 0; ox < out_.width; ++ox) {
            std::uint32_t* s = &sums_[std::size_t(ox) * 4];
            std::uint64_t now = std::uint64_t(p.cols[std::size_t(ox)]) * std::uint64_t(p.rows[oy]);
            if (now == 0) continue;
            std::uint64_t before = 0;
            for (std::size_t q = 0; q + 1 < passes_.size(); ++q)
                before += std::uint64_t(passes_[q].cols[std::size_t(ox)]) * std::uint64_t(passes_[q].rows[oy]);
            std::uint32_t& px = out_.at(ox, row_);
            std::uint64_t total = before + now;
            std::uint32_t v = 0;
            for (int c = 0; c < 4; ++c) {
                std::uint64_t old = before ? (px >> (24 - 8 * c) & 0xFF) : 0;
                std::uint64_t mean = (old * before + s[c] + total / 2) / total;
                v |= std::uint32_t(std::min<std::uint64_t>(mean, 255)) << (24 - 8 * c);
            }
            px = v;
            s[0] = s[1] = s[2] = s[3] = 0;
        }
        row_ = -1;
    }

    int w_, h_;
    Image out_;
    std::vector<int> colOf_, rowOf_;
    std::vector<std::uint32_t> sums_;  // A, R, G, B (premultiplied) per output column
    std::vector<Pass> passes_;
    int x0_ = 0, dx_ = 1, row_ = -1;
};

// The size of the picture made: the source shrunk to fit a square `fit` wide (0: as it is).
std::pair<int, int> fitted(int w, int h, int fit) {
    if (fit <= 0 || std::max(w, h) <= fit) return {w, h};
    double s = double(fit) / std::max(w, h);
    return {std::max(1, int(w * s + 0.5)), std::max(1, int(h * s + 0.5))};
}

// Why a decode stops early, checked between rows (and between scans of a JPEG).
struct Watch {
    const Image::PictureLimits& limits;
    Clock::time_point deadline;
    explicit Watch(const Image::PictureLimits& l)
        : limits(l), deadline(Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(std::max(0.0, l.maxSeconds)))) {}
    const char* stop() const {
        if (limits.cancel && limits.cancel->load(std::memory_order_relaxed)) return "abandoned";
        if (Clock::now() > deadline) return "took too long to decode";
        return nullptr;
    }
};

// ---- JPEG ----------------------------------------------------------------------------------

struct JpegState {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    const Watch* watch = nullptr;
    std::string why;
    std::unique_ptr<Shrinker> shrink;
    std::vector<unsigned char> row, rgba;
};

JpegState* stateOf(j_common_ptr c) { return static_cast<JpegState*>(c->client_data); }

// Leaves libjpeg's frames for runJpeg's setjmp; the reason is set in the state beforehand (no
// object with a destructor may be alive in the frames jumped over).
[[noreturn]] void jpegJump(j_common_ptr c) { std::longjmp(stateOf(c)->jump, 1); }

void onJpegError(j_common_ptr c) {
    JpegState* s = stateOf(c);
    if (c->err->msg_code == JERR_NO_BACKING_STORE) {
        s->why = "needs more than " + std::to_string(s->watch->limits.workBytes >> 20) + " MB to decode";
    } else {
        char text[JMSG_LENGTH_MAX];
        (*c->err->format_message)(c, text);
        s->why = std::string("damaged: ") + text;
    }
    jpegJump(c);
}

void onJpegMessage(j_common_ptr, int) {}  // warnings of damaged data: the picture still comes

void onJpegProgress(j_common_ptr c) {
    JpegState* s = stateOf(c);
    if (const char* why = s->watch->stop()) {
        s->why = why;
        jpegJump(c);
    }
    auto* d = reinterpret_cast<j_decompress_ptr>(c);
    if (d->input_scan_number > s->watch->limits.maxScans) {
        s->why = "more than " + std::to_string(s->watch->limits.maxScans) + " scans";
        jpegJump(c);
    }
}

[[noreturn]] void jpegFail(j_common_ptr c, const char* why) {
    stateOf(c)->why = why;
    jpegJump(c);
}

// Runs libjpeg over the bytes; on any failure libjpeg's frames are left by longjmp, so nothing
// here but `s` (on the heap) may be touched after setjmp.
bool runJpeg(JpegState& s, const std::string& bytes, const Watch& watch) {
    j_decompress_ptr c = &s.cinfo;
    c->err = jpeg_std_error(&s.err);
    s.err.error_exit = onJpegError;
    s.err.emit_message = onJpegMessage;
    s.watch = &watch;
    c->client_data = &s;  // kept by jpeg_create_decompress
    if (setjmp(s.jump)) return false;
    jpeg_create_decompress(c);
    c->mem->max_memory_to_use = long(std::min<std::size_t>(watch.limits.workBytes, std::size_t(1) << 30));
    s.progress.progress_monitor = onJpegProgress;
    c->progress = &s.progress;
    jpeg_mem_src(c, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(c, TRUE);
    const int w = int(c->image_width), h = int(c->image_height);
    const int maxSide = watch.limits.maxSide;
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) jpegFail(j_common_ptr(c), "bigger than its header said");
    const bool cmyk = c->jpeg_color_space == JCS_CMYK || c->jpeg_color_space == JCS_YCCK;
    c->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    auto [ow, oh] = fitted(w, h, watch.limits.fitSide);
    // The decoder itself draws the picture at 1/2, 1/4 or 1/8 of its size; the rest is shrinking.
    c->scale_num = 1;
    c->scale_denom = 1;
    for (unsigned d = 8; d > 1; d /= 2) {
        if ((w + int(d) - 1) / int(d) >= ow && (h + int(d) - 1) / int(d) >= oh) {
            c->scale_denom = d;
            break;
        }
    }
    jpeg_start_decompress(c);  // a progressive picture reads all its scans here
    const int sw = int(c->output_width), sh = int(c->output_height);
    s.shrink = std::make_unique<Shrinker>(sw, sh, std::min(ow, sw), std::min(oh, sh));
    if (!s.shrink->fits()) jpegFail(j_common_ptr(c), "too thin to shrink");
    s.shrink->beginPass(0, 1, 0, 1);
    const int n = c->output_components;
    s.row.resize(std::size_t(sw) * std::size_t(n));
    s.rgba.resize(std::size_t(sw) * 4);
    while (c->output_scanline < c->output_height) {
        if (const char* why = watch.stop()) jpegFail(j_common_ptr(c), why);
        int y = int(c->output_scanline);
        JSAMPROW r = s.row.data();
        if (jpeg_read_scanlines(c, &r, 1) != 1) jpegFail(j_common_ptr(c), "cut short");
        const unsigned char* px = s.row.data();
        if (cmyk) {
            // Stored inverted, as every program writing CMYK JPEGs does.
            for (int x = 0; x < sw; ++x) {
                const unsigned char* p = px + std::size_t(x) * 4;
                unsigned char* o = &s.rgba[std::size_t(x) * 4];
                o[0] = static_cast<unsigned char>(p[0] * p[3] / 255);
                o[1] = static_cast<unsigned char>(p[1] * p[3] / 255);
                o[2] = static_cast<unsigned char>(p[2] * p[3] / 255);
                o[3] = 255;
            }
            px = s.rgba.data();
        }
        s.shrink->addRow(y, px, sw);
    }
    // The rest of the file (trailing markers) is not needed.
    return true;
}

Image decodeJpeg(const std::string& bytes, const Watch& watch, std::string* why) {
    auto s = std::make_unique<JpegState>();
    std::memset(&s->cinfo, 0, sizeof s->cinfo);
    bool ok = runJpeg(*s, bytes, watch);
    jpeg_destroy_decompress(&s->cinfo);
    if (!ok) {
        if (why) *why = s->why;
        return {};
    }
    return s->shrink->finish();
}

// ---- PNG -----------------------------------------------------------------------------------

struct PngState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const std::string* bytes = nullptr;
    std::size_t at = 0;
    std::string why;
    std::unique_ptr<Shrinker> shrink;
    std::vector<unsigned char> row;
};

void onPngError(png_structp png, png_const_charp message) {
    auto* s = static_cast<PngState*>(png_get_error_ptr(png));
    s->why = std::string("damaged: ") + message;
    png_longjmp(png, 1);
}
void onPngWarning(png_structp, png_const_charp) {}

void onPngRead(png_structp png, png_bytep out, png_size_t n) {
    auto* s = static_cast<PngState*>(png_get_io_ptr(png));
    if (n > s->bytes->size() - s->at) png_error(png, "cut short");
    std::memcpy(out, s->bytes->data() + s->at, n);
    s->at += n;
}

// Adam7's seven passes: first column and row, and the steps between them.
constexpr std::array<std::array<int, 4>, 7> kAdam7{{{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4},
                                                    {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}}};

bool runPng(PngState& s, const Watch& watch) {
    png_structp png = s.png;
    png_infop info = s.info;
    if (setjmp(png_jmpbuf(png))) return false;
    const int maxSide = watch.limits.maxSide;
    png_set_user_limits(png, png_uint_32(maxSide), png_uint_32(maxSide));
    // Text, colour profiles and the like are not kept; none may make the reader allocate much.
    static const png_byte ignored[] = "iCCP\0zTXt\0tEXt\0iTXt\0sPLT\0eXIf\0";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, ignored, 6);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_chunk_malloc_max(png, 1 << 20);
    png_set_chunk_cache_max(png, 128);
    png_read_info(png, info);
    const int w = int(png_get_image_width(png, info)), h = int(png_get_image_height(png, info));
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        s.why = "more than " + std::to_string(maxSide) + " px";
        return false;
    }
    const int type = png_get_color_type(png, info);
    // Every kind of PNG comes as 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    if (png_get_channels(png, info) != 4 || png_get_bit_depth(png, info) != 8 ||
        png_get_rowbytes(png, info) != std::size_t(w) * 4) {
        s.why = "an unusual kind of PNG";
        return false;
    }
    auto [ow, oh] = fitted(w, h, watch.limits.fitSide);
    s.shrink = std::make_unique<Shrinker>(w, h, ow, oh);
    if (!s.shrink->fits()) {
        s.why = "too thin to shrink";
        return false;
    }
    s.row.resize(std::size_t(w) * 4);
    const bool interlaced = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7;
    // Without the reader's own interlace handling (which needs the whole picture) an interlaced
    // PNG comes pass by pass, each pass's rows as short rows of its own pixels.
    for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
        auto [x0, dx, y0, dy] = interlaced ? kAdam7[std::size_t(pass)] : std::array<int, 4>{0, 1, 0, 1};
        if (x0 >= w || y0 >= h) continue;  // the reader skips an empty pass too
        s.shrink->beginPass(x0, dx, y0, dy);
        const int n = (w - x0 + dx - 1) / dx;
        for (int y = y0; y < h; y += dy) {
            if (const char* why = watch.stop()) {
                s.why = why;
                return false;
            }
            png_read_row(png, s.row.data(), nullptr);
            s.shrink->addRow(y, s.row.data(), n);
        }
    }
    return true;
}

Image decodePng(const std::string& bytes, const Watch& watch, std::string* why) {
    auto s = std::make_unique<PngState>();
    s->bytes = &bytes;
    s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, s.get(), onPngError, onPngWarning);
    if (s->png) s->info = png_create_info_struct(s->png);
    bool ok = false;
    if (s->png && s->info) {
        png_set_read_fn(s->png, s.get(), onPngRead);
        ok = runPng(*s, watch);
    }
    png_destroy_read_struct(&s->png, &s->info, nullptr);
    if (!ok) {
        if (why) *why = s->why.empty() ? "not readable" : s->why;
        return {};
    }
    return s->shrink->finish();
}

// The size a picture's header claims, read before any decoder sees it: a small file claiming a
// giant picture is refused without being decoded at all. {0, 0} when there is no such header.
std::pair<long, long> pngSize(const std::string& b) {
    if (b.size() < 24 || b.compare(12, 4, "IHDR") != 0) return {0, 0};
    auto be32 = [&](std::size_t at) {
        long v = 0;
        for (int k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(b[at + k]);
        return v;
    };
    return {be32(16), be32(20)};
}
std::pair<long, long> jpegSize(const std::string& b) {
    auto u8 = [&](std::size_t at) { return long(static_cast<unsigned char>(b[at])); };
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (u8(at) != 0xFF) return {0, 0};
        long marker = u8(at + 1);
        if (marker == 0xFF) { ++at; continue; }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) { at += 2; continue; }
        long len = u8(at + 2) << 8 | u8(at + 3);
        if (len < 2) return {0, 0};
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size()) return {0, 0};
            return {u8(at + 7) << 8 | u8(at + 8), u8(at + 5) << 8 | u8(at + 6)};
        }
        if (marker == 0xD9 || marker == 0xDA) return {0, 0};  // no frame before the data
        at += 2 + std::size_t(len);
    }
    return {0, 0};
}

}  // namespace

Image Image::decodePicture(const std::string& bytes, const PictureLimits& limits, std::string* why) {
    static const std::string png("\x89PNG\r\n\x1a\n", 8), jpeg("\xff\xd8\xff", 3);
    auto refuse = [why](std::string text) {
        if (why) *why = std::move(text);
        return Image{};
    };
    const bool isPng = bytes.compare(0, png.size(), png) == 0;
    if (!isPng && bytes.compare(0, jpeg.size(), jpeg) != 0) return refuse("not a PNG or JPEG");
    auto [w, h] = isPng ? pngSize(bytes) : jpegSize(bytes);
    if (w <= 0 || h <= 0) return refuse("no picture size in its header");
    if (w > limits.maxSide || h > limits.maxSide) return refuse("more than " + std::to_string(limits.maxSide) + " px");
    Watch watch(limits);
    if (const char* stop = watch.stop()) return refuse(stop);
    return isPng ? decodePng(bytes, watch, why) : decodeJpeg(bytes, watch, why);
}

}  // namespace stage
