#include "standard/standard_copy.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/finish_staged_output.h"
#include "platform/interrupts.h"
#include "platform/output_pipeline.h"
#include "platform/path_names.h"
#include "platform/staged_output.h"
#include "platform/version.h"
#include "segy/byte_numbers.h"
#include "segy/segy_reader.h"
#include "standard_format/rev2_headers.h"
#include "standard_format/rev2_text.h"
#include "standard_format/standard_headers.h"

namespace trimbora::standard {

namespace {

// Three buffers of 2 MiB: reading and converting the input and the system's copy of the output
// into the page cache run on two cores.
constexpr std::size_t buffer_bytes = 2 << 20;
constexpr std::size_t buffer_count = 3;

// The copy being written: staged beside OUT (see platform/staged_output.h), discarded unless
// committed, so that a refusal, a read error or a signal leaves OUT as it was.
struct copy_output {
    platform::staged_output file;
    std::unique_ptr<unsigned char[]> buffers =
        std::make_unique_for_overwrite<unsigned char[]>(buffer_count * buffer_bytes);
    platform::output_pipeline pipeline{buffers.get(), buffer_bytes, buffer_count};
    std::size_t used = 0;  // of the pipeline's filling buffer
    std::uint64_t written = 0;

    copy_output() = default;
    copy_output(const copy_output&) = delete;
    copy_output& operator=(const copy_output&) = delete;
    ~copy_output() {
        platform::stop_output(pipeline);
        platform::finish_staged_output(file, false, false);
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

void fail_if(const platform::output_failure* failed) {
    if (!failed) return;
    stop_if_interrupted();  // a write that a stopping signal broke off
    fail(refusal_kind::write_failed, failed->error_number);
}

// Room for `size` more bytes in the filling buffer (a trace record always fits an empty one),
// the full one handed to the pipeline first when needed.
unsigned char* claim_bytes(copy_output& o, std::size_t size) {
    if (buffer_bytes - o.used < size) {
        o.written += o.used;
        fail_if(platform::hand_over(o.pipeline, std::exchange(o.used, 0)));
    }
    unsigned char* at = platform::filling_buffer(o.pipeline) + o.used;
    o.used += size;
    return at;
}

// Everything written, or why not.
void finish(copy_output& o) {
    if (o.used > 0) {
        o.written += o.used;
        fail_if(platform::hand_over(o.pipeline, std::exchange(o.used, 0)));
    }
    const platform::output_failure* failed = platform::finish_output(o.pipeline);
    platform::stop_output(o.pipeline);
    stop_if_interrupted();
    fail_if(failed);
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

// The time basis code of the first trace (bytes 167-168), which a rev 2.1 copy gives every trace
// and its reel header: the reader is left before the first trace again.
std::uint16_t first_time_basis(segy::segy_reader& reader) {
    segy::segy_trace trace;
    const std::uint16_t code = segy::next_trace(reader, trace)
                                   ? segy::trace_uint16(trace, segy::byte::trace::time_basis)
                                   : 0;
    segy::rewind_segy(reader);
    return code;
}

// The reel header of the copy, rev 1 or rev 2.1.
void write_reel(const segy::segy_reader& reader, unsigned char* reel, const std::string& in,
                const copy_options& options, std::uint16_t time_basis) {
    const unsigned char* binary = reader.reel.data() + segy::text_header_bytes;
    if (!options.rev2) {
        standard_format::standard_text(reader.reel.data(), reel, options.ascii_text);
        standard_format::standard_binary(binary, reel + segy::text_header_bytes,
                                         options.ieee_samples);
        return;
    }
    // The converter's file holds whole microseconds only: the exact interval stays 0, so that a
    // rev 2 reader takes 3217-3218.
    const standard_format::provenance made{.program = "trimbora-standard",
                                           .version = platform::version,
                                           .first_file = platform::own_name(in)};
    standard_format::rev2_text(reader.reel.data(), reel, options.ascii_text,
                               standard_format::provenance_card(made));
    standard_format::rev2_binary(binary, reel + segy::text_header_bytes, options.ieee_samples,
                                 {.time_basis = time_basis});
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
    platform::start_output(o.pipeline, fd, true);
    const std::uint16_t time_basis = options.rev2 ? first_time_basis(reader) : 0;
    unsigned char* reel = claim_bytes(o, segy::reel_header_bytes);
    write_reel(reader, reel, in, options, time_basis);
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
        if (options.rev2)
            standard_format::rev2_trace_header(trace.header, record, trace.number, time_basis);
        else
            standard_format::standard_trace_header(trace.header, record, trace.number);
        standard_format::standard_samples(trace.samples, record + segy::trace_header_bytes,
                                          trace.count, options.ieee_samples);
        summary.fixed_length = summary.fixed_length && trace.count == reel_samples;
        summary.traces = trace.number;
    }
    finish(o);
    if (!flag_given && !flag_first) {
        const unsigned char flag[2] = {0, static_cast<unsigned char>(summary.fixed_length)};
        if (!platform::write_at(fd, flag, 2, segy::byte::reel::fixed_length_flag - 1))
            fail(refusal_kind::write_failed, errno);
    }
    // The trace count, known now, where the output can be gone back to; 0 stands otherwise.
    if (options.rev2 && seekable) {
        unsigned char binary[segy::reel_header_bytes - segy::text_header_bytes] = {};
        standard_format::store_rev2_trace_count(binary, summary.traces);
        const std::size_t at = segy::byte::reel::trace_count - segy::byte::reel::binary_header;
        if (!platform::write_at(fd, binary + at, 8, segy::byte::reel::trace_count - 1))
            fail(refusal_kind::write_failed, errno);
    }
    // A file written in place (it has other hard links) may have been longer than the copy.
    std::uint64_t size = 0;
    if (o.file.in_place && platform::regular_file_size(fd, size) &&
        !platform::truncate_to(fd, o.written))
        fail(refusal_kind::write_failed, errno);
    platform::finished_output finished = platform::finish_staged_output(o.file, true, true);
    if (finished.end == platform::staged_end::kept_in_temporary)
        throw refusal{refusal_kind::rename_failed, finished.error_number,
                      std::move(finished.kept_in)};
    if (finished.end != platform::staged_end::committed)
        fail(refusal_kind::write_failed, finished.error_number);
    return summary;
}

}  // namespace trimbora::standard
