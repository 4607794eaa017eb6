#include "picture/wiggles.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace trimbora::look {
namespace {

// How far from its samples a trace's drawing reaches up or down: the stroke's miter joins, at
// cairo's default limit of 10 line widths, come to 3.5 pixels from the sample they join at.
constexpr double line_width = 0.7;
constexpr double reach = 10 * line_width / 2 + 1;
// Bands of fewer rows would spend more on the samples drawn twice, past their edges, than
// another thread gains.
constexpr double least_band_rows = 64;
constexpr unsigned most_threads = 8;

unsigned usable_processors() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

// Cairo's scan converter ends the program by a wild longjmp when memory runs out in it, instead
// of reporting it: a band is stroked only with room for `strokes` strokes at once.
bool room_to_stroke(unsigned strokes, int width) {
    void* room =
        std::malloc(strokes * ((std::size_t{4} << 20) + 16 * static_cast<std::size_t>(width)));
    if (!room) return false;
    std::free(room);
    return true;
}

struct band {
    int top = 0, bottom = 0;  // pixel rows [top, bottom)
};

std::vector<band> cut_into_bands(const geometry& g, unsigned threads) {
    const int top = static_cast<int>(std::floor(g.plot_top));
    const int bottom = std::min(g.height, static_cast<int>(std::ceil(g.plot_top + g.plot_height)));
    const auto rows = static_cast<double>(bottom - top);
    // Two bands a thread where they are tall enough (a thread held up by other work leaves the
    // other band to the rest), else one, else fewer bands than threads; as many for each thread.
    const double most = std::max(1.0, std::floor(rows / least_band_rows));
    const double n = threads;
    const auto count = static_cast<int>(n <= 1 ? 1 : most >= 2 * n ? 2 * n : std::min(most, n));
    std::vector<band> bands;
    for (int i = 0; i < count; ++i)
        bands.push_back({top + (bottom - top) * i / count, top + (bottom - top) * (i + 1) / count});
    return bands;
}

// The samples of `t` whose drawing can reach rows [top, bottom): from the last one a reach or
// more above them to the first one a reach or more below, as times only grow along a trace.
std::pair<std::size_t, std::size_t> samples_reaching(const trace& t, const geometry& g,
                                                     const band& b) {
    const std::size_t n = t.samples.size();
    auto first_below = [&](double y) {
        std::size_t low = 0, high = n;
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (g.y_of_time(sample_time(t, middle, g.in_samples)) < y)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    };
    const std::size_t from = first_below(b.top - reach);
    const std::size_t to = first_below(b.bottom + reach);
    return {from == 0 ? 0 : from - 1, std::min(to, n - 1)};
}

// Samples [from, to] of the wiggle of one live trace, its positive lobes filled: the area
// between the trace's zero line and the positive part of the curve, with the zero crossings
// interpolated.
void draw_wiggle(cairo_t* cr, const trace& t, double x0, double scale, const geometry& g,
                 std::size_t from, std::size_t to) {
    auto deflection = [&](std::size_t j) {
        const float v = t.samples[j];
        if (std::isnan(v) || scale == 0) return 0.0;
        return std::clamp(static_cast<double>(v) / scale, -1.0, 1.0) * g.trace_width;
    };
    auto y_of = [&](std::size_t j) { return g.y_of_time(sample_time(t, j, g.in_samples)); };

    cairo_move_to(cr, x0, y_of(from));
    double before = 0, y_before = y_of(from);
    for (std::size_t j = from; j <= to; ++j) {
        const double d = deflection(j), y = y_of(j);
        if ((before > 0 && d < 0) || (before < 0 && d > 0))
            cairo_line_to(cr, x0, y_before + before / (before - d) * (y - y_before));
        cairo_line_to(cr, x0 + std::max(d, 0.0), y);
        before = d;
        y_before = y;
    }
    cairo_line_to(cr, x0, y_before);
    cairo_close_path(cr);
    cairo_fill(cr);

    cairo_move_to(cr, x0 + deflection(from), y_of(from));
    for (std::size_t j = from + 1; j <= to; ++j)
        cairo_line_to(cr, x0 + deflection(j), y_of(j));
    cairo_stroke(cr);
}

// One band, drawn on a surface of its own over the band's rows of `pixels`: its device offset
// keeps the record's coordinates, and the rounding of every point is that of the whole picture.
cairo_status_t draw_band(unsigned char* pixels, int stride, const record& r,
                         const std::vector<float>& levels, const std::vector<colour>& inks,
                         const geometry& g, const band& b) {
    surface_ptr surface(
        cairo_image_surface_create_for_data(pixels + static_cast<std::ptrdiff_t>(b.top) * stride,
                                            CAIRO_FORMAT_RGB24, g.width, b.bottom - b.top, stride));
    if (const cairo_status_t made = cairo_surface_status(surface.get());
        made != CAIRO_STATUS_SUCCESS)
        return made;
    cairo_surface_set_device_offset(surface.get(), 0, -b.top);
    const context_ptr context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    // A clipped lobe of the first trace stops at the frame instead of running into the times.
    cairo_rectangle(cr, g.plot_left, g.plot_top, g.width - g.plot_left, g.plot_height);
    cairo_clip(cr);
    cairo_set_line_width(cr, line_width);
    for (std::size_t i = 0; i < r.traces.size(); ++i) {
        const trace& t = r.traces[i];
        if (t.samples.empty() || is_dead(t)) continue;
        const auto [from, to] = samples_reaching(t, g, b);
        use(cr, inks[i]);
        draw_wiggle(cr, t, g.x_of_trace(i), levels[i], g, from, to);
    }
    cairo_surface_flush(surface.get());
    return cairo_status(cr);
}

}  // namespace

