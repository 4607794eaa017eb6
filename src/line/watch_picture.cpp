#include "line/watch_picture.h"

#include <filesystem>
#include <limits>

#include "picture/draw_record.h"
#include "picture/picture_name.h"
#include "picture/qc_marks.h"
#include "picture/read_records.h"
#include "picture/record_checks.h"
#include "picture/title.h"
#include "picture/write_png.h"
#include "segy/segy_reader.h"

namespace trimbora::line {

bool pictures_drawn() {
    return true;
}

std::string draw_watched_shot(const std::string& output, std::int32_t field_record,
                              const shot_marks& marks, const std::string& folder,
                              std::string& written) {
    // The shot is read back from the output as trimbora-look reads it, so that both draw the
    // same traces from the same bytes.
    segy::segy_reader reader;
    look::file_records found;
    try {
        found = look::read_records(reader, output, {field_record});
    } catch (const segy::read_error& e) {
        return segy::read_error_text(e, output);
    }
    if (found.records.empty()) return "no record " + std::to_string(field_record) + " to draw";
    look::record& r = found.records.front();
    look::display_options display;
    display.until_ms = look::drawn_limit_ms(r, std::numeric_limits<double>::infinity());
    try {
        look::read_samples(reader, r, look::record_sample_limit, display.until_ms);
    } catch (const segy::read_error& e) {
        return segy::read_error_text(e, output);
    }
    look::record_check check;
    check.measured = true;
    for (const look::trace& t : r.traces)
        check.samples += t.count;
    check.found = *marks.found;
    check.bad = marks.bad;
    check.misfire = marks.misfire;
    look::record_marks drawn_marks;
    drawn_marks.traces = look::trace_marks(r, check);
    drawn_marks.key = look::qc_legend(r, check, *marks.line_faults);

    const std::filesystem::path file(output);
    const look::picture p =
        look::draw_record(r, look::record_title(file.filename().string(), r), display, drawn_marks);
    if (p.too_large) return "too large to draw";
    if (p.drawn != CAIRO_STATUS_SUCCESS)
        return std::string("cannot draw: ") + cairo_status_to_string(p.drawn);
    const std::filesystem::path path =
        std::filesystem::path(folder) / look::picture_name(file, r.number);
    if (std::string failure = look::write_png(p.surface.get(), path); !failure.empty())
        return failure;
    written = path.string();
    return {};
}

void release_picture_caches() {
    look::release_drawing_caches();
}

}  // namespace trimbora::line
