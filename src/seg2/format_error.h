#pragma once

#include <array>
#include <cstdint>

namespace trimbora::seg2 {

// What makes a SEG-2 file unreadable from a given point on, so that a conversion cannot go on
// with it. Thrown; the program that reads decides what to say.
enum class format_fault {
    not_seg2,              // no file descriptor block id, or fewer than 2 bytes
    too_many_traces,       // detail: the number of pointers the pointer sub-block holds
    negative_trace_count,  // detail: the trace count as read
    bad_trace_block_id,    // detail: the id as read, least significant byte first, unsigned
    too_many_samples,      // detail: the sample count as read
};

struct format_error {
    format_fault fault;
    std::int64_t detail = 0;
    std::int64_t trace_count = 0;    // the trace-count faults: the trace count as read
    std::int64_t pointer_count = 0;  // the trace-count faults: the pointers the sub-block holds
    std::uint16_t pointer_block_bytes = 0;       // the trace-count faults: its size as stored
    std::array<unsigned char, 2> first_bytes{};  // not_seg2: the file's first bytes, as many as
                                                 // it holds (0, 1 or 2: see first_byte_count)
    std::uint8_t first_byte_count = 0;
};

}  // namespace trimbora::seg2
