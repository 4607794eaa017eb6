/*
 * Builds the revision 2.1 binary and trace headers on top of the rev 1 conversion. The rev 1
 * function writes the whole output first, then the areas that revision 2.1 uses differently are
 * cleared and filled, so the order of steps matters throughout. The trace count can be stored
 * later, once the traces have been counted.
 */
#include "standard_format/rev2_headers.h"

#include <bit>
#include <cstring>

#include "platform/byte_order.h"
#include "segy/byte_numbers.h"
#include "standard_format/standard_headers.h"

namespace trimbora::standard_format {

namespace {

// The put helpers take byte numbers as counted in the file, so out must point at the start of the
// binary part: byte 3513 lands at offset 312.
constexpr std::size_t first = segy::byte::reel::binary_header;

void put16(unsigned char* out, std::size_t byte, std::uint16_t value) {
    platform::store_be16(out + byte - first, value);
}
void put32(unsigned char* out, std::size_t byte, std::uint32_t value) {
    platform::store_be32(out + byte - first, value);
}
void put64(unsigned char* out, std::size_t byte, std::uint64_t value) {
    platform::store(out + byte - first, value, platform::byte_order::big);
}
void put_double(unsigned char* out, std::size_t byte, double value) {
    put64(out, byte, std::bit_cast<std::uint64_t>(value));
}

}  // namespace

void rev2_binary(const unsigned char* binary, unsigned char* out, bool ieee,
                 const rev2_values& values) {
    using namespace segy::byte::reel;
    standard_binary(binary, out, ieee);
    // The bytes the rev 2.1 fields take (3261-3300, 3501-3532) start from zero: a dictionary's
    // words there would read as fields.
    std::memset(out + extended_traces_per_record - first, 0,
                byte_order_constant + 4 - extended_traces_per_record);
    // The flag lies inside the range cleared next, so its two bytes are carried across the memset.
    const unsigned char flag[2] = {out[fixed_length_flag - first],
                                   out[fixed_length_flag - first + 1]};
    std::memset(out + revision - first, 0, trailer_records + 4 - revision);
    out[fixed_length_flag - first] = flag[0];
    out[fixed_length_flag - first + 1] = flag[1];

    const auto be16_at = [&](std::size_t byte) { return platform::load_be16(out + byte - first); };
    // These 16-bit counts lie outside both cleared ranges and are already big-endian in out. They
    // widen unsigned: 1500 samples, 05 DC, become 00 00 05 DC.
    put32(out, extended_traces_per_record, be16_at(traces_per_record));
    put32(out, extended_samples_per_trace, be16_at(samples_per_trace));
    put_double(out, exact_sample_interval, values.exact_interval);
    // Stored big-endian as 01 02 03 04, from which a reader can tell the file's byte order.
    put32(out, byte_order_constant, 0x01020304);
    out[revision - first] = 2;
    out[minor_revision - first] = 1;
    put16(out, time_basis, values.time_basis);
    put64(out, trace_count, values.traces);
    put64(out, segy::byte::reel::first_trace_offset, traces_begin_at);
}

void store_rev2_trace_count(unsigned char* out, std::uint64_t traces) {
    // out is the start of a binary part, not the count field itself; only the eight bytes of the
    // count are written.
    put64(out, segy::byte::reel::trace_count, traces);
}

void rev2_trace_header(const unsigned char* header, unsigned char* out, std::uint64_t number,
                       std::uint16_t time_basis) {
    standard_trace_header(header, out, number);
    // Trace header byte numbers start at 1, so put16, which subtracts the binary header's start,
    // cannot be used. Both changes follow standard_trace_header, which could otherwise put the
    // input's values back.
    platform::store_be16(out + segy::byte::trace::time_basis - 1, time_basis);
    std::memset(out + segy::byte::trace::header_float_1 - 1, 0, 8);
}

}  // namespace trimbora::standard_format
