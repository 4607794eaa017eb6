#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>

namespace trimbora::look {

// Writes `surface` as a PNG at `path` through a temporary name beside it, renamed into place
// once complete, so that no partial picture is ever left under `path`. Returns an empty string,
// or what went wrong.
std::string write_png(cairo_surface_t* surface, const std::filesystem::path& path);

}  // namespace trimbora::look
