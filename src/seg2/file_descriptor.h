#pragma once

#include <cstdint>

#include "seg2/input_file.h"
#include "seg2/seg2_file.h"

namespace trimbora::seg2 {

// Reads the 32-byte file descriptor block and the trace pointers into `trace_pointers` (room for
// max_traces), and leaves the input at the file's string list. Throws format_error for a file
// that is not SEG-2 or whose trace count does not fit its pointer sub-block.
void read_file_descriptor(input_file& in, file_state& file, std::uint32_t* trace_pointers);

}  // namespace trimbora::seg2
