// SVG art through librsvg. A document is parsed once per file (or per text key) and shared by
// every ArtSource cut from it; an element keeps the place it has in the document, and `origin`
// (a document point) becomes the node's (0, 0).
#include <librsvg/rsvg.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "art_svg.h"
#include "render_raster.h"
#include "stage/log.h"

namespace stage {
namespace {

struct SvgDoc {
    RsvgHandle* handle = nullptr;
    double width = 0, height = 0;
    std::string name;  // file or key, for logs
    unsigned long long lastUse = 0;
    std::size_t textBytes = 0;  // its parsed form takes about twenty times as much
    bool warmedOnly = false;  // touched only while preparing screens not on show yet since it was read
    ~SvgDoc() {
        if (handle) g_object_unref(handle);
    }
};

std::shared_ptr<SvgDoc> parseFile(const std::string& path);
std::optional<Rect> measure(const SvgDoc& doc, const std::string& elementId);
Rect tighten(const SvgDoc& doc, const std::string& id, Rect box);
void keepDocumentsWithinBudget();
std::size_t documentTextBytes();
// A parsed file holds about this many bytes of memory for each byte of its text.
constexpr std::size_t kParsedPerTextByte = 20;

// The renderer's clock (frames drawn), for telling which documents are idle.
unsigned long long gArtNow = 0;
// The renderer is preparing a screen not on show yet.
bool gArtWarming = false;

void touch(SvgDoc& d) {
    d.warmedOnly = d.warmedOnly && gArtWarming;
    d.lastUse = gArtNow;
}

/// Draws the element `id` ("" for the whole document) in the document's own coordinates.
bool renderElement(const SvgDoc& doc, cairo_t* cr, const std::string& id, GError** err) {
    RsvgRectangle vp{0, 0, doc.width, doc.height};
    return id.empty() ? rsvg_handle_render_document(doc.handle, cr, &vp, err)
                      : rsvg_handle_render_layer(doc.handle, cr, ("#" + id).c_str(), &vp, err);
}

/// What `paint` covers, as an A8 picture w x h showing the point (x0, y0) at its corner at
/// `scale`; null when cairo cannot make it.
cairo_surface_t* coverage(int w, int h, double scale, double x0, double y0, const std::function<void(cairo_t*)>& paint) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -x0, -y0);
    paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

class SvgArt final : public ArtSource {
public:
    /// `path`: where the document can be read again once it is let go ("" for text art).
    SvgArt(std::shared_ptr<SvgDoc> doc, std::string path, std::string id, Point origin, Rect docBounds)
        : doc_(doc), path_(std::move(path)), id_(std::move(id)), origin_(origin), resolved_(true) {
        place(docBounds);
    }
    /// Art read from `path` when it is first needed (drawn, measured or hit-tested).
    SvgArt(std::string path, std::string id, Point origin)
        : path_(std::move(path)), id_(std::move(id)), origin_(origin), good_(false) {}

    Rect bounds() const override {
        resolve();
        return bounds_;
    }
    const std::string& id() const override { return id_; }
    /// Reads and measures deferred art now; false (logged) when the file or element is bad.
    bool resolve() const {
        if (resolved_) return good_;
        resolved_ = true;
        auto doc = parseFile(path_);
        std::optional<Rect> box = doc ? measure(*doc, id_) : std::nullopt;
        if (!box) return false;  // stays empty: draws nothing, hit by nothing
        doc_ = doc;
        good_ = true;
        place(*box);
        return true;
    }

    void draw(cairo_t* cr) const {
        std::shared_ptr<SvgDoc> doc = document();
        if (!doc) return;
        cairo_save(cr);
        cairo_translate(cr, -origin_.x, -origin_.y);
        GError* err = nullptr;
        if (!renderElement(*doc, cr, id_, &err)) logOnce("art: cannot draw " + doc->name + (id_.empty() ? "" : " #" + id_) + ": " +
                         (err ? err->message : "unknown error"));
        if (err) g_error_free(err);
        cairo_restore(cr);
    }

    int alphaAt(Point p) const {
        if (!resolve() || !bounds_.contains(p)) return 0;
        if (!maskReady_) buildMask();
        maskUse_ = gArtNow;
        if (maskW_ > 0) {
            int x = int(std::floor((p.x - maskX_) * maskScale_)), y = int(std::floor((p.y - maskY_) * maskScale_));
            if (x < 0 || y < 0 || x >= maskW_ || y >= maskH_) return 0;
            return mask_[std::size_t(y) * maskStride_ + x];
        }
        // Art too big to keep a mask for: rasterise the one pixel asked about.
        cairo_surface_t* s = coverage(1, 1, 1, std::floor(p.x), std::floor(p.y), [&](cairo_t* cr) { draw(cr); });
        if (!s) return 0;
        int a = cairo_image_surface_get_data(s)[0];
        cairo_surface_destroy(s);
        return a;
    }

