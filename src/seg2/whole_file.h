#pragma once

#include <cstddef>
#include <cstdint>

// Whether a SEG-2 file that may still be being written holds all it points to: a recorder writes
// the descriptor block first and the traces after it, so a file can look like SEG-2 long before
// its last data block is there.
namespace trimbora::seg2 {

// True when `bytes` (the whole file, `size` bytes) begins with a file descriptor block whose
// trace pointer table lies inside it, and every pointer leads to a trace descriptor block whose
// own length, and the data block after it, end inside it too.
bool blocks_inside(const unsigned char* bytes, std::size_t size);

}  // namespace trimbora::seg2
