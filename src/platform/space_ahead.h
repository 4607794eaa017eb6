#pragma once

#include <cstdint>

// A regular output on a disk takes its blocks 64 MiB at a time ahead of the writes: ext4 then
// finds room once per step instead of page by page (a third less of the system's time for each
// byte written), and a rename over an older output has no delayed allocation to flush. What is
// left beyond the end is given back when the file is done. Not on tmpfs, where reserving
// zero-fills the pages (reserving_space_pays), nor on a pipe or a device.
namespace trimbora::platform {

inline constexpr std::uint64_t space_ahead_step = std::uint64_t{64} << 20;

struct space_ahead {
    bool reserves = false;           // the file takes its blocks ahead of the writes
    std::uint64_t handed_over = 0;   // bytes handed to the file so far
    std::uint64_t reserved_end = 0;  // blocks taken up to here
};

// Nothing handed over yet; whether `descriptor`'s file takes its blocks ahead.
space_ahead start_space_ahead(int descriptor);
// Before `bytes` more are handed to the file: the next step taken once they pass the last.
void take_space_for(space_ahead& space, int descriptor, std::uint64_t bytes);
// The blocks taken beyond the file's end given back.
void give_back_space(const space_ahead& space, int descriptor);

}  // namespace trimbora::platform
