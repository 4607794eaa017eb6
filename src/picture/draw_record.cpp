#include "picture/draw_record.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "picture/font_room.h"
#include "picture/wiggles.h"

namespace trimbora::look {
namespace {

constexpr const char* font = "DejaVu Sans";
constexpr double title_size = 14, label_size = 10;
constexpr double left_margin = 64, top_margin = 8, bottom_margin = 34, right_margin = 12;
constexpr double row = 15;  // height of a label row above the traces

constexpr colour ink{0, 0, 0}, timing_line{0.8, 0.8, 0.8}, frame{0.55, 0.55, 0.55};
constexpr colour dead_shade{1.0, 0.82, 0.82}, dead_ink{0.75, 0, 0};

double text_width(cairo_t* cr, const std::string& text, double size) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

// Draws `text` with its baseline at y; `align` 0 puts its left end at x, 0.5 its middle, 1 its
// right end.
void text_at(cairo_t* cr, const std::string& text, double size, double x, double y, double align) {
    const double width = text_width(cr, text, size);
    cairo_move_to(cr, x - align * width, y);
    cairo_show_text(cr, text.c_str());
}

// Pixels per trace: the width asked for, or one that fills about 960 pixels with 6 to 40 per
// trace, narrower (down to fractions of a pixel) where a record has more traces than the largest
// picture holds at 6.
double chosen_trace_width(std::size_t traces, int asked, double widest_plot) {
    if (asked > 0) return asked;
    if (traces == 0) return 40;
    const auto n = static_cast<double>(traces);
    return std::min(std::clamp(std::floor(960 / n), 6.0, 40.0), widest_plot / n);
}

bool offsets_vary(const record& r) {
    return std::any_of(r.traces.begin(), r.traces.end(),
                       [&](const trace& t) { return t.offset != r.traces.front().offset; });
}

// The span of the time axis: from the earliest first sample to the latest end of a trace, or to
// `until_ms` where that comes before. A record with a trace that has no sample interval is
// measured in samples instead, whole. True when the limit shortened the axis.
bool time_axis(const record& r, double until_ms, geometry& g) {
    g.in_samples = std::any_of(r.traces.begin(), r.traces.end(), [](const trace& t) {
        return t.interval_us == 0 && !t.samples.empty();
    });
    double first = std::numeric_limits<double>::infinity(), last = -first;
    for (const trace& t : r.traces) {
        if (t.samples.empty()) continue;
        first = std::min(first, sample_time(t, 0, g.in_samples));
        last = std::max(last, sample_time(t, t.samples.size(), g.in_samples));
    }
    if (!(first < last)) first = 0, last = 1;
    const bool shortened = !g.in_samples && first < until_ms && until_ms < last;
    g.first = first;
    g.last = shortened ? until_ms : last;
    return shortened;
}

// A step of 1, 2 or 5 times a power of ten that puts timing lines at least 40 pixels apart.
double tick_step(const geometry& g) {
    const double least = (g.last - g.first) * 40 / g.plot_height;
    double step = std::pow(10.0, std::floor(std::log10(least)));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (step * factor >= least) return step * factor;
    return step * 10;
}

std::string number_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

void draw_timing_lines(cairo_t* cr, const geometry& g) {
    const double step = tick_step(g);
    cairo_set_line_width(cr, 1);
    for (double t = std::ceil(g.first / step) * step; t <= g.last + step * 1e-9; t += step) {
        const double y = std::round(g.y_of_time(t)) + 0.5;
        use(cr, timing_line);
        cairo_move_to(cr, g.plot_left, y);
        cairo_line_to(cr, g.plot_left + g.plot_width, y);
        cairo_stroke(cr);
        use(cr, ink);
        text_at(cr, number_text(std::fabs(t) < step * 1e-9 ? 0 : t), label_size, g.plot_left - 6,
                y + label_size * 0.35, 1);
    }
    // The axis's name runs up its left side, as on a printed section.
    cairo_save(cr);
    cairo_translate(cr, 16, g.plot_top + g.plot_height / 2);
    cairo_rotate(cr, -M_PI / 2);
    text_at(cr, g.in_samples ? "time in samples" : "time in ms", label_size, 0, 0, 0.5);
    cairo_restore(cr);
}

// The column of a marked trace in its shade; a dead one's zero line dashed in its ink.
void shade_trace(cairo_t* cr, double x0, const geometry& g, const trace_mark& mark, bool dead) {
    use(cr, mark.shade);
    cairo_rectangle(cr, x0 - g.trace_width / 2, g.plot_top, g.trace_width, g.plot_height);
    cairo_fill(cr);
    if (!dead) return;
    use(cr, mark.ink);
    cairo_set_line_width(cr, 1);
    const double dashes[] = {4, 3};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_move_to(cr, std::round(x0) + 0.5, g.plot_top);
    cairo_line_to(cr, std::round(x0) + 0.5, g.plot_top + g.plot_height);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// Channel numbers (and offsets, when they vary) over the traces, on every trace where they fit
// and on every k-th one where they do not.
void draw_trace_labels(cairo_t* cr, const record& r, const geometry& g, bool offsets,
                       const std::vector<trace_mark>& marks) {
    double widest = 0;
    for (const trace& t : r.traces) {
        widest = std::max(widest, text_width(cr, std::to_string(t.channel), label_size));
        if (offsets)
            widest = std::max(widest, text_width(cr, std::to_string(t.offset), label_size));
    }
    const auto every = static_cast<std::size_t>(std::ceil((widest + 4) / g.trace_width));
    const double channel_y = g.plot_top - (offsets ? row : 0) - 8;
    use(cr, ink);
    text_at(cr, "channel", label_size, g.plot_left - 6, channel_y, 1);
    if (offsets) text_at(cr, "offset", label_size, g.plot_left - 6, channel_y + row, 1);
    for (std::size_t i = 0; i < r.traces.size(); i += every) {
        const trace& t = r.traces[i];
        use(cr, i < marks.size() && marks[i].marked ? marks[i].ink : is_dead(t) ? dead_ink : ink);
        text_at(cr, std::to_string(t.channel), label_size, g.x_of_trace(i), channel_y, 0.5);
        if (offsets)
            text_at(cr, std::to_string(t.offset), label_size, g.x_of_trace(i), channel_y + row,
                    0.5);
    }
}

std::string gain_text(const record& r, const display_options& options,
                      const std::vector<float>& levels, const geometry& g, bool shortened) {
    char text[160];
    const float record_level = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
    if (options.gain == gain_mode::record)
        std::snprintf(text, sizeof text,
                      "one gain for the record: full width at %g (%g%% of |amplitude|)",
                      record_level, options.clip_percent);
    else
        std::snprintf(text, sizeof text,
                      "a gain per trace: full width at the %g%% level of each trace's |amplitude|",
                      options.clip_percent);
    const auto dead = std::count_if(r.traces.begin(), r.traces.end(), is_dead);
    std::string result = text;
    if (dead > 0) result += "   dead traces shaded: " + std::to_string(dead);
    if (shortened) result += "   drawn to " + number_text(g.last) + " ms";
    return result;
}

// Cairo's scan converter, stroking a path, ends the program by a wild longjmp when memory runs
// out in it, instead of reporting it; libpng's encoder, which reports it, needs room too: a
// picture is drawn only with room for both beside its surface (each band's strokes check again).
bool room_to_stroke_and_encode(int width) {
    void* room = std::malloc((std::size_t{4} << 20) + 16 * static_cast<std::size_t>(width));
    if (!room) return false;
    std::free(room);
    return true;
}

}  // namespace

picture draw_record(const record& r, const std::string& title, const display_options& options,
                    const record_marks& marks) {
    geometry g;
    const bool offsets = offsets_vary(r);
    g.plot_left = left_margin;
    g.plot_top = top_margin + title_size + 10 + row * (offsets ? 2 : 1) + 7;
    g.plot_height = std::max(options.plot_height, 16);
    const double height =
        std::ceil(g.plot_top + g.plot_height + bottom_margin + legend_height(marks.key));
    const double widest = std::min<double>(largest_side, std::floor(picture_pixel_limit / height));
    // The plot, one more trace width for the last lobe and the right margin within `widest`.
    const auto traces = static_cast<double>(r.traces.size());
    g.trace_width = chosen_trace_width(
        r.traces.size(), options.trace_width,
        std::max(1.0, widest - g.plot_left - right_margin - 1) / (traces + 1) * traces);
    g.plot_width = g.trace_width * traces;
    const bool shortened = time_axis(r, options.until_ms, g);
    const std::vector<float> levels = clip_levels(r, options.gain, options.clip_percent);
    const std::string footer = gain_text(r, options, levels, g, shortened);

    make_sure_fonts_have_room();
    // Text extents need a context; a tiny surface gives one before the size is known.
    surface_ptr measure(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
    const context_ptr m(cairo_create(measure.get()));
    cairo_select_font_face(m.get(), font, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    if (const cairo_status_t measured = cairo_status(m.get()); measured != CAIRO_STATUS_SUCCESS) {
        picture failed{nullptr, g};
        failed.drawn = measured;
        return failed;
    }
    const double text_needs = std::max({right_margin + text_width(m.get(), title, title_size),
                                        g.plot_left + text_width(m.get(), footer, label_size),
                                        g.plot_left + legend_width(m.get(), marks.key)}) +
                              right_margin;
    const double width =
        std::ceil(std::max(g.plot_left + g.plot_width + g.trace_width + right_margin, text_needs));
    if (width > largest_side || width * height > picture_pixel_limit) {
        picture refused{nullptr, g};
        refused.too_large = {width, height};
        return refused;
    }
    g.width = static_cast<int>(width);
    g.height = static_cast<int>(height);

    picture result{surface_ptr(cairo_image_surface_create(CAIRO_FORMAT_RGB24, g.width, g.height)),
                   g};
    // A surface cairo could not make has no pixels to draw on: nothing is tried on it.
    result.drawn = cairo_surface_status(result.surface.get());
    if (result.drawn != CAIRO_STATUS_SUCCESS) return result;
    if (!room_to_stroke_and_encode(g.width)) {
        result.drawn = CAIRO_STATUS_NO_MEMORY;
        return result;
    }
    const context_ptr context(cairo_create(result.surface.get()));
    cairo_t* cr = context.get();
    cairo_select_font_face(cr, font, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    for (std::size_t i = 0; i < r.traces.size(); ++i) {
        const bool dead = is_dead(r.traces[i]);
        const trace_mark mark = i < marks.traces.size() && marks.traces[i].marked
                                    ? marks.traces[i]
                                    : trace_mark{dead, dead_shade, dead_ink};
        if (mark.marked) shade_trace(cr, g.x_of_trace(i), g, mark, dead);
    }
    draw_timing_lines(cr, g);

    std::vector<colour> inks(r.traces.size(), ink);
    for (std::size_t i = 0; i < r.traces.size() && i < marks.traces.size(); ++i)
        if (marks.traces[i].marked) inks[i] = marks.traces[i].ink;
    result.drawn = draw_wiggles(result.surface.get(), r, levels, inks, g, options.threads);
    if (result.drawn != CAIRO_STATUS_SUCCESS) return result;

    use(cr, frame);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, g.plot_left - 0.5, g.plot_top - 0.5, g.plot_width + 1, g.plot_height + 1);
    cairo_stroke(cr);

    draw_trace_labels(cr, r, g, offsets, marks.traces);
    use(cr, ink);
    text_at(cr, title, title_size, right_margin, top_margin + title_size, 0);
    text_at(cr, footer, label_size, g.plot_left, g.plot_top + g.plot_height + label_size + 4, 0);
    draw_legend(cr, marks.key, g.plot_left, g.plot_top + g.plot_height + bottom_margin - 8);
    cairo_surface_flush(result.surface.get());
    result.drawn = cairo_status(cr);
    if (result.drawn == CAIRO_STATUS_SUCCESS)
        result.drawn = cairo_surface_status(result.surface.get());
    return result;
}

void release_drawing_caches() {
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace trimbora::look
