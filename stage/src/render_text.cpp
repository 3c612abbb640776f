#include "render_text.h"

#include "stage/render.h"

#include <pango/pangocairo.h>

#include <cmath>

namespace stage::detail {
namespace {
// Space between the box edge and the text, as authoring tools leave it.
constexpr double kGutter = 2;

void setColor(cairo_t* cr, std::uint32_t c) {
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                          (c >> 24) / 255.0);
}

// Layout must not depend on the scale the text is shown at, so metrics are never hinted.
cairo_font_options_t* fontOptions(Stage::Quality q) {
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(o, q == Stage::Quality::Low ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
    return o;
}
}  // namespace

TextLayout::TextLayout(const TextField& tf) : fmt_(tf.format()), w_(tf.boxWidth()), h_(tf.boxHeight()) {
    PangoContext* ctx = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* o = fontOptions(Stage::Quality::High);
    pango_cairo_context_set_font_options(ctx, o);
    cairo_font_options_destroy(o);
    layout_ = pango_layout_new(ctx);
    g_object_unref(ctx);

    // The family list falls back to a sans font where the game font is missing.
    std::string family = fmt_.font.empty() ? "Comic Neue" : fmt_.font;
    family += ",Comic Neue,DejaVu Sans,sans-serif";
    PangoFontDescription* fd = pango_font_description_new();
    pango_font_description_set_family(fd, family.c_str());
    pango_font_description_set_weight(fd, fmt_.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(fd, std::max(1.0, fmt_.size) * PANGO_SCALE);
    pango_layout_set_font_description(layout_, fd);
    pango_layout_set_text(layout_, tf.text().c_str(), -1);
    pango_layout_set_alignment(layout_, fmt_.align == Align::Center  ? PANGO_ALIGN_CENTER
                                        : fmt_.align == Align::Right ? PANGO_ALIGN_RIGHT
                                                                     : PANGO_ALIGN_LEFT);
    double inner = std::max(1.0, w_ - 2 * kGutter);
    dx_ = kGutter;
    dy_ = kGutter;
    if (tf.wordWrap()) {
        pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_width(layout_, int(inner * PANGO_SCALE));
    } else {
        // Without wrapping Pango needs a width for alignment; give it one the text fits in, and
        // let a line wider than the box overflow on the side its alignment points away from.
        PangoRectangle logical;
        pango_layout_get_extents(layout_, nullptr, &logical);
        double natural = double(logical.width) / PANGO_SCALE + 1;
        if (fmt_.fit && natural > inner) {
            // Too wide: the same line a size smaller, as wide as the box (set a little under, for
            // the widths do not shrink quite in proportion).
            pango_font_description_set_absolute_size(fd, std::max(1.0, fmt_.size * inner / natural * 0.98) * PANGO_SCALE);
            pango_layout_set_font_description(layout_, fd);
            pango_layout_get_extents(layout_, nullptr, &logical);
            natural = double(logical.width) / PANGO_SCALE + 1;
            // Lower in its box by half the height it lost, so it stays on the same middle line.
            dy_ += (fmt_.size - pango_font_description_get_size(fd) / double(PANGO_SCALE)) / 2;
        }
        double width = std::max(inner, natural);
        pango_layout_set_width(layout_, int(std::ceil(width * PANGO_SCALE)));
        if (fmt_.align == Align::Center) dx_ += (inner - width) / 2;
        if (fmt_.align == Align::Right) dx_ += inner - width;
    }
    pango_font_description_free(fd);
}

TextLayout::~TextLayout() {
    if (layout_) g_object_unref(layout_);
}

Rect TextLayout::extent() const {
    double m = fmt_.outline > 0 ? fmt_.outline + 1 : 0;
    return {-m, -m, w_ + 2 * m, h_ + 2 * m};
}

Rect TextLayout::ink() const {
    PangoRectangle inkRect;
    pango_layout_get_extents(layout_, &inkRect, nullptr);
    if (inkRect.width <= 0 || inkRect.height <= 0) return {};
    return {dx_ + double(inkRect.x) / PANGO_SCALE, dy_ + double(inkRect.y) / PANGO_SCALE,
            double(inkRect.width) / PANGO_SCALE, double(inkRect.height) / PANGO_SCALE};
}

void TextLayout::draw(cairo_t* cr, Stage::Quality q) const {
    cairo_save(cr);
    Rect e = extent();
    cairo_rectangle(cr, e.x, e.y, e.w, e.h);
    cairo_clip(cr);
    cairo_font_options_t* o = fontOptions(q);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout_), o);
    cairo_font_options_destroy(o);
    cairo_translate(cr, dx_, dy_);
    pango_cairo_update_layout(cr, layout_);
    if (fmt_.outline > 0) {
        pango_cairo_layout_path(cr, layout_);
        setColor(cr, fmt_.outlineColor);
        cairo_set_line_width(cr, 2 * fmt_.outline);  // half of it lies under the fill
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    setColor(cr, fmt_.color);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, layout_);
    cairo_restore(cr);
}

}  // namespace stage::detail

namespace stage {

Rect textInk(const TextField& field) { return detail::TextLayout(field).ink(); }

}  // namespace stage
