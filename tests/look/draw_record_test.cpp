// Pictures of synthetic records, written as PNG and read back, checked for what a person sees.
#include "picture/draw_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "look/png_view.h"
#include "look/synthetic_records.h"
#include "picture/write_png.h"
#include "support/test_files.h"

namespace trimbora::testing {
namespace {

struct drawn {
    png_view view;
    look::geometry where;
};

drawn draw(const look::record& r, const look::display_options& options = {},
           const std::string& title = "test.sgy") {
    temp_dir dir;
    look::picture p = look::draw_record(r, title, options);
    const std::string failure = look::write_png(p.surface.get(), dir / "record.png");
    if (!failure.empty()) throw std::runtime_error(failure);
    return {png_view(dir / "record.png"), p.where};
}

// Ink inside the plot away from every trace's zero line: only a filled lobe (or a deflection of
// more than a few pixels) puts it there.
struct lobe_pixels {
    int count = 0;
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9, sum_x = 0, sum_y = 0;
    double mean_x() const { return sum_x / count; }
    double mean_y() const { return sum_y / count; }
};

lobe_pixels find_lobes(const drawn& d, std::size_t traces) {
    lobe_pixels found;
    const look::geometry& g = d.where;
    for (int y = int(g.plot_top) + 1; y < int(g.plot_top + g.plot_height) - 1; ++y)
        for (int x = int(g.plot_left) + 1; x < d.view.width; ++x) {
            if (!d.view.ink(x, y)) continue;
            bool near_zero_line = false;
            for (std::size_t i = 0; i < traces; ++i)
                near_zero_line |= std::fabs(x + 0.5 - g.x_of_trace(i)) < 3;
            if (near_zero_line) continue;
            ++found.count;
            found.left = std::min(found.left, x + 0.5),
            found.right = std::max(found.right, x + 0.5);
            found.top = std::min(found.top, y + 0.5),
            found.bottom = std::max(found.bottom, y + 0.5);
            found.sum_x += x + 0.5, found.sum_y += y + 0.5;
        }
    return found;
}

struct spike_case {
    std::size_t trace;
    std::size_t ms;
};

class SpikeTest : public ::testing::TestWithParam<spike_case> {};

// Faint noise on 12 traces of 600 ms with a 5 ms spike: the spike is the only thing drawn filled,
// right of its trace's zero line, at its time.
TEST_P(SpikeTest, FillsPixelsAtTheSpikeOnly) {
    const spike_case c = GetParam();
    look::record r = noise_record(12, 600);
    add_spike(r, c.trace, c.ms);
    look::display_options options;
    options.clip_percent = 100;
    const drawn d = draw(r, options);
    const lobe_pixels lobes = find_lobes(d, r.traces.size());
    const look::geometry& g = d.where;
    ASSERT_GT(lobes.count, 40);
    EXPECT_GE(lobes.left, g.x_of_trace(c.trace));
    EXPECT_LE(lobes.right, g.x_of_trace(c.trace) + g.trace_width + 1);
    EXPECT_GE(lobes.top, g.y_of_time(c.ms - 3.0) - 1);
    EXPECT_LE(lobes.bottom, g.y_of_time(c.ms + 3.0) + 1);
}

INSTANTIATE_TEST_SUITE_P(Places, SpikeTest,
                         ::testing::Values(spike_case{0, 100}, spike_case{3, 100},
                                           spike_case{3, 450}, spike_case{11, 597}));

TEST(SpikeMoves, ALaterTraceMovesTheFillRightALaterTimeMovesItDown) {
    look::display_options options;
    options.clip_percent = 100;
    auto lobes_of = [&](std::size_t trace, std::size_t ms) {
        look::record r = noise_record(12, 600);
        add_spike(r, trace, ms);
        return find_lobes(draw(r, options), r.traces.size());
    };
    const lobe_pixels first = lobes_of(2, 200), right = lobes_of(6, 200), down = lobes_of(2, 400);
    const double trace_width = draw(noise_record(12, 600), options).where.trace_width;
    EXPECT_NEAR(right.mean_x() - first.mean_x(), 4 * trace_width, 2);
    EXPECT_NEAR(right.mean_y(), first.mean_y(), 1);
    EXPECT_GT(down.mean_y() - first.mean_y(), 150);
    EXPECT_NEAR(down.mean_x(), first.mean_x(), 1);
}

// The default clip, at the 99th percentile, finds 0 on a silent trace with one spike and falls
// back to the spike's own height: it is drawn at full width.
TEST(DefaultClip, ASpikeOnSilenceIsDrawnAtFullWidth) {
    look::record r = noise_record(4, 600, 1000, 0);
    add_spike(r, 1, 300, 0.001f);
    const drawn d = draw(r);
    const lobe_pixels lobes = find_lobes(d, r.traces.size());
    ASSERT_GT(lobes.count, 0);
    EXPECT_GT(lobes.right - d.where.x_of_trace(1), 0.8 * d.where.trace_width);
}

// Widest filled deflection right of trace `index`'s zero line, in pixels.
double widest_lobe(const drawn& d, std::size_t index) {
    const double x0 = d.where.x_of_trace(index);
    double widest = 0;
    for (int y = int(d.where.plot_top) + 1; y < int(d.where.plot_top + d.where.plot_height); ++y)
        for (int x = int(x0); x < int(x0 + d.where.trace_width - 2); ++x)
            if (d.view.ink(x, y)) widest = std::max(widest, x + 1 - x0);
    return widest;
}

TEST(Gain, RecordGainKeepsAmplitudeRatiosTraceGainFillsEveryTrace) {
    look::record r = noise_record(2, 800, 1000, 0);
    for (std::size_t j = 0; j < 800; ++j) {
        r.traces[0].samples[j] = float(std::sin(j * 0.1));
        r.traces[1].samples[j] = float(0.25 * std::sin(j * 0.1));
    }
    look::display_options options;
    const drawn by_record = draw(r, options);
    const double width = by_record.where.trace_width;
    EXPECT_NEAR(widest_lobe(by_record, 0), width, 2);
    EXPECT_NEAR(widest_lobe(by_record, 1), width / 4, 2);
    options.gain = look::gain_mode::trace;
    const drawn by_trace = draw(r, options);
    EXPECT_NEAR(widest_lobe(by_trace, 0), width, 2);
    EXPECT_NEAR(widest_lobe(by_trace, 1), width, 2);
}

// A trace of zeros and one marked dead (code 2) though it holds noise are shaded over their
// whole length; the live traces are not.
TEST(DeadTraces, ZerosAndCodeTwoAreShadedLiveTracesAreNot) {
    look::record r = noise_record(6, 500, 1000, 0.2f);
    std::fill(r.traces[1].samples.begin(), r.traces[1].samples.end(), 0.0f);
    r.traces[4].identification = 2;
    const drawn d = draw(r);
    const look::geometry& g = d.where;
    for (std::size_t i = 0; i < r.traces.size(); ++i) {
        const int x = int(g.x_of_trace(i) - g.trace_width / 4);
        int shaded = 0, rows = 0;
        for (int y = int(g.plot_top) + 2; y < int(g.plot_top + g.plot_height) - 2; y += 7, ++rows)
            shaded += d.view.dead_shade(x, y);
        const bool dead = i == 1 || i == 4;
        SCOPED_TRACE("trace " + std::to_string(i));
        if (dead)
            EXPECT_GT(shaded, rows * 8 / 10);  // timing lines cross the shade here and there
        else
            EXPECT_EQ(shaded, 0);
    }
}

struct band_case {
    std::size_t traces, samples;
    float noise;
};

class BandTest : public ::testing::TestWithParam<band_case> {};

// The wiggles are drawn in bands of rows on threads of their own, each band with the part of
// every trace that reaches it: the picture is that of one band, to the shade, even where a
// stroke's miter tips or a long segment cross from one band into the next. Loud noise gives
// sharp turns on every row; few samples, segments many rows long.
TEST_P(BandTest, APictureDrawnInBandsIsThePictureDrawnWhole) {
    const band_case c = GetParam();
    look::display_options whole, banded;
    whole.threads = 1;
    banded.threads = 6;
    const look::record r = noise_record(c.traces, c.samples, 1000, c.noise);
    const drawn one = draw(r, whole), bands = draw(r, banded);
    ASSERT_EQ(one.view.width, bands.view.width);
    ASSERT_EQ(one.view.height, bands.view.height);
    int differing = 0;
    for (int y = 0; y < one.view.height; ++y)
        for (int x = 0; x < one.view.width; ++x)
            differing += std::max({std::abs(one.view.red(x, y) - bands.view.red(x, y)),
                                   std::abs(one.view.green(x, y) - bands.view.green(x, y)),
                                   std::abs(one.view.blue(x, y) - bands.view.blue(x, y))}) > 16;
    EXPECT_EQ(differing, 0);
    const look::geometry& g = one.where;
    EXPECT_GT(one.view.ink_count(g.plot_left, g.plot_top, g.plot_left + g.plot_width,
                                 g.plot_top + g.plot_height),
              g.plot_width * g.plot_height / 20);
}

INSTANTIATE_TEST_SUITE_P(Records, BandTest,
                         ::testing::Values(band_case{20, 3000, 1.0f}, band_case{20, 100, 1.0f},
                                           band_case{3, 20000, 0.05f}));

struct layout_case {
    std::size_t traces;
    bool offsets_vary;
    std::string title;
};

class LabelTest : public ::testing::TestWithParam<layout_case> {};

// Title, times and channel numbers are drawn, and nothing runs off the picture: its outermost
// rows and columns stay white whatever the number of traces or the length of the title.
TEST_P(LabelTest, TextIsDrawnInsideThePicture) {
    const layout_case c = GetParam();
    look::record r = noise_record(c.traces, 300, 2000, 0.3f);
    for (std::size_t i = 0; i < r.traces.size(); ++i)
        r.traces[i].offset = c.offsets_vary ? std::int32_t(-1250 + 25 * i) : 5;
    const drawn d = draw(r, {}, c.title);
    const look::geometry& g = d.where;
    const png_view& v = d.view;
    for (int x = 0; x < v.width; ++x)
        ASSERT_TRUE(v.white(x, 0) && v.white(x, v.height - 1)) << "column " << x;
    for (int y = 0; y < v.height; ++y)
        ASSERT_TRUE(v.white(0, y) && v.white(v.width - 1, y)) << "row " << y;
    EXPECT_GE(g.trace_width, 6);
    EXPECT_GE(v.width, int(c.traces * 6));
    // The title band, the channel numbers over the traces, the times left of the plot.
    EXPECT_GT(v.ink_count(0, 0, v.width, 24), 30);
    // One row of numbers over the traces, two when the offsets vary, each about 15 pixels high
    // (a single "1" is only a few pixels of ink).
    const int rows = c.offsets_vary ? 2 : 1;
    for (int row = 0; row < rows; ++row)
        EXPECT_GT(v.ink_count(g.plot_left, g.plot_top - 15 * (row + 1) - 3, v.width,
                              g.plot_top - 15 * row - 3),
                  5)
            << "row " << row;
    EXPECT_GT(v.ink_count(0, g.plot_top, g.plot_left - 2, g.plot_top + g.plot_height), 30);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LabelTest,
    ::testing::Values(layout_case{1, false, "a-long-name-of-a-survey-file-from-the-field.sgy"},
                      layout_case{24, false, "1001.sgy"}, layout_case{24, true, "1001.sgy"},
                      layout_case{240, true, "1001.sgy"}));

}  // namespace
}  // namespace trimbora::testing
