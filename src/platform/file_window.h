#pragma once

#include <cstddef>
#include <cstdint>

// Part of a file seen as memory, for reading. A private window: writes into it change the
// memory only, never the file.
namespace trimbora::platform {

// Window offsets must be a multiple of this.
std::size_t window_granularity();
// `length` bytes of the file from `offset`, writable when asked; nullptr on failure.
unsigned char* open_window(int descriptor, std::uint64_t offset, std::size_t length, bool writable);
void close_window(unsigned char* window, std::size_t length);

}  // namespace trimbora::platform
