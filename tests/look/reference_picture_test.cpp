// A long record's picture against the reference committed in tests/golden/look: the picture
// drawn with one stroke a trace, on one thread, before the drawing was cut into bands and the
// encoding changed. A change to how the wiggles are drawn may move an edge by a shade, never the
// picture: at most 1 % of the pixels may differ by more than 16 levels in any colour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "look/png_view.h"
#include "picture/draw_record.h"
#include "picture/write_png.h"
#include "support/test_files.h"

namespace trimbora::testing {
namespace {

// 96 traces of 16000 samples 250 us apart: a Ricker wavelet of 30 Hz on each trace's first
// break (later with offset), two reflections, and a decaying pseudo-random noise, as a shot's
// record looks.
look::record long_record() {
    look::record r{1, {}};
    std::uint32_t state = 2027;
    for (int i = 0; i < 96; ++i) {
        look::trace t;
        t.record = 1;
        t.channel = i + 1;
        t.identification = 1;
        t.interval_us = 250;
        t.count = 16000;
        t.samples.resize(16000);
        const double first_break = 0.02 + 0.004 * i;
        const double offset = 5.0 * i;
        for (std::size_t j = 0; j < t.samples.size(); ++j) {
            const double time = static_cast<double>(j) * 250e-6;
            auto ricker = [&](double at, double amplitude) {
                const double a = M_PI * 30 * (time - at);
                return amplitude * (1 - 2 * a * a) * std::exp(-a * a);
            };
            const double reflections = ricker(std::sqrt(0.6 * 0.6 + offset * offset / 4e6), 0.5) +
                                       ricker(std::sqrt(1.7 * 1.7 + offset * offset / 9e6), 0.3);
            state = state * 1664525u + 1013904223u;
            const double noise =
                (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 0.03 * std::exp(-time / 1.5);
            t.samples[j] = static_cast<float>(ricker(first_break, 1) + reflections + noise);
        }
        r.traces.push_back(std::move(t));
    }
    return r;
}

const std::filesystem::path reference =
    std::filesystem::path(TRIMBORA_SOURCE_DIR) / "tests/golden/look/long-record.png";

TEST(ReferencePicture, ALongRecordDiffersFromTheReferenceInAtMostOnePercentOfItsPixels) {
    temp_dir dir;
    const look::picture p = look::draw_record(long_record(), "long.sgy", {});
    ASSERT_EQ(p.drawn, CAIRO_STATUS_SUCCESS);
    const std::filesystem::path drawn = dir / "long-record.png";
    ASSERT_EQ(look::write_png(p.surface.get(), drawn), "");
    // TRIMBORA_WRITE_REFERENCE=1 records the reference anew, from the drawing of the day.
    if (std::getenv("TRIMBORA_WRITE_REFERENCE"))
        std::filesystem::copy_file(drawn, reference,
                                   std::filesystem::copy_options::overwrite_existing);
    const png_view want(reference), got(drawn);
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    long differing = 0, inked = 0;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x) {
            const int most = std::max({std::abs(got.red(x, y) - want.red(x, y)),
                                       std::abs(got.green(x, y) - want.green(x, y)),
                                       std::abs(got.blue(x, y) - want.blue(x, y))});
            differing += most > 16;
            inked += want.ink(x, y);
        }
    const long pixels = long{want.width} * want.height;
    // A picture that lost its wiggles would differ in far more: the reference is inked in about one
    // pixel of seven.
    EXPECT_GT(inked, pixels / 10);
    EXPECT_LE(differing * 100, pixels) << differing << " of " << pixels << " pixels differ";
}

}  // namespace
}  // namespace trimbora::testing
