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

// The bounds a store is checked against agree with the bytes the record holds: every word
// holds() admits lies inside them, word 1 is the first two bytes and the last word admitted the
// last two. `standard_bytes` is the SEG-Y standard's size of the record.
template <typename Record>
void check_bounds_and_storage(std::size_t standard_bytes) {
    SCOPED_TRACE(standard_bytes);
    Record r;
    ASSERT_EQ(r.bytes.size(), standard_bytes);
    const auto last = static_cast<long long>(standard_bytes / 2);
    const struct {
        long long first, count;
        bool holds;
    } cases[] = {
        {1, 1, true},         {last, 1, true},      {last - 1, 2, true}, {1, last, true},
        {last, 2, false},     {last + 1, 1, false}, {0, 1, false},       {-5, 1, false},
        {1, last + 1, false}, {2, -1, false},       {1, 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Record::holds(c.first, c.count), c.holds) << c.first << ", " << c.count;

    r.set_word(1, 0x0102);
    r.set_word(static_cast<std::size_t>(last), 0x0304);
    const std::size_t end = r.bytes.size();
    EXPECT_EQ(r.bytes[0], 0x02);
    EXPECT_EQ(r.bytes[1], 0x01);
    EXPECT_EQ(r.bytes[end - 2], 0x04);
    EXPECT_EQ(r.bytes[end - 1], 0x03);
    r.set_int32(static_cast<std::size_t>(last - 1), 0x0A0B0C0D);
    EXPECT_EQ(r.bytes[end - 4], 0x0D);
    EXPECT_EQ(r.bytes[end - 1], 0x0A);
    EXPECT_EQ(r.int32(static_cast<std::size_t>(last - 1)), 0x0A0B0C0D);
}

TEST(HeaderRecord, WordsAreNumberedFromOneAndTheBoundsAreTheRecordsBytes) {
    check_bounds_and_storage<trace_header>(240);
    check_bounds_and_storage<reel_header>(3600);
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
