/*
 * Writes one SEG-Y output, either in the converter's little-endian form or as standard SEG-Y of
 * the chosen revision. The calls must come in order: open_writer, the reel header, the traces,
 * then commit_writer. The reel step stores the sample count and time basis that the trace step
 * uses, and the trace step keeps the count and the fixed-length state that commit_writer writes
 * back into the header. Bytes gather in a buffer that goes to the output pipeline when the next
 * piece does not fit. Failures are thrown as output_failed, and a writer destroyed before its
 * commit drops the staged output.
 */
#include "line/standard_writer.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/byte_order.h"
#include "platform/files.h"
#include "platform/finish_staged_output.h"
#include "platform/space_ahead.h"
#include "segy/byte_numbers.h"
#include "segy/segy_reader.h"
#include "standard_format/rev2_headers.h"
#include "standard_format/rev2_text.h"
#include "standard_format/standard_headers.h"

namespace trimbora::line {

namespace {

// As the converter's: reading the SEG-2 files and the system's copy of the output into the page
// cache run on two cores, in 2.25 MiB of buffers, so that the line's memory, with its report of
// every file and its larger program, stays within 8 MiB and a KiB a file as the converter's does
// within 8 MiB.
constexpr std::size_t buffer_bytes = 768 << 10;
constexpr std::size_t buffer_count = 3;
// claim_bytes hands over at most once and then assumes the piece fits, so a record larger than a
// whole buffer would run past its end.
static_assert(buffer_bytes >= segy::largest_trace_record, "a trace record fits an empty buffer");

[[noreturn]] void fail(const standard_writer& w, int error_number) {
    throw output_failed{w.name, error_number};
}

void fail_if(const standard_writer& w, const platform::output_failure* failed) {
    if (failed) fail(w, failed->error_number);
}

// The filled buffer to the file, its blocks taken ahead where that pays.
void hand_over(standard_writer& w) {
    // Counts the bytes handed over, which commit_writer later uses as the file's final length.
    w.written += w.used;
    // Space is taken before the pipeline gets the buffer, and while w.used still holds its size;
    // the exchange on the next line resets it to 0.
    platform::take_space_for(w.space, w.file.descriptor, w.used);
    fail_if(w, platform::hand_over(w.pipeline, std::exchange(w.used, 0)));
}

// Reserves `size` bytes and returns where they start; the caller must fill them before the next
// claim, which may hand the buffer over. With 786000 of the 786432 bytes used, 432 are left, so a
// claim of 4240 hands the buffer over first and starts at the beginning of the next one.
unsigned char* claim_bytes(standard_writer& w, std::size_t size) {
    if (buffer_bytes - w.used < size) hand_over(w);
    unsigned char* at = platform::filling_buffer(w.pipeline) + w.used;
    w.used += size;
    return at;
}

}  // namespace

// The buffers are left uninitialised, as their bytes are written before they are handed over. The
// pipeline takes their address, so `buffers` has to be constructed before it.
standard_writer::standard_writer(const writer_options& how)
    : options(how),
      buffers(std::make_unique_for_overwrite<unsigned char[]>(buffer_count * buffer_bytes)),
      pipeline(buffers.get(), buffer_bytes, buffer_count) {}

// The pipeline stops first, so that nothing is still writing to the file when it is finished
// without a commit. This also runs after commit_writer, which has already made both calls, so they
// have to bear repeating.
standard_writer::~standard_writer() {
    platform::stop_output(pipeline);
    platform::finish_staged_output(file, false, false);
}

void open_writer(standard_writer& w, const std::string& name) {
    // The name is stored before anything can fail, because the exception carries it.
    w.name = name;
    w.file = platform::open_staged_output(name);
    if (w.file.descriptor < 0) fail(w, w.file.error_number);
    w.space = platform::start_space_ahead(w.file.descriptor);
    platform::start_output(w.pipeline, w.file.descriptor, true);
}

void write_reel(standard_writer& w, const segy::reel_header& reel,
                const standard_format::rev2_values& values) {
    encode_reel(w, reel, values, claim_bytes(w, segy::reel_header_bytes));
}

// Encodes into memory the caller provides, of segy::reel_header_bytes, and also records what later
// steps need. It must therefore run before the first trace, even when write_reel is not used.
void encode_reel(standard_writer& w, const segy::reel_header& reel,
                 const standard_format::rev2_values& values, unsigned char* out) {
    const unsigned char* in = reel.bytes.data();
    // SEG-Y numbers its header bytes from 1, hence the - 1 for an offset. The input is in the
    // converter's little-endian order whatever the output will be.
    w.reel_samples = platform::load_le16(in + segy::byte::reel::samples_per_trace - 1);
    w.flag_given = platform::load_le16(in + segy::byte::reel::fixed_length_flag - 1) != 0;
    if (w.options.bytes == output_bytes::little_endian) {
        std::copy(in, in + segy::reel_header_bytes, out);
        return;
    }
    switch (w.options.revision) {
        case segy_revision::rev1:
            standard_format::standard_text(in, out, false);
            standard_format::standard_binary(in + segy::text_header_bytes,
                                             out + segy::text_header_bytes, w.options.ieee);
            break;
        case segy_revision::rev2_1: {
            // Works on a copy, so the exact interval of this reel does not alter the writer's
            // options.
            standard_format::provenance made = w.options.made;
            made.exact_interval = values.exact_interval;
            standard_format::rev2_text(in, out, false, standard_format::provenance_card(made));
            // The last value, 0, holds the place of the trace count, which is not known until
            // commit_writer.
            standard_format::rev2_binary(in + segy::text_header_bytes,
                                         out + segy::text_header_bytes, w.options.ieee,
                                         {values.exact_interval, values.time_basis, 0});
            w.time_basis = values.time_basis;
            break;
        }
    }
}

void write_trace_record(standard_writer& w, const segy::trace_header& header,
                        const std::uint32_t* samples, std::uint32_t count) {
    encode_trace_record(w, header, samples, count,
                        claim_bytes(w, segy::trace_header_bytes + segy::sample_bytes * count));
}

// Like encode_reel, it writes to the caller's memory, which must hold the trace header and four
// bytes per sample. The traces have to be encoded in output order, since the running count goes
// into their headers.
void encode_trace_record(standard_writer& w, const segy::trace_header& header,
                         const std::uint32_t* samples, std::uint32_t count, unsigned char* out) {
    // Raised before the header is written, so the first trace is numbered 1.
    ++w.traces;
    // Once a trace differs from the reel's sample count this stays false: with 1000 in the reel,
    // traces of 1000, 999 and 1000 samples end as not fixed.
    w.fixed_length = w.fixed_length && count == w.reel_samples;
    if (w.options.bytes == output_bytes::little_endian) {
        std::copy(header.bytes.begin(), header.bytes.end(), out);
        for (std::uint32_t i = 0; i < count; ++i)
            platform::store_le32(out + segy::trace_header_bytes + 4 * i, samples[i]);
        return;
    }
    switch (w.options.revision) {
        case segy_revision::rev1:
            standard_format::standard_trace_header(header.bytes.data(), out, w.traces);
            break;
        case segy_revision::rev2_1:
            standard_format::rev2_trace_header(header.bytes.data(), out, w.traces, w.time_basis);
            break;
    }
    standard_format::standard_samples(samples, out + segy::trace_header_bytes, count,
                                      w.options.ieee);
}

void commit_writer(standard_writer& w) {
    // The last buffer is usually only partly filled, and nothing else would hand it over.
    if (w.used > 0) hand_over(w);
    // Waits for the pipeline's result, then stops it before any failure is thrown. The header
    // bytes below are patched only after this, so no queued write can overwrite them.
    const platform::output_failure* failed = platform::finish_output(w.pipeline);
    platform::stop_output(w.pipeline);
    fail_if(w, failed);
    const int fd = w.file.descriptor;
    // The standard copy sets the flag that the converter's file leaves 0, once every trace is
    // known; the converter's own file keeps it as the converter wrote it.
    if (w.options.bytes == output_bytes::standard && !w.flag_given) {
        // Two bytes in big-endian order: 0, 1 when all traces had the reel's length, otherwise 0,
        // 0.
        const unsigned char flag[2] = {0, static_cast<unsigned char>(w.fixed_length)};
        if (!platform::write_at(fd, flag, 2, segy::byte::reel::fixed_length_flag - 1))
            fail(w, errno);
    }
    // The trace count, known now, where the output can be gone back to; 0 stands otherwise.
    if (w.options.bytes == output_bytes::standard && w.options.revision == segy_revision::rev2_1 &&
        platform::seekable(fd)) {
        // A scratch header lets the shared encoder place the count. Just its eight bytes go to the
        // file, as the rest of the array is zeros that would wipe the real header.
        unsigned char binary[segy::reel_header_bytes - segy::text_header_bytes] = {};
        standard_format::store_rev2_trace_count(binary, w.traces);
        const std::size_t at = segy::byte::reel::trace_count - segy::byte::reel::binary_header;
        if (!platform::write_at(fd, binary + at, 8, segy::byte::reel::trace_count - 1))
            fail(w, errno);
    }
    // A file written in place may have been longer before, and its old tail would follow the new
    // traces. The patches above rewrite bytes already counted, so w.written is still the right
    // length.
    if (w.file.in_place && !platform::truncate_to(fd, w.written)) fail(w, errno);
    platform::give_back_space(w.space, fd);
    platform::finished_output finished = platform::finish_staged_output(w.file, true, w.traces > 0);
    // Any end other than committed is reported as a failure, so returning normally means that the
    // output is in place.
    if (finished.end != platform::staged_end::committed) fail(w, finished.error_number);
}

}  // namespace trimbora::line
