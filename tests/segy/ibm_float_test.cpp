/*
 * Checks the conversion of IEEE single words to IBM words against fixed pairs. One parameterized
 * test runs over two lists, ordinary values and the ends of the IEEE range, and puts each pair
 * through both the single-word function and the array function.
 */
#include "segy/ibm_float.h"

#include <gtest/gtest.h>

namespace trimbora::segy {
namespace {

struct ibm_case {
    std::uint32_t ieee;
    std::uint32_t ibm;
};

class IeeeToIbmTest : public ::testing::TestWithParam<ibm_case> {};

TEST_P(IeeeToIbmTest, ConvertsByBitsTruncatingTheFraction) {
    EXPECT_EQ(ieee_to_ibm_bits(GetParam().ieee), GetParam().ibm) << std::hex << GetParam().ieee;
    std::uint32_t word = GetParam().ieee;
    // Source and destination are the same word, so the array form must work in place.
    ieee_to_ibm(&word, &word, 1);
    EXPECT_EQ(word, GetParam().ibm);
}

// -118.625 is hexadecimal -76.A, or -0.76A x 16^2: fraction 76A000, exponent 64 + 2 = 0x42, and
// 0xC2 with the sign. For 0.1 the significand 0xCCCCCD is shifted right by three, and the bits
// lost leave 0x199999.
INSTANTIATE_TEST_SUITE_P(WorkedValues, IeeeToIbmTest,
                         ::testing::Values(ibm_case{0x3F800000, 0x41100000},    // 1.0
                                           ibm_case{0xC2ED4000, 0xC276A000},    // -118.625
                                           ibm_case{0x3E200000, 0x40280000},    // 0.15625
                                           ibm_case{0x3DCCCCCD, 0x40199999},    // 0.1, truncated
                                           ibm_case{0x40000000, 0x41200000},    // 2.0
                                           ibm_case{0x3F000000, 0x40800000},    // 0.5
                                           ibm_case{0x41800000, 0x42100000}));  // 16.0, no shift

// Exponent fields 0 and 255 convert like the others, implicit leading one included: 0x00400000 has
// the significand 0xC00000, shifted right by two to 0x300000. Only +0.0 gives a zero word.
INSTANTIATE_TEST_SUITE_P(Edges, IeeeToIbmTest,
                         ::testing::Values(ibm_case{0x00000000, 0x00000000},  // +0.0
                                           ibm_case{0x80000000, 0xA1200000},  // -0.0
                                           ibm_case{0x00000001, 0x21200000},  // smallest subnormal
                                           ibm_case{0x00400000, 0x21300000},  // subnormal 2^-127
                                           ibm_case{0x007FFFFF, 0x213FFFFF},  // largest subnormal
                                           ibm_case{0x00800000, 0x21400000},  // smallest normal
                                           ibm_case{0x7F7FFFFF, 0x60FFFFFF},  // largest finite
                                           ibm_case{0x7F800000, 0x61100000},  // +infinity
                                           ibm_case{0xFF800000, 0xE1100000},  // -infinity
                                           ibm_case{0x7FC00000, 0x61180000}));  // a NaN

}  // namespace
}  // namespace trimbora::segy
