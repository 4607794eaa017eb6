#pragma once

#include <cairo.h>

#include <cstddef>

namespace trimbora::look {

// Where the encoder's bytes go: true when they were taken, false to stop encoding.
using png_bytes_sink = bool (*)(void* closure, const unsigned char* data, std::size_t length);

enum class png_encoded { whole, sink_failed, no_memory };

// Encodes the RGB24 `surface` (flushed) as an 8-bit RGB PNG with libpng, handing its bytes to
// `sink`. The rows go unfiltered, deflated at zlib's level 2: on seismic pictures (few colours,
// long runs of black and white) that takes a sixth of the time of libpng's defaults (adaptive
// filters, level 6) for a file a quarter smaller.
png_encoded encode_png(cairo_surface_t* surface, png_bytes_sink sink, void* closure);

}  // namespace trimbora::look
