#include "standard/standard_copy.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/interrupts.h"
#include "platform/staged_output.h"
#include "segy/byte_numbers.h"
#include "segy/segy_reader.h"
#include "standard/standard_headers.h"
#include "standard/write_behind.h"

namespace trimbora::standard {

namespace {

// The copy being written: staged beside OUT (see platform/staged_output.h), discarded unless
// committed, so that a refusal, a read error or a signal leaves OUT as it was.
struct copy_output {
    platform::staged_output file;
    std::unique_ptr<write_behind> writer;  // once the file is open
    unsigned char* buffer = nullptr;       // being filled
    std::size_t used = 0;
    std::uint64_t written = 0;

    copy_output() = default;
    copy_output(const copy_output&) = delete;
    copy_output& operator=(const copy_output&) = delete;
    ~copy_output() {
        writer.reset();
        platform::discard_staged_output(file);
    }
};

[[noreturn]] void fail(refusal_kind kind, int error_number) {
    throw refusal{kind, error_number};
}

// Ends the copy when a stopping signal arrived (its handler only notes it).
void stop_if_interrupted() {
    if (const int signal_number = platform::pending_interrupt(); signal_number != 0)
        fail(refusal_kind::interrupted, signal_number);
}

void open_output(copy_output& o, const std::string& out) {
    o.file = platform::open_staged_output(out);
    if (o.file.descriptor >= 0) return;
    stop_if_interrupted();  // a FIFO's open waits for its reader
    fail(o.file.error_number == EISDIR ? refusal_kind::output_is_directory
                                       : refusal_kind::cannot_open_output,
         o.file.error_number);
}

// Hands the filled buffer to the writer, failing when an earlier write failed.
void flush(copy_output& o) {
    if (o.buffer && o.used > 0) {
        o.writer->give(o.buffer, o.used);
        o.written += o.used;
    }
    o.buffer = nullptr;
    o.used = 0;
    if (const int error_number = o.writer->error(); error_number != 0) {
        stop_if_interrupted();
        fail(refusal_kind::write_failed, error_number);
    }
}

// The place for `size` more bytes in the buffer, claimed (a trace record always fits an empty
// one).
unsigned char* claim_bytes(copy_output& o, std::size_t size) {
    if (o.buffer && write_behind::buffer_bytes - o.used < size) flush(o);
    if (!o.buffer) o.buffer = o.writer->take();
    unsigned char* at = o.buffer + o.used;
    o.used += size;
    return at;
}

// Everything handed to the writer written, or why not.
void finish(copy_output& o) {
    flush(o);
    const int error_number = o.writer->finish();
    stop_if_interrupted();
    if (error_number != 0) fail(refusal_kind::write_failed, error_number);
}

// Whether every trace of the file holds `reel_samples` samples: a pass of its own, for an output
// that cannot go back to write the flag (a FIFO).
bool every_trace_holds(const std::string& in, std::uint16_t reel_samples) {
    segy::segy_reader reader;
    segy::open_segy(reader, in);
    segy::segy_trace trace;
    while (segy::next_trace(reader, trace)) {
        stop_if_interrupted();
        if (trace.count != reel_samples) return false;
    }
    return true;
}

bool same_file(const std::string& in, const std::string& out) {
    if (in == out) return true;
    return platform::same_file(in, out);
}

}  // namespace

copy_summary write_standard_copy(const std::string& in, const std::string& out,
                                 const copy_options& options) {
    if (same_file(in, out)) throw refusal{refusal_kind::same_file, 0};
    segy::segy_reader reader;
    segy::open_segy(reader, in);
    if (reader.order == platform::byte_order::big)
        throw refusal{refusal_kind::already_big_endian, 0};
    if (reader.format_code != segy::ibm_format_code) throw refusal{refusal_kind::not_ibm, 0};

    copy_output o;
    open_output(o, out);
    const int fd = o.file.descriptor;
    const bool seekable = platform::seekable(fd);
    // The copy is as long as the input: its blocks taken at once spare the file system finding
    // room for every page written. Where it cannot, the writes find it as they go.
    platform::reserve_file_space(fd, reader.size);
    o.writer = std::make_unique<write_behind>(fd);
    unsigned char* reel = claim_bytes(o, segy::reel_header_bytes);
    standard_text(reader.reel.data(), reel, options.ascii_text);
    standard_binary(reader.reel.data() + segy::text_header_bytes, reel + segy::text_header_bytes,
                    options.ieee_samples);
    const std::uint16_t reel_samples =
        segy::reel_uint16(reader, segy::byte::reel::samples_per_trace);
    const bool flag_given = segy::reel_uint16(reader, segy::byte::reel::fixed_length_flag) != 0;
    const bool flag_first = !flag_given && !seekable;
    if (flag_first)
        reel[segy::byte::reel::fixed_length_flag] = every_trace_holds(in, reel_samples) ? 1 : 0;

    copy_summary summary;
    summary.fixed_length = true;
    segy::segy_trace trace;
    while (segy::next_trace(reader, trace)) {
        stop_if_interrupted();
        unsigned char* record =
            claim_bytes(o, segy::trace_header_bytes + segy::sample_bytes * trace.count);
        standard_trace_header(trace.header, record, trace.number);
        standard_samples(trace.samples, record + segy::trace_header_bytes, trace.count,
                         options.ieee_samples);
        summary.fixed_length = summary.fixed_length && trace.count == reel_samples;
        summary.traces = trace.number;
    }
    finish(o);
    if (!flag_given && !flag_first) {
        const unsigned char flag[2] = {0, static_cast<unsigned char>(summary.fixed_length)};
        if (!platform::write_at(fd, flag, 2, segy::byte::reel::fixed_length_flag - 1))
            fail(refusal_kind::write_failed, errno);
    }
    // A file written in place (it has other hard links) may have been longer than the copy.
    std::uint64_t size = 0;
    if (o.file.in_place && platform::regular_file_size(fd, size) &&
        !platform::truncate_to(fd, o.written))
        fail(refusal_kind::write_failed, errno);
    const platform::staged_result committed = platform::commit_staged_output(o.file);
    if (committed.failed == platform::staged_step::rename) {
        // The temporary holds the whole copy, and the line names it: it is not discarded.
        std::string kept = std::move(o.file.temporary_path);
        o.file.temporary_path.clear();
        throw refusal{refusal_kind::rename_failed, committed.error_number, std::move(kept)};
    }
    if (!committed) fail(refusal_kind::write_failed, committed.error_number);
    return summary;
}

}  // namespace trimbora::standard
