/*
 * Checks that the reversal turns a field's bytes round in place, leaves the bytes on either side
 * alone, and is undone by a second reversal.
 */
#include "platform/byte_order.h"

#include <gtest/gtest.h>

#include <vector>

namespace trimbora::platform {
namespace {

TEST(ReverseBytes, ReversesOneFieldOf2_4Or8BytesInPlaceAndNothingBeyondIt) {
    for (std::size_t width : {2u, 4u, 8u}) {
        std::vector<unsigned char> bytes;
        for (unsigned char b = 1; b <= 10; ++b)
            bytes.push_back(b);
        reverse_bytes(bytes.data() + 1, width);
        std::vector<unsigned char> expected = {1};
        // For width 2 the field is the second and third byte, so 1, 2, 3, 4 becomes 1, 3, 2, 4 and
        // the rest stays.
        for (std::size_t i = 0; i < width; ++i)
            expected.push_back(static_cast<unsigned char>(width + 1 - i));
        for (std::size_t b = width + 2; b <= 10; ++b)
            expected.push_back(static_cast<unsigned char>(b));
        EXPECT_EQ(bytes, expected) << width;
    }
}

TEST(ReverseBytes, ReversingTwiceRestoresTheField) {
    unsigned char field[8] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    reverse_bytes(field, 8);
    EXPECT_EQ(load_le64(field), 0x123456789ABCDEF0u);
    reverse_bytes(field, 8);
    EXPECT_EQ(load_le64(field), 0xF0DEBC9A78563412u);
}

}  // namespace
}  // namespace trimbora::platform
