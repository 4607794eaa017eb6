#pragma once

#include <cairo.h>

#include <cstddef>
#include <vector>

#include "picture/colour.h"
#include "picture/draw_record.h"
#include "picture/gather.h"

namespace trimbora::look {

// Time of sample `j` of `t` on the record's axis (milliseconds, or samples when `in_samples`).
double sample_time(const trace& t, std::size_t j, bool in_samples);

// Draws the wiggles of the live traces of `r` on `surface` (RGB24), inside the plot of `g`:
// each trace's positive lobes filled, its curve stroked over them, `levels[i]` the magnitude at
// full deflection of trace i, `inks[i]` its colour. Horizontal bands of the plot are drawn at once
// on up to `threads` threads (0: one per processor this process may run on), each band with the
// part of every trace that reaches it, so the picture is that of one band; memory cairo could not
// have in a band gives its status. The surface is flushed before and marked dirty after.
cairo_status_t draw_wiggles(cairo_surface_t* surface, const record& r,
                            const std::vector<float>& levels, const std::vector<colour>& inks,
                            const geometry& g, int threads);

}  // namespace trimbora::look