double sample_time(const trace& t, std::size_t j, bool in_samples) {
    const double number = static_cast<double>(j) * t.thinned;
    if (in_samples) return number;
    return t.delay_ms + number * t.interval_us / 1000.0;
}

cairo_status_t draw_wiggles(cairo_surface_t* surface, const record& r,
                            const std::vector<float>& levels, const std::vector<colour>& inks,
                            const geometry& g, int threads) {
    const unsigned wanted =
        std::min(most_threads, threads > 0 ? static_cast<unsigned>(threads) : usable_processors());
    const std::vector<band> bands = cut_into_bands(g, wanted);
    const unsigned drawers = std::min<unsigned>(wanted, static_cast<unsigned>(bands.size()));
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);

    // Each drawer takes the next band not taken; one that finds no room for as many strokes as
    // there are drawers leaves its band to the end, when this thread draws it alone.
    std::atomic<std::size_t> next{0};
    std::vector<char> drawn(bands.size(), 0);
    std::vector<cairo_status_t> status(bands.size(), CAIRO_STATUS_SUCCESS);
    auto draw_bands = [&](unsigned at_once) {
        for (std::size_t i; (i = next.fetch_add(1)) < bands.size();) {
            if (!room_to_stroke(at_once, g.width)) return;
            status[i] = draw_band(pixels, stride, r, levels, inks, g, bands[i]);
            drawn[i] = 1;
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned k = 1; k < drawers; ++k) {
        try {
            helpers.emplace_back(draw_bands, drawers);
        } catch (const std::system_error&) {
            break;  // the bands are drawn by the threads there are
        }
    }
    draw_bands(drawers);
    for (std::thread& helper : helpers)
        helper.join();
    cairo_status_t result = CAIRO_STATUS_SUCCESS;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (!drawn[i])
            status[i] = room_to_stroke(1, g.width)
                            ? draw_band(pixels, stride, r, levels, inks, g, bands[i])
                            : CAIRO_STATUS_NO_MEMORY;
        if (result == CAIRO_STATUS_SUCCESS) result = status[i];
    }
    cairo_surface_mark_dirty(surface);
    return result;
}

}  // namespace trimbora::look
