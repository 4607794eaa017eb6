#pragma once

#include <cairo.h>

namespace trimbora::look {

// A colour as cairo takes it, each part from 0 to 1.
struct colour {
    double r = 0, g = 0, b = 0;
    friend bool operator==(const colour&, const colour&) = default;
};

inline void use(cairo_t* cr, colour c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// A marked trace is shaded over its whole length in `shade` (pale, so the wiggle stays black on
// it) and its channel number is written in `ink`.
struct trace_mark {
    bool marked = false;
    colour shade, ink;
};

}  // namespace trimbora::look
