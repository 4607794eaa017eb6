#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "picture/colour.h"

namespace trimbora::testing {

// A PNG read back with cairo, with what a person tells apart on a seismic display: dark ink
// (wiggles, filled lobes, text), the pale red of a dead trace, plain white.
struct png_view {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row

    explicit png_view(const std::filesystem::path& path);

    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    int red(int x, int y) const { return (at(x, y) >> 16) & 0xFF; }
    int green(int x, int y) const { return (at(x, y) >> 8) & 0xFF; }
    int blue(int x, int y) const { return at(x, y) & 0xFF; }
    bool ink(int x, int y) const { return red(x, y) + green(x, y) + blue(x, y) < 3 * 96; }
    bool white(int x, int y) const { return at(x, y) == 0xFFFFFF; }
    bool dead_shade(int x, int y) const {
        return red(x, y) > 220 && green(x, y) < 235 && blue(x, y) < 235 &&
               red(x, y) - green(x, y) > 20;
    }
    // Whether the pixel is `c`, give or take 2 levels in each part (cairo rounds colours).
    bool shows(int x, int y, look::colour c) const;
    // Number of ink pixels in the box [x0, x1) x [y0, y1), clamped to the image.
    int ink_count(double x0, double y0, double x1, double y1) const;
};

}  // namespace trimbora::testing
