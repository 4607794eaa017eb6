#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>

namespace trimbora::look {

// Writes `surface` as a PNG to `fd`: 0, or the errno of the write that failed (0 with
// `cairo_failure` set when cairo failed by itself).
int write_png_to(cairo_surface_t* surface, int fd, std::string& cairo_failure);

// Writes `surface` as a PNG at `path` through a temporary name beside it, renamed into place
// once complete, so that no partial picture is ever left under `path`. Returns an empty string,
// or what went wrong.
std::string write_png(cairo_surface_t* surface, const std::filesystem::path& path);

}  // namespace trimbora::look