    /// Lets the hit mask go if no hit test asked for it since `since` (it is built again on the
    /// next one).
    void releaseMaskIdleSince(unsigned long long since) const {
        if (!maskReady_ || maskUse_ >= since) return;
        maskReady_ = false;
        std::vector<unsigned char>().swap(mask_);
        maskW_ = maskH_ = 0;
    }

private:
    // Art at least this many pixels big keeps its hit mask at half size: a quarter of the memory
    // (a full-screen picture's mask is a megabyte), and a finger is far wider than the pixel lost.
    static constexpr double kFullMaskArea = 512.0 * 512.0;

    // The hit mask is the art at scale 1 (half for big art), built on the first shape-accurate test.
    void buildMask() const {
        maskReady_ = true;
        int x0 = int(std::floor(bounds_.x)), y0 = int(std::floor(bounds_.y));
        int w = int(std::ceil(bounds_.right())) - x0, h = int(std::ceil(bounds_.bottom())) - y0;
        if (w <= 0 || h <= 0 || double(w) * h > 4096.0 * 4096.0) return;
        maskScale_ = double(w) * h >= kFullMaskArea ? 0.5 : 1.0;
        int mw = int(std::ceil(w * maskScale_)), mh = int(std::ceil(h * maskScale_));
        cairo_surface_t* s = coverage(mw, mh, maskScale_, x0, y0, [&](cairo_t* cr) { draw(cr); });
        if (!s) return;
        maskStride_ = cairo_image_surface_get_stride(s);
        const unsigned char* d = cairo_image_surface_get_data(s);
        mask_.assign(d, d + std::size_t(maskStride_) * mh);
        cairo_surface_destroy(s);
        maskX_ = x0, maskY_ = y0, maskW_ = mw, maskH_ = mh;
    }

    /// The parsed document, read again if it was let go while idle; null for bad art.
    std::shared_ptr<SvgDoc> document() const {
        if (!resolve()) return nullptr;
        std::shared_ptr<SvgDoc> d = doc_.lock();
        if (!d && !path_.empty()) {
            d = parseFile(path_);
            doc_ = d;
        }
        if (d) touch(*d);
        return d;
    }

    void place(const Rect& docBounds) const {
        bounds_ = {docBounds.x - origin_.x, docBounds.y - origin_.y, docBounds.w, docBounds.h};
    }

    // Documents belong to docs(): an idle one may be let go and is read again when needed.
    mutable std::weak_ptr<SvgDoc> doc_;
    std::string path_;
    std::string id_;
    Point origin_;
    mutable Rect bounds_;
    mutable bool resolved_ = false;
    mutable bool good_ = true;
    mutable bool maskReady_ = false;
    mutable std::vector<unsigned char> mask_;
    mutable int maskX_ = 0, maskY_ = 0, maskW_ = 0, maskH_ = 0, maskStride_ = 0;
    mutable double maskScale_ = 1;
    mutable unsigned long long maskUse_ = 0;  // renderer frame of the last hit test
};

// The art cut from documents lives as long as the program and is shared by every node that shows
// it (which also lets the renderer share rasters). Parsed documents of files are let go when no
// art of theirs was drawn for a while (the rasters stay) and read again if needed.
std::map<std::string, std::shared_ptr<SvgDoc>>& docs() {
    static std::map<std::string, std::shared_ptr<SvgDoc>> d;
    return d;
}
std::map<std::string, ArtPtr>& arts() {
    static std::map<std::string, ArtPtr> a;
    return a;
}

std::shared_ptr<SvgDoc> parse(const std::string& cacheKey, const std::string& name,
                              const std::function<bool(std::string&)>& read) {
    auto& cache = docs();
    if (auto it = cache.find(cacheKey); it != cache.end()) return it->second;
    std::string text;
    if (!read(text)) {
        logOnce("art: cannot read " + name);
        return nullptr;
    }
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &err);
    if (!h) {
        logOnce("art: " + name + " is not valid SVG: " + (err ? err->message : "unknown error"));
        if (err) g_error_free(err);
        return nullptr;
    }
    auto doc = std::make_shared<SvgDoc>();
    doc->handle = h;
    doc->name = name;
    rsvg_handle_set_dpi(h, 96);
    gdouble w = 0, hh = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hh) || w <= 0 || hh <= 0) {
        // No absolute size: fall back to what the document draws.
        RsvgRectangle vp{0, 0, 1, 1}, ink{}, logical{};
        if (rsvg_handle_get_geometry_for_layer(h, nullptr, &vp, &ink, &logical, nullptr)) {
            w = ink.x + ink.width;
            hh = ink.y + ink.height;
        }
    }
    doc->width = w;
    doc->height = hh;
    doc->warmedOnly = gArtWarming;
    doc->lastUse = gArtNow;
    doc->textBytes = text.size();
    cache.emplace(cacheKey, doc);
    keepDocumentsWithinBudget();
    // Parsed files share the room beside the screen with the pictures of screens left behind:
    // as a screen's files are read, those pictures go first, so the two never pile up at once.
    detail::sharedRasters().makeRoomOffScreen(documentTextBytes() * kParsedPerTextByte);
    return doc;
}

