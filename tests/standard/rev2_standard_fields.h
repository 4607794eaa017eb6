/*
 * Turns header bytes of a whole file image into numbers a test can compare. A table row gives the
 * byte range and kind, big_endian gathers that range into 64 bits, and value_of returns it as a
 * double, whatever the field's width.
 */
#pragma once

// A reader of SEG-Y revision 2.1 binary headers written from the standard's table, not from the
// writer's constants: the fields it defines beyond rev 1's, byte numbers from 1 (first and last
// byte), read most significant byte first.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace trimbora::testing {

enum class field_kind { integer, ieee_double };
struct standard_field {
    std::size_t first, last;
    field_kind k;
    const char* name;
};
// The constant 16909060 is 0x01020304, so its bytes read 1, 2, 3, 4 in the right order.
inline constexpr standard_field rev2_binary_fields[] = {
    {3261, 3264, field_kind::integer, "extended number of data traces per ensemble"},
    {3265, 3268, field_kind::integer, "extended number of auxiliary traces per ensemble"},
    {3269, 3272, field_kind::integer, "extended number of samples per data trace"},
    {3273, 3280, field_kind::ieee_double, "extended sample interval"},
    {3281, 3288, field_kind::ieee_double, "extended sample interval of original field recording"},
    {3289, 3292, field_kind::integer, "extended number of samples per trace in original recording"},
    {3293, 3296, field_kind::integer, "extended ensemble fold"},
    {3297, 3300, field_kind::integer, "integer constant 16909060"},
    {3501, 3501, field_kind::integer, "major SEG-Y format revision number"},
    {3502, 3502, field_kind::integer, "minor SEG-Y format revision number"},
    {3503, 3504, field_kind::integer, "fixed length trace flag"},
    {3505, 3506, field_kind::integer, "number of 3200-byte extended textual file headers"},
    {3507, 3510, field_kind::integer, "maximum number of additional 240-byte trace headers"},
    {3511, 3512, field_kind::integer, "time basis code"},
    {3513, 3520, field_kind::integer, "number of traces in this file or stream"},
    {3521, 3528, field_kind::integer, "byte offset of first trace"},
    {3529, 3532, field_kind::integer, "number of 3200-byte data trailer stanza records"},
};

// Both ends are inclusive and count from 1, hence b - 1. Bytes 00 00 03 E8 give 3 * 256 + 232 =
// 1000. The range must lie within the file, which is not checked, and span at most 8 bytes, or the
// first ones are shifted out.
inline std::uint64_t big_endian(const std::vector<unsigned char>& file, std::size_t first,
                                std::size_t last) {
    std::uint64_t v = 0;
    for (std::size_t b = first; b <= last; ++b)
        v = v << 8 | file[b - 1];
    return v;
}

// Integers are taken as unsigned and are exact as doubles up to 2^53. An ieee_double row must span
// 8 bytes, since all 64 bits are reinterpreted.
inline double value_of(const std::vector<unsigned char>& file, const standard_field& f) {
    const std::uint64_t bits = big_endian(file, f.first, f.last);
    return f.k == field_kind::ieee_double ? std::bit_cast<double>(bits) : static_cast<double>(bits);
}

}  // namespace trimbora::testing
