/*
 * Decodes a PNG through cairo into one array of 0xRRGGBB values, row after row without padding, on
 * which the colour and ink queries then work with no cairo surface left open.
 */
#include "look/png_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace trimbora::testing {

png_view::png_view(const std::filesystem::path& path) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw std::runtime_error("not a readable PNG: " + path.string());
    }
    // Whatever format cairo chose for the file, paint it onto a known one.
    width = cairo_image_surface_get_width(surface);
    height = cairo_image_surface_get_height(surface);
    cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(rgb);
    // White goes down first, so transparent parts of the file read as white rather than black.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Cairo must finish pending drawing before the pixel memory is read directly.
    cairo_surface_flush(rgb);
    const unsigned char* data = cairo_image_surface_get_data(rgb);
    const int stride = cairo_image_surface_get_stride(rgb);
    pixels.resize(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        // The stride counts bytes and may exceed 4 * width, so the row is found before the cast to
        // 32-bit pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < width; ++x)
            pixels[std::size_t(y) * width + x] = row[x] & 0xFFFFFFu;
    }
    cairo_surface_destroy(rgb);
    cairo_surface_destroy(surface);
}

bool png_view::shows(int x, int y, look::colour c) const {
    // A part of 0.5 rounds to level 128, so 126 to 130 pass.
    const auto near = [](int level, double part) {
        return std::abs(level - static_cast<int>(std::lround(part * 255))) <= 2;
    };
    return near(red(x, y), c.r) && near(green(x, y), c.g) && near(blue(x, y), c.b);
}

int png_view::ink_count(double x0, double y0, double x1, double y1) const {
    // Rounding both ends up makes the range half-open: 2.3 to 5 covers columns 3 and 4, and
    // adjoining ranges share no pixel.
    const int left = std::max(0, int(std::ceil(x0))), right = std::min(width, int(std::ceil(x1)));
    const int top = std::max(0, int(std::ceil(y0))), bottom = std::min(height, int(std::ceil(y1)));
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += ink(x, y);
    return count;
}

}  // namespace trimbora::testing
