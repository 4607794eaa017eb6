#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace trimbora::segy {

// One field of a SEG-Y rev 1 header: the 1-based byte it begins at and its width in bytes.
struct rev1_field {
    std::uint16_t byte;
    std::uint8_t width;
    const char* name;
};

// Every field of the binary part of the reel header (bytes 3201-3600, numbered from the file's
// first byte), in order, the unassigned bytes as 16-bit words; together they cover the 400 bytes.
std::span<const rev1_field> binary_header_fields();

// Every field of the trace header (bytes 1-240), in order; bytes 233-240, unassigned by the
// standard, as the two 4-byte values trimbora keeps there. Together they cover the 240 bytes.
std::span<const rev1_field> trace_header_fields();

}  // namespace trimbora::segy