// Parsed files are kept within a budget besides what was drawn in the last half second: a screen
// coming back (the map's six parts, its buttons and the daily panel at once) would otherwise
// hold the files of the screens before it until they idle out. Files read only to prepare
// screens go first, then the file drawn longest ago; reading one again takes a few milliseconds.
constexpr std::size_t kDocumentTextBudget = 512 * 1024;  // of SVG text: about 10 MB parsed
constexpr unsigned long long kRecentFrames = 15;

/// Only the cache holds it, and it can be read again (a text document cannot).
bool canLetGo(const std::string& key, const std::shared_ptr<SvgDoc>& d) {
    return d.use_count() == 1 && key.rfind("text:", 0) != 0;
}

std::size_t documentTextBytes() {
    std::size_t total = 0;
    for (auto& [key, d] : docs()) total += d->textBytes;
    return total;
}

void keepDocumentsWithinBudget() {
    auto& cache = docs();
    std::size_t total = documentTextBytes();
    auto rank = [](const SvgDoc& d) { return std::pair(!d.warmedOnly, d.lastUse); };
    while (total > kDocumentTextBudget) {
        auto oldest = cache.end();
        for (auto it = cache.begin(); it != cache.end(); ++it) {
            const SvgDoc& d = *it->second;
            if (!canLetGo(it->first, it->second) || d.lastUse >= gArtNow) continue;
            if (!d.warmedOnly && d.lastUse + kRecentFrames >= gArtNow) continue;
            if (oldest == cache.end() || rank(d) < rank(*oldest->second)) oldest = it;
        }
        if (oldest == cache.end()) return;  // all of it is in use
        total -= oldest->second->textBytes;
        cache.erase(oldest);
    }
}

std::optional<Rect> measure(const SvgDoc& doc, const std::string& elementId) {
    if (elementId.empty()) return Rect{0, 0, doc.width, doc.height};
    std::string sel = "#" + elementId;
    if (!rsvg_handle_has_sub(doc.handle, sel.c_str())) {
        logOnce("art: " + doc.name + " has no element '" + elementId + "'");
        return std::nullopt;
    }
    RsvgRectangle vp{0, 0, doc.width, doc.height}, ink{}, logical{};
    GError* err = nullptr;
    if (!rsvg_handle_get_geometry_for_layer(doc.handle, sel.c_str(), &vp, &ink, &logical, &err)) {
        logOnce("art: cannot measure " + doc.name + " #" + elementId + ": " + (err ? err->message : "?"));
        if (err) g_error_free(err);
        return std::nullopt;
    }
    return tighten(doc, elementId, Rect{ink.x, ink.y, ink.width, ink.height});
}

// librsvg measures a shape that encloses no area (a single straight stroke) as if it also
// reached its own (0, 0): a plant with one straight stem can measure ten times its size, and its
// pictures would be mostly empty. Big boxes are checked by drawing the art small and keeping only
// the part with ink in it (a step of the small picture to spare on each side; never bigger).
Rect tighten(const SvgDoc& doc, const std::string& id, Rect box) {
    constexpr double kCheckArea = 384.0 * 384.0, kSide = 128;
    if (!(box.w * box.h >= kCheckArea) || !std::isfinite(box.w) || !std::isfinite(box.h)) return box;
    const double k = kSide / std::max(box.w, box.h);
    const int w = std::max(1, int(std::ceil(box.w * k))), h = std::max(1, int(std::ceil(box.h * k)));
    bool drawn = false;
    cairo_surface_t* s = coverage(w, h, k, box.x, box.y, [&](cairo_t* cr) { drawn = renderElement(doc, cr, id, nullptr); });
    if (!s) return box;
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    const unsigned char* d = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (d[std::size_t(y) * stride + x]) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    cairo_surface_destroy(s);
    if (!drawn || x1 < 0) return box;  // nothing seen: keep what librsvg says
    // Whole document pixels off each side: the box keeps its place on the pixel grid, so the art
    // is drawn exactly as before, only its empty part is left out.
    double left = std::max(0.0, std::floor((x0 - 1) / k)), top = std::max(0.0, std::floor((y0 - 1) / k));
    double right = std::max(0.0, std::floor(box.w - (x1 + 2) / k)), bottom = std::max(0.0, std::floor(box.h - (y1 + 2) / k));
    if (left + right >= box.w || top + bottom >= box.h) return box;
    return Rect{box.x + left, box.y + top, box.w - left - right, box.h - top - bottom};
}

