#pragma once

#include <cstdint>

namespace trimbora::standard_format {

// What a SEG-Y revision 2.1 copy records beyond the rev 1 fields of the input, as the program
// writing it knows them.
struct rev2_values {
    double exact_interval = 0;     // microseconds; 0 where 3217-3218's whole microseconds are all
    std::uint16_t time_basis = 0;  // the code of every trace's 167-168 and of 3511-3512
    std::uint64_t traces = 0;      // traces in the file; 0 where not known when the header goes out
};

// The byte offset of the first trace that a copy without extended text headers states.
inline constexpr std::uint64_t traces_begin_at = 3600;

// Binary part of the reel header (the 400 bytes from 3201) as rev 2.1 wants it: the rev 1 fields
// as standard_binary copies them, every rev 2.1 field at its own width from `values` (replacing
// whatever a dictionary stored in those bytes), revision 2.1 in 3501 and 3502. The fixed-length
// flag is left as the input holds it.
void rev2_binary(const unsigned char* binary, unsigned char* out, bool ieee,
                 const rev2_values& values);

// 3513-3520 of a binary part `out` written by rev2_binary: the traces, once known.
void store_rev2_trace_count(unsigned char* out, std::uint64_t traces);

// Trace header as standard_trace_header copies it, with the time basis code in 167-168 and
// 233-240 zero: the converter keeps a scale factor there that the samples already carry.
void rev2_trace_header(const unsigned char* header, unsigned char* out, std::uint64_t number,
                       std::uint16_t time_basis);

}  // namespace trimbora::standard_format
