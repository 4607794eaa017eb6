/*
 * Measures and draws the key under a picture, one row per entry. The measuring functions let the
 * caller size the picture before drawing, so they must use the same text size, row height and
 * offsets as the drawing. The font face is whatever the context has selected.
 */
#include "picture/legend.h"

#include <algorithm>
#include <cmath>

namespace trimbora::look {
namespace {

constexpr double text_size = 10;
constexpr double row_height = 15;
constexpr double swatch_width = 22, swatch_height = 11, swatch_gap = 6;

double advance_of(cairo_t* cr, const std::string& text) {
    cairo_set_font_size(cr, text_size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

// A row without a swatch begins where the swatches do.
double text_left(const legend_row& row) {
    return row.swatch ? swatch_width + swatch_gap : 0;
}

}  // namespace

// Two rows take 4 + 2 * 15 = 34 pixels; the 4 is the gap draw_legend leaves above the first row.
double legend_height(const legend& key) {
    return key.rows.empty() ? 0 : 4 + row_height * static_cast<double>(key.rows.size());
}

double legend_width(cairo_t* cr, const legend& key) {
    double widest = 0;
    for (const legend_row& row : key.rows)
        widest = std::max(widest, text_left(row) + advance_of(cr, row.text));
    return widest;
}

void draw_legend(cairo_t* cr, const legend& key, double left, double top) {
    double y = top + 4;
    for (const legend_row& row : key.rows) {
        if (row.swatch) {
            // The swatch is a piece of a marked trace: its shade, its ink at the zero line.
            use(cr, row.swatch->shade);
            cairo_rectangle(cr, left, y + 2, swatch_width, swatch_height);
            cairo_fill(cr);
            use(cr, row.swatch->ink);
            cairo_set_line_width(cr, 2);
            // A 2-pixel stroke reaches 1 pixel either side of its path, so the inset of 1 keeps it
            // inside the shade.
            cairo_rectangle(cr, left + 1, y + 3, swatch_width - 2, swatch_height - 2);
            cairo_stroke(cr);
        }
        use(cr, colour{0, 0, 0});
        cairo_set_font_size(cr, text_size);
        cairo_move_to(cr, left + text_left(row), y + swatch_height);
        cairo_show_text(cr, row.text.c_str());
        y += row_height;
    }
}

}  // namespace trimbora::look
