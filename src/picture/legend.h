#pragma once

#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "picture/colour.h"

namespace trimbora::look {

// Lines of text below a picture's traces, each after a swatch of the mark it explains (or
// none, for a line that explains no colour).
struct legend_row {
    std::optional<trace_mark> swatch;
    std::string text;
};

struct legend {
    std::vector<legend_row> rows;
};

// The pixels the legend takes below the gain line, and across in the context's font.
double legend_height(const legend& key);
double legend_width(cairo_t* cr, const legend& key);

// Draws the legend with its first row's top at `top`, its swatches' left edge at `left`.
void draw_legend(cairo_t* cr, const legend& key, double left, double top);

}  // namespace trimbora::look
