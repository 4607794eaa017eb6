#include "look/look_run.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "look/messages.h"
#include "look/read_records.h"
#include "look/title.h"
#include "look/write_png.h"
#include "platform/interrupts.h"

namespace trimbora::look {

std::string picture_name(const std::filesystem::path& file, std::int32_t record) {
    return file.stem().string() + ".record-" + std::to_string(record) + ".png";
}

int run_look(const command& c, std::FILE* out, std::FILE* err) {
    const std::string file = c.file.string();
    std::vector<std::int32_t> wanted;
    for (std::int32_t n : c.records)
        if (std::find(wanted.begin(), wanted.end(), n) == wanted.end()) wanted.push_back(n);

    // One reader for the index and the samples, so that a file cut in between is file_shrank.
    segy::segy_reader reader;
    file_records found;
    try {
        found = read_records(reader, file, wanted);
    } catch (const segy::read_error& e) {
        return report(err, e, file);
    }
    if (found.numbers.empty()) {
        report_no_traces(err, file);
        return status_input_refused;
    }
    int status = 0;
    for (std::int32_t n : wanted)
        if (std::find(found.numbers.begin(), found.numbers.end(), n) == found.numbers.end()) {
            report_missing(err, file, n, found.numbers);
            status = status_record_missing;
        }

    const std::filesystem::path directory =
        c.directory.empty() ? c.file.parent_path() : c.directory;
    std::error_code made;
    if (!directory.empty()) std::filesystem::create_directories(directory, made);
    // One record in memory at a time: its samples are read, drawn and freed.
    for (record& r : found.records) {
        const auto [shortest, longest] =
            std::minmax_element(r.traces.begin(), r.traces.end(),
                                [](const trace& a, const trace& b) { return a.count < b.count; });
        if (shortest->count != longest->count)
            report_lengths(err, file, r.number, shortest->count, longest->count);

        const std::filesystem::path path = directory / picture_name(c.file, r.number);
        if (const int signal_number = platform::pending_interrupt(); signal_number != 0)
            return report_interrupted(err, file, signal_number, path.string());
        try {
            read_samples(reader, r);
        } catch (const segy::read_error& e) {
            return report(err, e, file);
        }
        const picture p = draw_record(r, record_title(c.file.filename().string(), r), c.display);
        release_samples(r);
        if (p.too_large) {
            report_too_large(err, file, r.number, p.too_large->width, p.too_large->height);
            status = status_picture_too_large;
            continue;
        }
        // Memory cairo could not have is the program's memory running out, said once as such.
        if (p.drawn == CAIRO_STATUS_NO_MEMORY) throw std::bad_alloc();
        if (p.drawn != CAIRO_STATUS_SUCCESS) {
            report_not_written(err, file, r.number,
                               std::string("cannot draw: ") + cairo_status_to_string(p.drawn));
            status = status_output_failed;
            continue;
        }
        const std::string failure = write_png(p.surface.get(), path);
        if (const int signal_number = platform::pending_interrupt(); signal_number != 0)
            return report_interrupted(err, file, signal_number, path.string());
        if (!failure.empty()) {
            report_not_written(err, file, r.number, failure);
            status = status_output_failed;
            continue;
        }
        std::fprintf(out, "%s\n", path.string().c_str());
    }
    return status;
}

}  // namespace trimbora::look
