/*
 * Fills one output file in place, a shot per input file. take_into walks the file with a listener
 * that encodes its traces into memory, writes them at `end`, has the reel header rewritten at
 * offset 0, and only then moves `end` on. The encoder never writes: it formats records and keeps
 * the counts the header needs. `end` marks the whole shots, and closing cuts the file back to it.
 */
#include "line/watch_output.h"

#include <cerrno>
#include <string_view>

#include "line/first_trace_values.h"
#include "line/line_report.h"
#include "line/line_run.h"
#include "platform/files.h"
#include "platform/interrupts.h"
#include "platform/path_names.h"
#include "segy/byte_numbers.h"
#include "segy/positions.h"
#include "segy/segy_reader.h"
#include "survey/survey_walk.h"
#include "words/reasons.h"
#include "words/warning_text.h"

namespace trimbora::line {

namespace {

void stop_if_interrupted() {
    if (const int signal_number = platform::pending_interrupt())
        throw watch_interrupted{signal_number};
}

[[noreturn]] void fail(const watched_output& output, int error_number) {
    throw output_failed{output.path, error_number};
}

// The walk's listener for one file: its trace records into the shot's bytes, the reel header's
// place before them in a new output's first shot.
struct shot_observer {
    watched_output& output;
    std::vector<unsigned char>& bytes;
    taken_shot& taken;
    // Held back until a converted trace arrives, so a file that gives none leaves the output
    // without a reel header and the next file can supply it.
    std::optional<segy::reel_header> pending_reel;

