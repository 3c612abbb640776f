#include "render_turn.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace stage::detail {

bool TurnImage::resize(int width, int height) {
    // A raster already big enough is used again as a flat run of pixels (every pixel is written,
    // so nothing needs clearing); a new one is made only to grow.
    const std::size_t need = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0));
    if (!store || std::size_t(store->w) * std::size_t(store->h) < need) {
        store.reset();
        px = nullptr;
        store = makeRaster(0, 0, width + 16, height + 16);
        if (!store) return false;
        cairo_surface_flush(store->surf);
        px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(store->surf));
    }
    w = width;
    h = height;
    return true;
}

namespace {

/// One blend of two pixel rows, byte by byte (premultiplied stays premultiplied):
/// out = (a * (256 - w) + b * w + 128) / 256; `w` is per row (one weight) or per pixel (four
/// bytes each). Sixteen bytes at a time in 16-bit lanes (a * v + b * w + 128 stays below 65536),
/// the same arithmetic as the byte loop that finishes the row.
void blendRow(const std::uint8_t* a, const std::uint8_t* b, unsigned w, std::uint8_t* out, int bytes) {
    const unsigned v = 256 - w;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i wv = _mm_set1_epi16(short(w)), vv = _mm_set1_epi16(short(v));
    for (; i + 16 <= bytes; i += 16) {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), vv),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), wv));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), vv),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), wv));
        lo = _mm_srli_epi16(_mm_add_epi16(lo, half), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, half), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < bytes; ++i) out[i] = std::uint8_t((a[i] * v + b[i] * w + 128) >> 8);
}
void blendRowWeights(const std::uint8_t* a, const std::uint8_t* b, const std::uint16_t* w, std::uint8_t* out,
                     int bytes) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128), full = _mm_set1_epi16(256);
    for (; i + 16 <= bytes; i += 16) {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i wlo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + i));
        const __m128i whi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + i + 8));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), _mm_sub_epi16(full, wlo)),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), wlo));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), _mm_sub_epi16(full, whi)),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), whi));
        lo = _mm_srli_epi16(_mm_add_epi16(lo, half), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, half), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < bytes; ++i) out[i] = std::uint8_t((a[i] * (256 - w[i]) + b[i] * w[i] + 128) >> 8);
}

/// A shift by `t` texels as a whole texel count and a weight of the next one (0..255).
struct Step {
    int k = 0;
    unsigned w = 0;
    explicit Step(double t) {
        double f = std::floor(t);
        k = int(f);
        w = unsigned(std::lround((t - f) * 256));
        if (w >= 256) ++k, w = 0;
    }
};

/// dst[x] = src[x + k] blended with src[x + k + 1] by w, for x in 0..m; outside src is clear.
void shiftRow(const std::uint32_t* src, int n, std::uint32_t* dst, int m, Step s) {
    // Where both neighbours are inside the row, the blend runs without a check per pixel.
    int in0 = std::clamp(-s.k, 0, m), in1 = std::clamp(n - 1 - s.k, in0, m);
    auto edge = [&](int x) {
        int i = x + s.k;
        std::uint32_t p = i >= 0 && i < n ? src[i] : 0;
        std::uint32_t q = i + 1 >= 0 && i + 1 < n ? src[i + 1] : 0;
        const std::uint32_t pair[2] = {p, q};
        blendRow(reinterpret_cast<const std::uint8_t*>(&pair[0]), reinterpret_cast<const std::uint8_t*>(&pair[1]), s.w,
                 reinterpret_cast<std::uint8_t*>(dst + x), 4);
    };
    for (int x = 0; x < in0; ++x) edge(x);
    if (in1 > in0)
        blendRow(reinterpret_cast<const std::uint8_t*>(src + in0 + s.k), reinterpret_cast<const std::uint8_t*>(src + in0 + s.k + 1),
                 s.w, reinterpret_cast<std::uint8_t*>(dst + in0), 4 * (in1 - in0));
    for (int x = in1; x < m; ++x) edge(x);
}

/// Rows of `in` (whose texel i of row j sits at x = i + 0.5 + shift(j)) resampled onto the
/// whole-pixel grid; returns the output's first pixel column.
template <class Shift>
int shearRows(const std::uint32_t* in, int w, int h, int stride, Shift shift, TurnImage& out) {
    double lo = std::min(shift(0), shift(h - 1)), hi = std::max(shift(0), shift(h - 1));
    // Texel t of a row covers x in [t + shift, t + 1 + shift); output pixel X samples x = X + 0.5.
    int x0 = int(std::floor(lo)) - 1, x1 = int(std::ceil(hi)) + w + 1;
    if (!out.resize(x1 - x0, h)) return INT_MIN;
    for (int j = 0; j < h; ++j)
        shiftRow(in + std::size_t(j) * stride, w, out.px + std::size_t(j) * out.w, out.w, Step(x0 - shift(j)));
    return x0;
}

}  // namespace

namespace {

bool shearTurn(const std::uint32_t* src, int w, int h, int stride, double angle, double tx, double ty, TurnImage& a,
               TurnImage& b, int* ox, int* oy);

}  // namespace

