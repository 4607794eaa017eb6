/*
 * Draws the chosen records of one file to PNG pictures, a record at a time. The reading of the
 * index, the optional QC pass over it and the sample reads share one reader, in that order.
 * Problems of a single record are reported and the loop goes on, leaving their status behind,
 * whereas a read error or a signal ends the run at once. A picture's path goes to out only after
 * it has been written, so that output lists finished pictures.
 */
#include "look/look_run.h"

#include <algorithm>
#include <limits>
#include <new>
#include <system_error>

#include "look/messages.h"
#include "picture/qc_marks.h"
#include "picture/read_records.h"
#include "picture/record_checks.h"
#include "picture/title.h"
#include "picture/write_png.h"
#include "platform/interrupts.h"

namespace trimbora::look {

namespace {

// Works out which reason to give when drawn_limit_ms has changed the limit: a trace without a
// sample interval, or a start that is too late. Traces without samples are left out of both, so
// their delay cannot pass for the record's beginning. The start is the smallest delay: 200, 100
// and 300 ms give 100.
void limit_not_applied(std::FILE* err, const std::string& file, const record& r,
                       const display_options& asked) {
    bool no_interval = false;
    double first = std::numeric_limits<double>::infinity();
    for (const trace& t : r.traces) {
        if (t.count == 0) continue;
        no_interval = no_interval || t.interval_us == 0;
        first = std::min(first, static_cast<double>(t.delay_ms));
    }
    report_limit_not_applied(err, file, r.number, asked.until_ms, no_interval, first);
}

}  // namespace

int run_look(const command& c, std::FILE* out, std::FILE* err) {
    const std::string file = c.file.string();
    // Repeats are dropped with the order kept, so "--record 7,7" reports a missing record 7 once.
    std::vector<std::int32_t> wanted;
    for (std::int32_t n : c.records)
        if (std::find(wanted.begin(), wanted.end(), n) == wanted.end()) wanted.push_back(n);

    // One reader for the index and the samples, so that a file cut in between is file_shrank.
    // QC reads every record, whichever are drawn: a fault of the line is one in all of them.
    segy::segy_reader reader;
    file_records found;
    try {
        found = read_records(reader, file, c.qc ? std::vector<std::int32_t>{} : wanted);
    } catch (const segy::read_error& e) {
        return report(err, e, file);
    }
    int status = 0;
    // A cut file is no reason to stop: the status is kept and the records found are still drawn.
    // Only a cut that leaves no record returns here, without the second message about an empty
    // file.
    if (found.cut)
        status = report_cut(err, *found.cut, file, found.last_whole_trace, found.last_record);
    if (found.numbers.empty()) {
        if (found.cut) return status;
        report_no_traces(err, file);
        return status_input_refused;
    }
    for (std::int32_t n : wanted)
        if (std::find(found.numbers.begin(), found.numbers.end(), n) == found.numbers.end()) {
            report_missing(err, file, n, found.numbers);
            status = status_record_missing;
        }

    file_check checks;
    if (c.qc) {
        try {
            checks = check_records(reader, found.records, c.qc_limits, record_sample_limit);
        } catch (const segy::read_error& e) {
            return report(err, e, file);
        }
    }

    // For a bare "a.sgy" the parent path is empty: no folder is created then, and joining the
    // empty path with the picture's name below gives just the name.
    const std::filesystem::path directory =
        c.directory.empty() ? c.file.parent_path() : c.directory;
    std::error_code made;
    if (!directory.empty()) std::filesystem::create_directories(directory, made);
    // One record in memory at a time: its samples are read, drawn and freed.
    for (std::size_t n = 0; n < found.records.size(); ++n) {
        record& r = found.records[n];
        // With QC on, found.records holds the whole file, so the records not asked for have to be
        // skipped here.
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), r.number) == wanted.end())
            continue;
        // Both iterators are dereferenced next, so a record must hold at least one trace.
        const auto [shortest, longest] =
            std::minmax_element(r.traces.begin(), r.traces.end(),
                                [](const trace& a, const trace& b) { return a.count < b.count; });
        if (shortest->count != longest->count)
            report_lengths(err, file, r.number, shortest->count, longest->count);

        const std::filesystem::path path = directory / picture_name(c.file, r.number);
        if (const int signal_number = platform::pending_interrupt(); signal_number != 0)
            return report_interrupted(err, file, signal_number, path.string());
        // A fresh copy for each record, so a limit changed for one record does not carry over to
        // the next.
        display_options display = c.display;
        display.until_ms = drawn_limit_ms(r, c.display.until_ms);
        if (display.until_ms != c.display.until_ms) limit_not_applied(err, file, r, c.display);
        try {
            read_samples(reader, r, record_sample_limit, display.until_ms);
        } catch (const segy::read_error& e) {
            return report(err, e, file);
        }
        record_marks marks;
        // checks.records is matched to found.records by position. That holds because n also counts
        // the records skipped above; counting only drawn ones would put marks on the wrong record.
        if (c.qc && n < checks.records.size()) {
            const record_check& check = checks.records[n];
            if (!check.measured) report_not_measured(err, file, r.number, check.samples);
            marks.traces = trace_marks(r, check);
            marks.key = qc_legend(r, check, checks.line_faults);
        }
        const picture p =
            draw_record(r, record_title(c.file.filename().string(), r), display, marks);
        // Comes before the outcome is looked at, so the samples are freed on the paths that
        // continue with the next record as well.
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
        // Asked again before the failure is looked at and before the path is printed: a signal
        // during the write is reported as an interruption, and that picture is not listed.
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
