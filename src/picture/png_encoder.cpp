#include "picture/png_encoder.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdint>

namespace trimbora::look {
namespace {

struct encoding {
    png_bytes_sink sink;
    void* closure;
    bool sink_failed = false;
};

void write_bytes(png_structp png, png_bytep data, std::size_t length) {
    auto* e = static_cast<encoding*>(png_get_io_ptr(png));
    if (!e->sink(e->closure, data, length)) {
        e->sink_failed = true;
        png_error(png, "write failed");
    }
}

void flush_nothing(png_structp) {}

// libpng reports every failure by a longjmp to the setjmp below: nothing between them has a
// destructor, and what the two sides share is reached through `e`.
bool encode_rows(png_structp png, png_infop info, cairo_surface_t* surface) {
    if (setjmp(png_jmpbuf(png))) return false;
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 2);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    // Cairo's RGB24 pixel is a 32-bit word 0xXXRRGGBB in the machine's byte order: libpng drops
    // the unused byte and, on a little-endian machine, takes the other three backwards.
    if constexpr (std::endian::native == std::endian::little) {
        png_set_filler(png, 0, PNG_FILLER_AFTER);
        png_set_bgr(png);
    } else {
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    for (int y = 0; y < height; ++y)
        png_write_row(png, pixels + static_cast<std::ptrdiff_t>(y) * stride);
    png_write_end(png, info);
    return true;
}

}  // namespace

png_encoded encode_png(cairo_surface_t* surface, png_bytes_sink sink, void* closure) {
    encoding e{sink, closure};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return png_encoded::no_memory;
    png_infop info = png_create_info_struct(png);
    bool whole = false;
    if (info) {
        png_set_write_fn(png, &e, write_bytes, flush_nothing);
        whole = encode_rows(png, info, surface);
    }
    png_destroy_write_struct(&png, &info);
    if (whole) return png_encoded::whole;
    // Apart from its writes, what libpng can fail at here is memory.
    return e.sink_failed ? png_encoded::sink_failed : png_encoded::no_memory;
}

}  // namespace trimbora::look
