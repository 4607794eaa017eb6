#include "segy/output_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/byte_order.h"
#include "platform/files.h"
#include "platform/space_ahead.h"

namespace trimbora::segy {

namespace {

write_error failure_in_buffer(const record_mark* marks, std::size_t mark_count, std::size_t taken,
                              int error_number) {
    // The first record not taken whole; a failure on a record's last byte is that record's.
    const record_mark* end = marks + mark_count;
    const record_mark* failed = std::upper_bound(
        marks, end, taken, [](std::size_t at, const record_mark& mark) { return at < mark.end; });
    const record_mark mark = failed != end ? *failed : end[-1];
    return write_error{mark.kind, mark.trace_number, error_number};
}

// Throws the failure the pipeline reports, named by the marks of the buffer that failed; what
// was gathered since is dropped.
void report(output_file& out, const platform::output_failure* failed) {
    if (!failed) return;
    if (!out.failure)
        out.failure =
            failure_in_buffer(out.first_marks + failed->buffer * marks_needed(out.capacity),
                              out.mark_counts[failed->buffer], failed->taken, failed->error_number);
    out.used = 0;
    out.mark_count = 0;
    throw *out.failure;
}

// Every step after a reported failure reports it again.
void report_earlier_failure(const output_file& out) {
    if (out.failure) throw *out.failure;
}

// Hands the buffer to the pipeline and goes on in the next one.
void hand_over(output_file& out) {
    if (out.used == 0) return;
    platform::take_space_for(out.space, out.descriptor, out.used);
    out.mark_counts[out.pipeline.filling] = out.mark_count;
    const platform::output_failure* failed = platform::hand_over(out.pipeline, out.used);
    out.buffer = platform::filling_buffer(out.pipeline);
    out.marks = out.first_marks + out.pipeline.filling * marks_needed(out.capacity);
    out.used = 0;
    out.mark_count = 0;
    report(out, failed);
}

void append(output_file& out, const void* data, std::size_t size, record_kind kind) {
    if (size == 0) return;
    if (data != out.buffer + out.used) {
        if (out.used + size > out.capacity) hand_over(out);
        if (size > out.capacity) {
            flush_output(out);
            platform::take_space_for(out.space, out.descriptor, size);
            int error_number = 0;
            if (platform::write_all(out.descriptor, data, size, error_number) != size) {
                out.failure = write_error{kind, out.traces_written, error_number};
                throw *out.failure;
            }
            return;
        }
        std::memcpy(out.buffer + out.used, data, size);
    }
    out.used += size;
    out.marks[out.mark_count++] = record_mark{out.used, kind, out.traces_written};
}

}  // namespace

void attach_output(output_file& out, int descriptor, const std::string& name) {
    platform::stop_output(out.pipeline);
    out.name = name;
    out.failure.reset();
    out.used = 0;
    out.mark_count = 0;
    out.traces_written = 0;
    out.space = platform::start_space_ahead(descriptor);
    out.descriptor = descriptor;
    out.error_number = 0;
    platform::start_output(out.pipeline, descriptor, descriptor >= 0);
    out.buffer = platform::filling_buffer(out.pipeline);
    out.marks = out.first_marks;
}

bool open_output(output_file& out, const std::string& name) {
    attach_output(out, platform::open_for_writing(name), name);
    out.error_number = out.descriptor < 0 ? errno : 0;
    return out.descriptor >= 0;
}

void flush_output(output_file& out) {
    report_earlier_failure(out);
    hand_over(out);
    report(out, platform::finish_output(out.pipeline));
}

void write_reel_header(output_file& out, const reel_header& reel) {
    report_earlier_failure(out);
    // Only a regular file holding bytes has old bytes to drop; a device or a pipe is written as
    // it is. An empty file is left alone: truncating one marks it on ext4 for a flush of all
    // that is written to it at close, which the converter would then wait for.
    std::uint64_t size = 0;
    if (platform::regular_file_size(out.descriptor, size) && size > 0 &&
        !platform::truncate_to_start(out.descriptor))
        throw write_error{record_kind::reel_header, 0, errno};
    append(out, reel.bytes.data(), reel.bytes.size(), record_kind::reel_header);
    flush_output(out);
}

void write_trace(output_file& out, const trace_header& header, std::uint32_t* samples,
                 std::uint32_t sample_count) {
    report_earlier_failure(out);
    if constexpr (platform::host_order != platform::byte_order::little) {
        for (std::uint32_t i = 0; i < sample_count; ++i)
            platform::store_le32(&samples[i], samples[i]);
    }
    ++out.traces_written;
    append(out, header.bytes.data(), header.bytes.size(), record_kind::trace_header);
    append(out, samples, std::size_t{sample_count} * 4, record_kind::samples);
}

std::uint32_t* samples_slot(output_file& out, std::uint32_t count) {
    report_earlier_failure(out);
    const std::size_t needed = trace_header::byte_count + std::size_t{count} * 4;
    if (!out.buffer || needed > out.capacity) return nullptr;
    if (out.used + needed > out.capacity) hand_over(out);
    unsigned char* slot = out.buffer + out.used + trace_header::byte_count;
    if (reinterpret_cast<std::uintptr_t>(slot) % alignof(std::uint32_t) != 0) return nullptr;
    return reinterpret_cast<std::uint32_t*>(slot);
}

bool close_output(output_file& out) {
    if (out.descriptor < 0) return false;
    flush_output(out);
    platform::stop_output(out.pipeline);
    platform::give_back_space(out.space, out.descriptor);
    const int descriptor = out.descriptor;
    out.descriptor = -1;
    if (platform::close_file(descriptor) == 0) return true;
    out.error_number = errno;
    return false;
}

output_file::output_file(unsigned char* reusable, std::size_t bytes, record_mark* record_marks,
                         std::size_t buffers)
    : pipeline(reusable, bytes, buffers),
      buffer(reusable),
      capacity(bytes),
      marks(record_marks),
      first_marks(record_marks) {}

output_file::~output_file() {
    // A run that stops early keeps what it had written, as far as the file takes it.
    if (descriptor < 0) return;
    // Nothing is written behind the bytes the file refused.
    if (platform::stop_output(pipeline) || failure) used = 0;
    int ignored = 0;
    platform::write_all(descriptor, buffer, used, ignored);
    platform::give_back_space(space, descriptor);
    platform::close_file(descriptor);
}

}  // namespace trimbora::segy
