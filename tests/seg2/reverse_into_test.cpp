// Reversing a data block into a second buffer gives what copying it and reversing in place gives,
// for every item width and for counts that end inside and outside any wide step.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/byte_order.h"

namespace trimbora::platform {
namespace {

TEST(ReverseEachInto, MatchesACopyReversedInPlace) {
    std::vector<unsigned char> block(8 * 70);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<unsigned char>(i * 37 + 11);
    for (std::size_t width : {2u, 3u, 4u, 8u}) {
        for (std::size_t count : {0u, 1u, 2u, 7u, 8u, 9u, 16u, 17u, 33u, 70u}) {
            if (count * width > block.size()) continue;
            std::vector<unsigned char> expected = block;
            reverse_each(expected.data(), count, width);
            std::vector<unsigned char> got(block.size(), 0xEE);
            reverse_each_into(got.data(), block.data(), count, width);
            ASSERT_EQ(std::memcmp(got.data(), expected.data(), count * width), 0)
                << "width " << width << " count " << count;
            for (std::size_t i = count * width; i < got.size(); ++i)
                ASSERT_EQ(got[i], 0xEE) << "width " << width << " count " << count;
        }
    }
}

TEST(ReverseEachInto, ReversesTheBytesOfEachItem) {
    const unsigned char block[] = {1, 2, 3, 4, 5, 6, 7, 8};
    unsigned char got[8];
    reverse_each_into(got, block, 2, 4);
    EXPECT_EQ(std::vector<unsigned char>(got, got + 8),
              (std::vector<unsigned char>{4, 3, 2, 1, 8, 7, 6, 5}));
    reverse_each_into(got, block, 1, 8);
    EXPECT_EQ(std::vector<unsigned char>(got, got + 8),
              (std::vector<unsigned char>{8, 7, 6, 5, 4, 3, 2, 1}));
}

}  // namespace
}  // namespace trimbora::platform
