#pragma once

#include <cstdint>

namespace trimbora::segy {

enum class record_kind : std::uint8_t { reel_header, trace_header, samples };

// A record of the output that the file did not take whole: the first record holding a byte that
// was not written, which with buffered output may come some records before the one being
// appended when the failure showed. Thrown.
struct write_error {
    record_kind record;
    std::uint64_t trace_number;  // of that record's trace, from 1; 0 for the reel header
    int error_number;            // errno of the failing write
};

}  // namespace trimbora::segy
