#include "segy/ibm_float.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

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
    ieee_to_ibm(&word, &word, 1);
    EXPECT_EQ(word, GetParam().ibm);
}

INSTANTIATE_TEST_SUITE_P(WorkedValues, IeeeToIbmTest,
                         ::testing::Values(ibm_case{0x3F800000, 0x41100000},    // 1.0
                                           ibm_case{0xC2ED4000, 0xC276A000},    // -118.625
                                           ibm_case{0x3E200000, 0x40280000},    // 0.15625
                                           ibm_case{0x3DCCCCCD, 0x40199999},    // 0.1, truncated
                                           ibm_case{0x40000000, 0x41200000},    // 2.0
                                           ibm_case{0x3F000000, 0x40800000},    // 0.5
                                           ibm_case{0x41800000, 0x42100000}));  // 16.0, no shift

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

TEST(IeeeToIbm, InPlaceGivesTheSameWordsAsIntoASeparateArray) {
    std::vector<std::uint32_t> source;
    for (std::uint32_t bits = 0; bits < 0xFFFF0000u; bits += 0x00FEDCBBu)
        source.push_back(bits);
    std::vector<std::uint32_t> separate(source.size(), 0xDEADBEEF);
    ieee_to_ibm(source.data(), separate.data(), static_cast<std::int32_t>(source.size()));
    std::vector<std::uint32_t> in_place = source;
    ieee_to_ibm(in_place.data(), in_place.data(), static_cast<std::int32_t>(in_place.size()));
    EXPECT_EQ(in_place, separate);
    for (std::size_t i = 0; i < source.size(); ++i)
        EXPECT_EQ(separate[i], ieee_to_ibm_bits(source[i]));
}

TEST(IeeeToIbm, ACountOfZeroOrLessLeavesTheDestinationUntouched) {
    const std::array<std::uint32_t, 2> source{0x3F800000, 0x40000000};
    for (std::int32_t count : {0, -1, -100}) {
        std::array<std::uint32_t, 2> destination{7, 9};
        ieee_to_ibm(source.data(), destination.data(), count);
        EXPECT_EQ(destination[0], 7u);
        EXPECT_EQ(destination[1], 9u);
    }
}

TEST(IeeeToIbm, ConvertsOnlyTheCountGiven) {
    std::array<std::uint32_t, 3> words{0x3F800000, 0x3F800000, 0x3F800000};
    ieee_to_ibm(words.data(), words.data(), 2);
    EXPECT_EQ(words[1], 0x41100000u);
    EXPECT_EQ(words[2], 0x3F800000u);
}

}  // namespace
}  // namespace trimbora::segy
