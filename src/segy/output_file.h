#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/output_pipeline.h"
#include "platform/space_ahead.h"
#include "segy/header_record.h"
#include "segy/write_error.h"

namespace trimbora::segy {

inline constexpr std::size_t output_buffer_size = 1 << 20;
// The converter's output buffers: one fills while the others are written.
inline constexpr std::size_t output_buffer_count = 3;
static_assert(output_buffer_count <= platform::max_output_buffers);

// Where a record held in the output buffer ends, and what it is.
struct record_mark {
    std::size_t end;  // offset in the buffer just past the record
    record_kind kind;
    std::uint64_t trace_number;
};

// The SEG-Y output. Records are gathered in the caller's buffer of `capacity` bytes and handed to
// the file through platform::output_pipeline when it is full, each record appended whole. When a
// hand-over fails, the bytes the file took tell which record it failed in.
// Given several buffers, the full ones are written by a thread of their own while the next one
// fills, so that the system's copy of the output into the page cache runs beside the decoding
// (where platform::atomic_waits_wake; elsewhere the caller writes each). Either way a failed write
// is reported `buffer_count` - 1 hand-overs later, when its buffer is to be filled again, or at
// the flush, and from then on by every write, flush and close.
struct output_file {
    // `buffer_count` buffers of `bytes` bytes one after the other from `reusable`, and as many
    // runs of marks_needed(bytes) marks from `record_marks`.
    output_file(unsigned char* reusable, std::size_t bytes, record_mark* record_marks,
                std::size_t buffer_count = 1);

    int descriptor = -1;
    std::string name;
    platform::output_pipeline pipeline;
    unsigned char* buffer;  // the one being filled
    std::size_t capacity;
    std::size_t used = 0;
    record_mark* marks;  // one per record in the buffer, room for marks_needed(capacity)
    std::size_t mark_count = 0;
    record_mark* first_marks;
    std::array<std::size_t, platform::max_output_buffers> mark_counts{};  // of each buffer handed
    std::optional<write_error> failure;  // reported, and reported again by every later step
    std::uint64_t traces_written = 0;
    platform::space_ahead space;  // the blocks taken ahead of the writes
    int error_number = 0;         // of the failed open or close

    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;
    ~output_file();
};

// Room in `marks` for every record a full buffer can hold: at most two per trace header's length,
// a header and its samples.
constexpr std::size_t marks_needed(std::size_t capacity) {
    return 2 * (capacity / trace_header::byte_count) + 2;
}

// Opens the file for writing through the buffer and marks given to `out`, creating it when it does
// not exist; an existing file keeps its bytes until the reel header is written. False, with
// `error_number` set, when it cannot be opened.
bool open_output(output_file& out, const std::string& name);

// Writes through the buffer and marks set in `out` to a descriptor opened for writing elsewhere
// (a staged output's temporary), which `out` closes. `name` is the file's name for messages.
void attach_output(output_file& out, int descriptor, const std::string& name);

// Empties the file and writes the reel header, handed to the file at once, so that an output that
// takes nothing is reported at its first record. Throws write_error.
void write_reel_header(output_file& out, const reel_header& reel);

// Appends a trace header and the trace's samples (IBM bits, put in place into the file's order,
// least significant byte first). Samples already standing where they would be appended (see
// samples_slot) are taken as they are. Throws write_error.
void write_trace(output_file& out, const trace_header& header, std::uint32_t* samples,
                 std::uint32_t sample_count);

// Where the output buffer will hold the samples of a trace of `count` samples once its header has
// been appended: a trace decoded and completed there is written without being copied. Makes room
// by handing the buffer to the file first when needed (throws write_error when that fails). Null
// when the trace does not fit the buffer.
std::uint32_t* samples_slot(output_file& out, std::uint32_t count);

// Hands everything buffered to the file and waits until it has taken it. Throws write_error,
// also for a buffer handed over earlier.
void flush_output(output_file& out);

// Flushes, then closes: false, with `error_number` set, when closing failed. Throws write_error
// when the flush does.
bool close_output(output_file& out);

}  // namespace trimbora::segy
