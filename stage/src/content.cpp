/*
 * Implements the leaf nodes that carry visible content: recorded vector commands, a picture,
 * formatted text and loaded art. A mutator stores its new value, raises revision_ and calls
 * markDirty, and the setters for pictures and text return early when nothing changes. Shape paints
 * nothing here; it records commands in cmds_ and grows a bounding box beside them. Hit tests take
 * a local point and go beyond the box: a shape replays its commands through cairo, while a picture
 * and art look at alpha.
 */
#include "stage/content.h"

#include <cairo.h>

#include <cmath>

#include "art_svg.h"
#include "render_shape.h"

namespace stage {

namespace {
std::uint32_t withAlpha(std::uint32_t rgb, double alpha) {
    auto a = std::uint32_t(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    return a << 24 | (rgb & 0xFFFFFF);
}
}  // namespace

// --- Shape ------------------------------------------------------------------------------------

void Shape::clear() {
    cmds_.clear();
    bounds_ = {};
    hasBounds_ = false;
    // The pen and line width go back to their start values too, or the first lineTo after a clear
    // would stretch the new bounds from the old pen position.
    lineWidth_ = 0;
    pen_ = {};
    ++revision_;
    markDirty();
}

// Grows the bounds by a square reaching pad to each side of the point. With pad 2, (10, 10) gives
// 8, 8, 4, 4 as x, y, w, h; adding (20, 10) then gives 8, 8, 14, 4.
void Shape::extend(double x, double y, double pad) {
    Rect r{x - pad, y - pad, 2 * pad, 2 * pad};
    if (!hasBounds_) {
        bounds_ = r;
        hasBounds_ = true;
        return;
    }
    double l = std::min(bounds_.x, r.x), t = std::min(bounds_.y, r.y);
    bounds_ = {l, t, std::max(bounds_.right(), r.right()) - l, std::max(bounds_.bottom(), r.bottom()) - t};
}

void Shape::push(Cmd c) {
    cmds_.push_back(c);
    ++revision_;
    markDirty();
}

void Shape::lineStyle(double thickness, std::uint32_t rgb, double alpha, Caps caps) {
    // Later drawing calls pad their bounds by half this width, so the style must be set before the
    // path it applies to.
    lineWidth_ = thickness > 0 ? thickness : 0;
    push({.op = Cmd::LineStyle, .a = lineWidth_, .color = withAlpha(rgb, alpha), .caps = caps});
}

void Shape::beginFill(std::uint32_t rgb, double alpha) { push({.op = Cmd::BeginFill, .color = withAlpha(rgb, alpha)}); }
void Shape::endFill() { push({.op = Cmd::EndFill}); }

void Shape::moveTo(double x, double y) {
    pen_ = {x, y};
    push({.op = Cmd::MoveTo, .a = x, .b = y});
}

void Shape::lineTo(double x, double y) {
    double hw = lineWidth_ / 2;
    // moveTo adds nothing to the bounds, so the start of the segment has to be added here along
    // with its end.
    extend(pen_.x, pen_.y, hw);
    extend(x, y, hw);
    pen_ = {x, y};
    push({.op = Cmd::LineTo, .a = x, .b = y});
}

void Shape::drawRect(double x, double y, double w, double h) {
    double hw = lineWidth_ / 2;
    extend(x, y, hw);
    extend(x + w, y + h, hw);
    push({.op = Cmd::Rect, .a = x, .b = y, .c = w, .d = h});
}

void Shape::drawRoundRect(double x, double y, double w, double h, double radius) {
    double hw = lineWidth_ / 2;
    extend(x, y, hw);
    extend(x + w, y + h, hw);
    push({.op = Cmd::RoundRect, .a = x, .b = y, .c = w, .d = h, .e = radius});
}

void Shape::drawCircle(double x, double y, double r) {
    double hw = lineWidth_ / 2;
    extend(x - r, y - r, hw);
    extend(x + r, y + r, hw);
    push({.op = Cmd::Circle, .a = x, .b = y, .c = r});
}

void Shape::drawEllipse(double x, double y, double w, double h) {
    double hw = lineWidth_ / 2;
    extend(x, y, hw);
    extend(x + w, y + h, hw);
    push({.op = Cmd::Ellipse, .a = x, .b = y, .c = w, .d = h});
}

Rect Shape::contentBounds() const { return hasBounds_ ? bounds_ : Rect{}; }

bool Shape::hitContent(Point local) const {
    if (cmds_.empty() || !contentBounds().contains(local)) return false;
    // A 1x1 scratch surface: only the path queries are used, nothing is painted.
    static cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    detail::ShapePen pen;
    bool hit = detail::replayShape(cr, cmds_, pen, [local](cairo_t* c, const detail::ShapePen& p) {
        // A fully transparent fill still counts: invisible hit areas are drawn that way.
        if (p.filling && cairo_in_fill(c, local.x, local.y)) return true;
        if (p.width > 0) {
            // cairo_in_stroke tests against the width, cap and join set on the context, so they
            // must be set first.
            cairo_set_line_width(c, p.width);
            cairo_set_line_cap(c, p.caps == Caps::Round    ? CAIRO_LINE_CAP_ROUND
                                  : p.caps == Caps::Square ? CAIRO_LINE_CAP_SQUARE
                                                           : CAIRO_LINE_CAP_BUTT);
            cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
            if (cairo_in_stroke(c, local.x, local.y)) return true;
        }
        return false;
    });
    cairo_destroy(cr);
    return hit;
}

// --- Bitmap -----------------------------------------------------------------------------------

void Bitmap::setImage(ImagePtr img) {
    // Compares pointers, not pixels: editing the image in place and setting it again raises no
    // revision.
    if (img == image_) return;
    image_ = std::move(img);
    ++revision_;
    markDirty();
}

void Bitmap::setSmoothing(bool s) {
    if (s == smoothing_) return;
    smoothing_ = s;
    ++revision_;
    markDirty();
}

Rect Bitmap::contentBounds() const {
    if (!image_ || image_->empty()) return {};
    return {0, 0, double(image_->width), double(image_->height)};
}

bool Bitmap::hitContent(Point local) const {
    if (!contentBounds().contains(local)) return false;
    return (image_->at(int(local.x), int(local.y)) >> 24) != 0;
}

// --- TextField --------------------------------------------------------------------------------

void TextField::setText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    ++revision_;
    markDirty();
}

void TextField::setFormat(TextFormat f) {
    if (f == fmt_) return;
    fmt_ = std::move(f);
    ++revision_;
    markDirty();
}

void TextField::setBox(double w, double h) {
    if (w == w_ && h == h_) return;
    w_ = w;
    h_ = h;
    ++revision_;
    markDirty();
}

void TextField::setWordWrap(bool w) {
    if (w == wrap_) return;
    wrap_ = w;
    ++revision_;
    markDirty();
}

// --- Art --------------------------------------------------------------------------------------

Rect Art::contentBounds() const { return art_ ? art_->bounds() : Rect{}; }

bool Art::hitContent(Point local) const { return art_ && detail::artAlphaAt(*art_, local) > 0; }

}  // namespace stage
