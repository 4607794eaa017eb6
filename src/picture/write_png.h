#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>

namespace trimbora::look {

// Writes `surface` as a PNG to `fd`: 0, or the errno of the write that failed (0 with
// `cairo_failure` set when cairo failed by itself).
int write_png_to(cairo_surface_t* surface, int fd, std::string& cairo_failure);

// Writes `surface` as a PNG at `path` through platform::staged_output: a temporary beside it,
// renamed into place once complete, so that no partial picture is ever left under `path` (a
// device or FIFO is written in place). A stopping signal ends the writing, the temporary
// removed. Returns an empty string, or what went wrong with the system's reason.
std::string write_png(cairo_surface_t* surface, const std::filesystem::path& path);

}  // namespace trimbora::look
