#include "segy/ibm_to_ieee.h"

#include <gtest/gtest.h>

#include <vector>

#include "segy/ibm_float.h"

namespace trimbora::segy {
namespace {

struct ieee_case {
    std::uint32_t ibm;
    std::uint32_t ieee;
};

class IbmToIeeeTest : public ::testing::TestWithParam<ieee_case> {};

TEST_P(IbmToIeeeTest, ConvertsToTheNearestSingle) {
    EXPECT_EQ(ibm_to_ieee_bits(GetParam().ibm), GetParam().ieee) << std::hex << GetParam().ibm;
    std::uint32_t word = GetParam().ibm;
    ibm_to_ieee(&word, &word, 1);
    EXPECT_EQ(word, GetParam().ieee);
}

INSTANTIATE_TEST_SUITE_P(WorkedValues, IbmToIeeeTest,
                         ::testing::Values(ieee_case{0x41100000, 0x3F800000},    // 1.0
                                           ieee_case{0xC276A000, 0xC2ED4000},    // -118.625
                                           ieee_case{0x40199999, 0x3DCCCCC8},    // 0.1, as IBM
                                           ieee_case{0x42010000, 0x3F800000},    // 1.0, unnormal
                                           ieee_case{0x00000000, 0x00000000},    // +0
                                           ieee_case{0x80000000, 0x80000000}));  // -0

INSTANTIATE_TEST_SUITE_P(
    Edges, IbmToIeeeTest,
    ::testing::Values(ieee_case{0x60FFFFFF, 0x7F7FFFFF},  // largest single, exact
                      ieee_case{0x21400000, 0x00800000},  // smallest normal single, exact
                      ieee_case{0x21200000, 0x00400000},  // subnormal 2^-127, exact
                      ieee_case{0x1B800000, 0x00000001},  // 2^-149, smallest subnormal
                      ieee_case{0x1B600000, 0x00000001},  // 0.75 x 2^-149 rounds up
                      ieee_case{0x1BC00000, 0x00000002},  // 1.5 x 2^-149: tie to even 2
                      ieee_case{0x1C140000, 0x00000002},  // 2.5 x 2^-149: tie to even 2
                      ieee_case{0x9B800000, 0x80000001},  // -2^-149
                      ieee_case{0x1B400000, 0x00000000},  // 0.5 x 2^-149: tie to even 0
                      ieee_case{0x00100000, 0x00000000},  // smallest IBM normal, 16^-65
                      ieee_case{0x61100000, 0x7F800000},  // 2^128: beyond, +infinity
                      ieee_case{0x7FFFFFFF, 0x7F800000},  // largest IBM
                      ieee_case{0xFFFFFFFF, 0xFF800000}));

// Every single that ieee_to_ibm truncates to a value still within the normal range comes back as
// that value's exact single.
TEST(IbmToIeee, ReturnsWhatIeeeToIbmKeptOverTheNormalRange) {
    for (std::uint32_t biased = 1; biased < 255; biased += 3) {
        for (std::uint32_t fraction : {0u, 1u, 0x2AAAAAu, 0x7FFFFFu}) {
            const std::uint32_t ieee = biased << 23 | fraction;
            const std::uint32_t ibm = ieee_to_ibm_bits(ieee);
            const std::uint32_t back = ibm_to_ieee_bits(ibm);
            // The truncation drops the 0 to 3 low fraction bits that the hexadecimal exponent
            // shifts out.
            EXPECT_EQ(back, ieee & ~((1u << ((2u - biased) & 3u)) - 1)) << std::hex << ieee;
        }
    }
}

TEST(IbmToDouble, IsExactAcrossTheIbmRange) {
    EXPECT_EQ(ibm_to_double(0x41100000), 1.0);
    EXPECT_EQ(ibm_to_double(0x00100000), 0x1p-260);
    EXPECT_EQ(ibm_to_double(0x7FFFFFFF), 0x0.FFFFFFp252);
    EXPECT_EQ(ibm_to_double(0xC1100000), -1.0);
}

}  // namespace
}  // namespace trimbora::segy
