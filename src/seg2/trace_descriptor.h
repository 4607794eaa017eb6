#pragma once

#include <cstdint>

#include "seg2/input_file.h"
#include "seg2/seg2_file.h"

namespace trimbora::seg2 {

// Positions the input at `pointer` and reads the 32-byte fixed part of a trace descriptor block.
// Throws format_error on a wrong block id and on more samples than max_samples. Returns false when
// the data format code is not 1 to 5 (the code is in `trace`); otherwise leaves the input at the
// trace's string list.
bool read_trace_descriptor(input_file& in, const file_state& file, std::uint32_t pointer,
                           trace_state& trace);

// The data block begins X bytes (the descriptor block size, unsigned) behind the descriptor.
inline std::uint64_t data_block_offset(std::uint32_t pointer, const trace_state& trace) {
    return std::uint64_t{pointer} + trace.descriptor_block_size;
}

}  // namespace trimbora::seg2
