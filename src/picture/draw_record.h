#pragma once

#include <cairo.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "picture/colour.h"
#include "picture/gain.h"
#include "picture/gather.h"
#include "picture/legend.h"

namespace trimbora::look {

struct display_options {
    gain_mode gain = gain_mode::record;
    double clip_percent = 99;  // the magnitude drawn at full deflection, see clip_level
    int trace_width = 0;       // pixels per trace; 0 chooses 6 to 40 to fill about 960
    int plot_height = 720;     // pixels of the time axis
    // The time axis ends here (ms) where this comes after the record's first sample and before
    // its end; a record drawn against sample numbers is drawn whole.
    double until_ms = std::numeric_limits<double>::infinity();
    int threads = 0;  // threads drawing the wiggles; 0: one per processor, at most 8
};

// What QC found, drawn over a record: a mark for each trace (none where `traces` is shorter or
// empty) and the legend below the gain line.
struct record_marks {
    std::vector<trace_mark> traces;
    legend key;
};

// Where things are in a record's picture, in pixels from its top left corner.
struct geometry {
    int width = 0, height = 0;
    double plot_left = 0, plot_top = 0, plot_width = 0, plot_height = 0;
    double trace_width = 0;
    // The time axis runs from first to last, in milliseconds (in samples when `in_samples`).
    double first = 0, last = 1;
    bool in_samples = false;

    double x_of_trace(std::size_t index) const {
        return plot_left + (static_cast<double>(index) + 0.5) * trace_width;
    }
    double y_of_time(double time) const {
        return plot_top + (time - first) / (last - first) * plot_height;
    }
};

// The largest picture drawn, 24 MiB of pixels (4 bytes each), and the longest side cairo's
// images allow.
inline constexpr double picture_pixel_limit = 6 << 20;
inline constexpr double largest_side = 32767;

struct context_closer {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using context_ptr = std::unique_ptr<cairo_t, context_closer>;

struct surface_closer {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using surface_ptr = std::unique_ptr<cairo_surface_t, surface_closer>;

// A picture larger than picture_pixel_limit allows: its size in pixels.
struct picture_size {
    double width = 0, height = 0;
};

struct picture {
    surface_ptr surface;  // null when too large
    geometry where;
    std::optional<picture_size> too_large = std::nullopt;
    // How drawing went: the context's first failure (memory cairo could not have, for one),
    // or that of the surface; CAIRO_STATUS_SUCCESS when the picture is whole.
    cairo_status_t drawn = CAIRO_STATUS_SUCCESS;
};

// The seismic display of `r`: traces left to right, time down, wiggles with their positive lobes
// filled, dead traces shaded, timing lines with their times, channel numbers along the top (and
// offsets when they vary), `title` above; traces `marks` marks shaded in their colours, the
// legend below. `drawn` tells whether cairo managed. The
// default trace width narrows so that the picture stays within picture_pixel_limit; a width or
// height asked for that makes it larger gives no surface, and the size it would have had.
picture draw_record(const record& r, const std::string& title, const display_options& options,
                    const record_marks& marks = {});

// Frees what cairo and fontconfig keep for the whole process (fonts, their configuration), for
// the end of a program, so that a leak checker sees nothing left. No drawing after it.
void release_drawing_caches();

}  // namespace trimbora::look
