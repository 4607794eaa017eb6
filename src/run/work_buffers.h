#pragma once

#include <cstdint>
#include <memory>

namespace trimbora::run {

// The three buffers a run reuses for every file and trace, sized for the largest trace a SEG-2
// file may hold here (16383 samples of 8 bytes).
struct work_buffers {
    std::unique_ptr<std::uint32_t[]> trace_pointer_table;  // 16384 file offsets
    std::unique_ptr<std::uint32_t[]> sample_buffer;        // 16384 samples, IEEE then IBM bits
    std::unique_ptr<unsigned char[]> raw_buffer;           // one data block as stored
};

// All three, zero-filled; false when any of them could not be had.
bool allocate_work_buffers(work_buffers& buffers);

}  // namespace trimbora::run