std::string artKey(const std::string& cacheKey, const std::string& elementId, Point origin) {
    std::ostringstream key;
    key << cacheKey << '#' << elementId << '@' << origin.x << ',' << origin.y;
    return key.str();
}

ArtPtr cut(const std::shared_ptr<SvgDoc>& doc, const std::string& cacheKey, const std::string& elementId,
           Point origin) {
    if (!doc) return nullptr;
    std::string key = artKey(cacheKey, elementId, origin);
    auto& cache = arts();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::optional<Rect> box = measure(*doc, elementId);
    if (!box) return nullptr;
    std::string path = cacheKey.rfind("text:", 0) == 0 ? std::string() : cacheKey;
    ArtPtr art = std::make_shared<SvgArt>(doc, path, elementId, origin, *box);
    cache.emplace(key, art);
    return art;
}

std::shared_ptr<SvgDoc> parseFile(const std::string& path) {
    return parse(path, path, [&](std::string& out) {
        std::ifstream f(path, std::ios::binary);
        if (!f) return false;
        std::ostringstream ss;
        ss << f.rdbuf();
        out = ss.str();
        return true;
    });
}

}  // namespace

std::size_t parsedArtTextBytes() { return documentTextBytes(); }

ArtPtr loadSvg(const std::string& path, const std::string& elementId, Point origin) {
    // Art asked for before, deferred or not, is the same art (and shares its rasters).
    if (auto it = arts().find(artKey(path, elementId, origin)); it != arts().end())
        return static_cast<const SvgArt&>(*it->second).resolve() ? it->second : nullptr;
    return cut(parseFile(path), path, elementId, origin);
}

ArtPtr deferSvg(const std::string& path, const std::string& elementId, Point origin) {
    std::string key = artKey(path, elementId, origin);
    auto& cache = arts();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    ArtPtr art = std::make_shared<SvgArt>(path, elementId, origin);
    cache.emplace(key, art);
    return art;
}

ArtPtr loadSvgText(const std::string& svgText, const std::string& key, const std::string& elementId, Point origin) {
    // The text is part of the key so that two different documents never share one entry.
    std::string cacheKey = "text:" + key + ":" + std::to_string(std::hash<std::string>{}(svgText));
    auto doc = parse(cacheKey, key, [&](std::string& out) {
        out = svgText;
        return true;
    });
    return cut(doc, cacheKey, elementId, origin);
}

namespace detail {
void setArtTime(unsigned long long now) { gArtNow = now; }

void releaseIdleArt(unsigned long long idle) {
    // Hit masks of art nobody touched lately (mostly art of screens left behind) go too.
    if (gArtNow > idle)
        for (auto& [key, art] : arts())
            if (auto* svg = dynamic_cast<const SvgArt*>(art.get())) svg->releaseMaskIdleSince(gArtNow - idle);
    releaseIdleDocuments(idle, false);
}

void setArtWarming(bool on) { gArtWarming = on; }

void releaseIdleDocuments(unsigned long long idle, bool warmedOnly) {
    auto& cache = docs();
    for (auto it = cache.begin(); it != cache.end();) {
        const SvgDoc& d = *it->second;
        if (canLetGo(it->first, it->second) && d.lastUse + idle < gArtNow && (!warmedOnly || d.warmedOnly))
            it = cache.erase(it);
        else ++it;
    }
}

void drawArt(const ArtSource& art, cairo_t* cr) {
    if (auto* svg = dynamic_cast<const SvgArt*>(&art)) svg->draw(cr);
}
int artAlphaAt(const ArtSource& art, Point p) {
    auto* svg = dynamic_cast<const SvgArt*>(&art);
    return svg ? svg->alphaAt(p) : 0;
}
}  // namespace detail

}  // namespace stage