    void file_begins(const survey::file_place&) { findings::watch_file_begins(output.watch); }
    void file_missing(const survey::missing_file& missing) {
        taken.problems.push_back(
            words::reason_line(shown(missing.name), words::open_failure_reason(missing)));
    }
    void string_read(const survey::string_read&) {}
    void keyword_applied(const keywords::keyword_event& event) {
        findings::watch_keyword(output.watch, event);
    }
    void file_start_kept() { findings::watch_file_start_kept(output.watch); }
    void trace_begins() { findings::watch_trace_begins(output.watch); }
    void trace_described(const survey::described_trace&) {}
    std::uint32_t* samples_place(std::uint32_t) { return nullptr; }
    void reel_header_ready(const survey::reel_ready& ready) {
        if (!output.reel) pending_reel = ready.reel;
    }
    void trace_finished(const survey::finished_trace& trace) {
        // Records not made by the conversion are neither encoded nor counted.
        if (!trace.by_conversion) return;
        standard_writer& w = *output.encoder;
        if (!output.reel && pending_reel) {
            output.reel = pending_reel;
            output.first = first_trace_values(output.watch.current, trace.written);
            // Its place at the start of a new output; an output gone on with whose first file
            // is no longer there takes this one's, written over its own when the shot is in.
            unsigned char scratch[segy::reel_header_bytes];
            // A new output's first shot carries the reel header in front of its traces, so one
            // write at offset 0 places both. With earlier shots present the header goes to
            // scratch: encode_reel is still called for the encoder's state, but its bytes must not
            // land among the traces.
            if (output.end == 0) bytes.resize(segy::reel_header_bytes);
            encode_reel(w, *output.reel, output.first, output.end == 0 ? bytes.data() : scratch);
        }
        // An offset is kept rather than a pointer because the resize can move the buffer. At the
        // SEG-Y sizes, a trace of 1000 four-byte samples adds 240 + 4000 = 4240 bytes.
        const std::size_t at = bytes.size();
        bytes.resize(at + segy::trace_header_bytes + segy::sample_bytes * trace.sample_count);
        encode_trace_record(w, trace.written, trace.samples, trace.sample_count, bytes.data() + at);
        findings::watch_trace_written(output.watch, trace.file_name, trace.written,
                                      trace.sample_count);
        // Tested before the count goes up, so the first converted trace alone gives the shot its
        // field record.
        if (taken.traces == 0)
            taken.field_record = trace.written.int32(segy::pos::trace::field_record_number);
        ++taken.traces;
    }
    void file_cut_short(const survey::cut_short_file& cut) {
        taken.problems.push_back(words::reason_line(shown(cut.name), words::cut_short_reason(cut)));
    }
    void data_format_unknown(const survey::unknown_data_format& unknown) {
        taken.problems.push_back(
            words::reason_line(shown(unknown.name), words::data_format_reason(unknown)));
    }
    bool run_stopped(const survey::run_stop& stop) {
        taken.problems.push_back(words::reason_line(shown(stop.name), words::stop_reason(stop)));
        return false;
    }
    void file_ended(const survey::file_end&) {}
};

// Makes a fresh encoder with its counts at zero and opens the file without cutting it; emptying is
// left to begin_watched_output.
void open_output(watched_output& output, const std::string& path, const writer_options& how) {
    output.path = path;
    output.encoder = std::make_unique<standard_writer>(how);
    output.encoder->name = path;
    output.descriptor = platform::open_for_writing(path);
    if (output.descriptor < 0) fail(output, errno);
}

}  // namespace

void begin_watched_output(watched_output& output, const std::string& path,
                          const writer_options& how) {
    open_output(output, path, how);
    if (!platform::truncate_to(output.descriptor, 0)) fail(output, errno);
}

void reopen_watched_output(watched_output& output, const std::string& path,
                           const writer_options& how) {
    // `end` and the encoder's counts say nothing yet of the bytes kept. The earlier files must be
    // replayed through take_into before a new shot or a close, since one writes at `end` and the
    // other cuts the file there.
    open_output(output, path, how);
}

void rewrite_reel_header(watched_output& output) {
    // No trace has been converted yet, so there is no header to write.
    if (!output.reel) return;
    standard_writer& w = *output.encoder;
    unsigned char header[segy::reel_header_bytes];
    // Set before the encoding, because card 38's file count comes from it.
    w.options.made.files = output.files;
    const std::uint64_t traces = w.traces;
    encode_reel(w, *output.reel, output.first, header);
    // As commit_writer finishes the staged copy: the flag once every trace is known, and the
    // rev 2.1 trace count.
    if (w.options.bytes == output_bytes::standard && !w.flag_given) {
        // The flag's position counts bytes from 1, so position - 1 is the high byte and position
        // the low one: a fixed length is stored big-endian as 00 01, a varying one as 00 00.
        header[segy::byte::reel::fixed_length_flag - 1] = 0;
        header[segy::byte::reel::fixed_length_flag] = static_cast<unsigned char>(w.fixed_length);
    }
    // The trace count goes into the binary header, which starts right after the text header.
    if (w.options.bytes == output_bytes::standard && w.options.revision == segy_revision::rev2_1)
        standard_format::store_rev2_trace_count(header + segy::text_header_bytes, traces);
    if (!platform::write_at(output.descriptor, header, sizeof header, 0)) fail(output, errno);
}

taken_shot take_into(watched_output& output, const std::string& path, std::int16_t file_number,
                     std::int16_t shot, const keywords::keyword_table& dictionary,
                     const survey::walk_storage& storage, bool replay) {
    taken_shot taken;
    std::vector<unsigned char> bytes;
    // The encoder counts as it goes: a shot given up is taken back out of its counts.
    const std::uint64_t traces_before = output.encoder->traces;
    // Traces, flag, reel and findings are all noted before the walk, as the listener changes them
    // while it runs; the catch block puts back these same four.
    const bool fixed_before = output.encoder->fixed_length;
    const bool had_reel = output.reel.has_value();
    const findings::conversion_watch watch_before = output.watch;
    try {
        const std::vector<survey::listed_file> listed{{path, file_number}};
        survey::survey_plan plan;
        plan.files = &listed;
        plan.dictionary = &dictionary;
        plan.first_shot_number = shot;
        shot_observer observer{output, bytes, taken, {}};
        survey::walk_state walk(plan, survey::lend(storage));
        // Each file gets a walk of its own, so what earlier files settled about the reel header
        // has to be handed in.
        walk.reel_written = had_reel;
        walk.file_name = path;
        walk.file_number = file_number;
        survey::walk_file(walk, observer);
        // The last point where a stop leaves the output untouched: nothing is written yet, and
        // throwing inside the try takes the counts back. A replay writes nothing and runs on.
        if (!replay) stop_if_interrupted();
    } catch (...) {
        output.encoder->traces = traces_before;
        output.encoder->fixed_length = fixed_before;
        // Dropped only if this file supplied it; a reel from an earlier shot stays.
        if (!had_reel) output.reel.reset();
        output.watch = watch_before;
        throw;
    }
    // Raised before the reel header is rewritten, which reads it.
    ++output.files;
    // The findings carry over from file to file, so just those past the old size are this shot's:
    // 2 before and 5 now give entries 2, 3 and 4.
    for (std::size_t i = watch_before.found.size(); i < output.watch.found.size(); ++i)
        taken.warnings.push_back(words::warning_line(output.watch.found[i]));
    if (!replay) {
        // A file without converted traces has no bytes to write, but the header is still rewritten
        // for its file count once the output has a reel.
        if (!bytes.empty() &&
            !platform::write_at(output.descriptor, bytes.data(), bytes.size(), output.end))
            fail(output, errno);
        // Comes after the traces, so the header on disk never counts records that were not yet
        // written.
        rewrite_reel_header(output);
    }
    // Reached only when both writes succeeded. After a failure `end` still marks the earlier
    // shots, and closing cuts off whatever part was written. At the SEG-Y sizes, a first shot of
    // two 1000-sample traces moves it from 0 to 3600 + 2 × 4240 = 12080.
    output.end += bytes.size();
    return taken;
}

bool close_watched_output(watched_output& output) {
    // Never opened or already closed counts as success, so a second call does nothing.
    if (output.descriptor < 0) return true;
    bool done = platform::truncate_to(output.descriptor, output.end);
    int error = done ? 0 : errno;
    // The file is closed even when the cut failed, and the first error is the one kept.
    if (platform::close_file(output.descriptor) != 0 && done) {
        done = false;
        error = errno;
    }
    output.descriptor = -1;
    // Put back last, because a close after a failed cut may have overwritten errno.
    errno = error;
    return done;
}

}  // namespace trimbora::line