bool turnPicture(const std::uint32_t* src, int w, int h, int stride, double angle, double tx, double ty,
                 TurnScratch& scratch, int* ox, int* oy) {
    if (w <= 0 || h <= 0 || !std::isfinite(angle)) return false;
    constexpr double quarter = 1.5707963267948966;
    const double turns = std::round(angle / quarter);
    if (std::abs(turns) > 1e6) return false;
    const int n = int(((long long)(turns) % 4 + 4) % 4);
    if (n == 0) return shearTurn(src, w, h, stride, angle, tx, ty, scratch.a, scratch.b, ox, oy);
    // The picture turned by n quarters, Q, has its own pixel grid u' with Rq u = u' + c; then
    // R u + T = Rr (u' + c) + T for the rest of the turn Rr.
    TurnImage& q = scratch.quarter;
    double cx = 0, cy = 0;
    if (n == 2) {
        if (!q.resize(w, h)) return false;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) q.px[std::size_t(j) * w + i] = src[std::size_t(h - 1 - j) * stride + (w - 1 - i)];
        cx = -w, cy = -h;
    } else {
        if (!q.resize(h, w)) return false;
        for (int j = 0; j < w; ++j)
            for (int i = 0; i < h; ++i)
                q.px[std::size_t(j) * h + i] = n == 1 ? src[std::size_t(h - 1 - i) * stride + j]      // (u, v) -> (-v, u)
                                                      : src[std::size_t(i) * stride + (w - 1 - j)];  // (u, v) -> (v, -u)
        if (n == 1) cx = -h;
        else cy = -w;
    }
    const double rest = angle - turns * quarter, c = std::cos(rest), s = std::sin(rest);
    return shearTurn(q.px, q.w, q.h, q.w, rest, tx + c * cx - s * cy, ty + s * cx + c * cy, scratch.a, scratch.b,
                     ox, oy);
}

namespace {

bool shearTurn(const std::uint32_t* src, int w, int h, int stride, double angle, double tx, double ty, TurnImage& a,
               TurnImage& b, int* ox, int* oy) {
    if (w <= 0 || h <= 0) return false;
    // [cos -sin; sin cos] = X(al) * Y(be) * X(al), with X(al) moving x by al * y and Y(be) moving
    // y by be * x. The placement is taken into the source first: R u + T = R (u + R^-1 T).
    const double c = std::cos(angle), s = std::sin(angle);
    const double al = -std::tan(angle / 2), be = s;
    const double qx = c * tx + s * ty, qy = -s * tx + c * ty;
    // Source texel (i, j) is centred at q = (i + 0.5 + qx, j + 0.5 + qy).
    // 1: along x. Row j lies at y = j + 0.5 + qy; its texels move by al * y.
    const int x1 = shearRows(src, w, h, stride, [&](int j) { return qx + al * (j + 0.5 + qy); }, a);
    if (x1 == INT_MIN) return false;
    // 2: along y, column by column: column X (at x = x1 + X + 0.5) moves by be * x. Done a row at
    // a time over whole-pixel output rows; input row j lies at y = j + 0.5 + qy.
    double lo = 1e300, hi = -1e300;
    for (int X : {0, a.w - 1}) {
        double d = qy + be * (x1 + X + 0.5);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    const int y0 = int(std::floor(lo)) - 1, y1 = int(std::ceil(hi)) + h + 1;
    if (!b.resize(a.w, y1 - y0)) return false;
    // Columns move by less than a pixel from one to the next, so they go in runs with the same
    // whole shift; within a run each column has its own weight.
    std::vector<Step> col;
    col.reserve(std::size_t(a.w));
    for (int X = 0; X < a.w; ++X) col.emplace_back(y0 - (qy + be * (x1 + X + 0.5)));
    std::vector<std::uint16_t> weights(std::size_t(a.w) * 4);
    for (int X = 0; X < a.w; ++X)
        for (int k = 0; k < 4; ++k) weights[std::size_t(X) * 4 + k] = std::uint16_t(col[X].w);
    const std::vector<std::uint32_t> clear(std::size_t(a.w), 0);
    auto rowOf = [&](int j) { return j >= 0 && j < h ? a.px + std::size_t(j) * a.w : clear.data(); };
    for (int Y = 0; Y < b.h; ++Y) {
        std::uint32_t* row = b.px + std::size_t(Y) * b.w;
        for (int X = 0; X < b.w;) {
            int end = X + 1;
            while (end < b.w && col[end].k == col[X].k) ++end;
            int j = Y + col[X].k;
            blendRowWeights(reinterpret_cast<const std::uint8_t*>(rowOf(j) + X),
                            reinterpret_cast<const std::uint8_t*>(rowOf(j + 1) + X), weights.data() + std::size_t(X) * 4,
                            reinterpret_cast<std::uint8_t*>(row + X), 4 * (end - X));
            X = end;
        }
    }
    // 3: along x again. Row Y lies at y = y0 + Y + 0.5; its texel X at x = x1 + X + 0.5.
    // The first pass is used up: its picture takes the turned one.
    const int x3 = shearRows(b.px, b.w, b.h, b.w, [&](int Y) { return x1 + al * (y0 + Y + 0.5); }, a);
    if (x3 == INT_MIN) return false;
    *ox = x3;
    *oy = y0;
    return true;
}

}  // namespace

}  // namespace stage::detail
