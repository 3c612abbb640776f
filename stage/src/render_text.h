#pragma once
// Internal: a text field laid out once with Pango (until it changes) and drawn with Cairo.
#include <cairo.h>

#include "stage/content.h"
#include "stage/stage.h"

typedef struct _PangoLayout PangoLayout;

namespace stage::detail {

class TextLayout {
public:
    explicit TextLayout(const TextField& tf);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;
    /// Draws inside the field's box (clipped to it, the outline may spill a little).
    void draw(cairo_t* cr, Stage::Quality q) const;
    /// Area the drawing may touch, in the field's space.
    Rect extent() const;
    /// Area the glyphs' ink covers (without the outline), in the field's space.
    Rect ink() const;

private:
    PangoLayout* layout_ = nullptr;
    TextFormat fmt_;
    double w_ = 0, h_ = 0, dx_ = 0, dy_ = 0;
};

}  // namespace stage::detail
