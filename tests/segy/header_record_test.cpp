#include "segy/header_record.h"

#include <gtest/gtest.h>

#include <vector>

namespace trimbora::segy {
namespace {

std::vector<unsigned char> bytes_of(const trace_header& h, std::size_t first_byte,
                                    std::size_t count) {
    return {h.bytes.begin() + static_cast<long>(first_byte - 1),
            h.bytes.begin() + static_cast<long>(first_byte - 1 + count)};
}

TEST(HeaderRecord, StoresEveryValueLeastSignificantByteFirst) {
    trace_header h;
    h.set_word(36, -100);
    EXPECT_EQ(bytes_of(h, 71, 2), (std::vector<unsigned char>{0x9C, 0xFF}));
    h.set_int32(5, 1001);
    EXPECT_EQ(bytes_of(h, 9, 4), (std::vector<unsigned char>{0xE9, 0x03, 0x00, 0x00}));
    h.set_bits32(119, 0x41100000);
    EXPECT_EQ(bytes_of(h, 237, 4), (std::vector<unsigned char>{0x00, 0x00, 0x10, 0x41}));
    // A 32-bit value may begin at an even word too: its low half is the lower-numbered word.
    h.set_int32(42, -2);
    EXPECT_EQ(h.word(42), -2);
    EXPECT_EQ(h.word(43), -1);
    EXPECT_EQ(h.int32(42), -2);
    h.set_float32(100, 0.1f);
    EXPECT_EQ(h.bits32(100), 0x3DCCCCCDu);
    EXPECT_FLOAT_EQ(h.float32(100), 0.1f);
}

TEST(HeaderRecord, WordsAreNumberedFromOneAndBoundsCanBeAsked) {
    trace_header h;
    h.set_word(1, 0x0102);
    h.set_word(120, 0x0304);
    EXPECT_EQ(h.bytes[0], 0x02);
    EXPECT_EQ(h.bytes[1], 0x01);
    EXPECT_EQ(h.bytes[238], 0x04);
    EXPECT_EQ(h.bytes[239], 0x03);
    EXPECT_TRUE(trace_header::holds(1));
    EXPECT_TRUE(trace_header::holds(120));
    EXPECT_TRUE(trace_header::holds(119, 2));
    EXPECT_FALSE(trace_header::holds(120, 2));
    EXPECT_FALSE(trace_header::holds(0));
    EXPECT_FALSE(trace_header::holds(-5));
    EXPECT_FALSE(trace_header::holds(121));
    EXPECT_TRUE(reel_header::holds(1800));
    EXPECT_FALSE(reel_header::holds(1801));
    EXPECT_EQ(reel_header::byte_count, 3600u);
    EXPECT_EQ(trace_header::byte_count, 240u);
}

TEST(HeaderRecord, ClearsOnlyTheWordsAsked) {
    trace_header h;
    for (std::size_t k = 1; k <= 120; ++k)
        h.set_word(k, static_cast<std::int16_t>(k));
    h.clear_words(1, 70);
    EXPECT_EQ(h.word(70), 0);
    EXPECT_EQ(h.word(71), 71);
    EXPECT_EQ(h.word(120), 120);
}

}  // namespace
}  // namespace trimbora::segy
