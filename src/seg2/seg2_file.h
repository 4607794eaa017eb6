#pragma once

#include <cstddef>
#include <cstdint>

namespace trimbora::seg2 {

inline constexpr std::size_t max_traces = 16384;  // room of the trace pointer table
// SEG-Y counts a trace's samples in an unsigned 16-bit field.
inline constexpr std::uint32_t max_samples = 65535;

// What the file descriptor block says about the file being read.
struct file_state {
    bool byte_order_reversed = false;
    std::int16_t pointer_block_size = 0;  // M
    std::int16_t trace_count = 0;         // N
};

// What the trace descriptor read last says about its trace.
struct trace_state {
    std::uint16_t descriptor_block_size = 0;
    std::uint32_t data_block_size = 0;
    std::uint32_t sample_count = 0;
    std::uint8_t data_format_code = 0;
};

}  // namespace trimbora::seg2
