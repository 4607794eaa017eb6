#include "seg2/string_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seg2/seg2_reading.h"

namespace trimbora::seg2 {
namespace {

using platform::byte_order;
using testing::seg2_file;
using testing::string_entry;

struct list_case {
    const char* name;
    std::vector<string_entry> entries;
    std::vector<std::string> handed_on;
};

class StringListTest : public ::testing::TestWithParam<list_case> {};

// The entries stand as the file's string list of a file without traces, so the list starts at 32
// and the last bytes of the file are its zero length.
TEST_P(StringListTest, HandsOnEveryEntryInOrderAndStopsBehindTheZeroLength) {
    for (byte_order order : {byte_order::little, byte_order::big}) {
        seg2_file file;
        file.order = order;
        file.strings = GetParam().entries;
        const auto bytes = testing::build_seg2(file);
        opened_fixture fixture(bytes);
        seek(fixture.in, 32);
        EXPECT_EQ(read_strings(fixture.in, order == byte_order::big), GetParam().handed_on);
        EXPECT_EQ(position(fixture.in), bytes.size());
    }
}

const std::string long_text(150, 'x');

INSTANTIATE_TEST_SUITE_P(
    Table, StringListTest,
    ::testing::Values(
        list_case{"Empty", {}, {}},
        list_case{"InFileOrder",
                  {"ACQUISITION_DATE 12/MAR/1996", "B", "UNITS FEET"},
                  {"ACQUISITION_DATE 12/MAR/1996", "B", "UNITS FEET"}},
        // L counts its own two bytes; the next entry starts at the entry's start plus L.
        list_case{"PaddedEntries", {{"PAD", 40}, {"NEXT", 7}}, {"PAD", "NEXT"}},
        list_case{
            "LengthTwoIsPassedOver", {"FIRST", {"", 2}, {"", 2}, "SECOND"}, {"FIRST", "SECOND"}},
        list_case{"OnlyLengthTwo", {{"", 2}}, {}}, list_case{"EmptyText", {"", "A"}, {"", "A"}},
        // 99 characters reach the buffer; the rest of the entry is skipped.
        list_case{"LongerThan99", {long_text, "NEXT 1"}, {std::string(99, 'x'), "NEXT 1"}},
        list_case{"Exactly99", {std::string(99, 'y'), "Z"}, {std::string(99, 'y'), "Z"}},
        list_case{"LongUnterminated", {{long_text, 152, false}, "Z"}, {std::string(99, 'x'), "Z"}},
        // Without a zero byte the text ends with its entry, never with an earlier one's bytes.
        list_case{"NoZeroByte",
                  {"LONGER_TEXT 123", {"AB", 4, false}, {"C", 3, false}},
                  {"LONGER_TEXT 123", "AB", "C"}},
        list_case{"TextStopsAtItsZero", {{std::string("AB\0CD", 5), 8}}, {"AB"}}),
    [](const auto& info) { return info.param.name; });

TEST(StringList, ALengthOf1OrANegativeLengthIsDamageLikeACutShortFile) {
    for (std::int16_t length : {std::int16_t{1}, std::int16_t{-1}, std::int16_t{-32768}}) {
        for (byte_order order : {byte_order::little, byte_order::big}) {
            seg2_file file;
            file.order = order;
            file.strings = {"GOOD", {"BAD", length}, "NEVER"};
            opened_fixture fixture(testing::build_seg2(file));
            seek(fixture.in, 32);
            std::vector<std::string> texts;
            EXPECT_THROW(read_string_list(fixture.in, order == byte_order::big,
                                          [&](std::string_view text) { texts.emplace_back(text); }),
                         cut_short)
                << length;
            EXPECT_EQ(texts, (std::vector<std::string>{"GOOD"}));
        }
    }
}

// Texts are handed on as views of the input buffer: entries that cross the buffer's end, long
// ones whose excess is skipped past the buffer, and the zero length that ends the list are read
// as from a buffer that holds them all, for buffers of every size down to one text.
TEST(StringList, EntriesAcrossTheBufferEndAreHandedOnWhole) {
    seg2_file file;
    file.strings = {"CHANNEL_NUMBER 1",
                    {long_text, 152, false},
                    std::string(99, 'y'),
                    {"PAD", 40},
                    "RECEIVER_LOCATION 2.5 0 101",
                    {long_text, 300},
                    "Z"};
    const std::vector<std::string> expected = {"CHANNEL_NUMBER 1",
                                               std::string(99, 'x'),
                                               std::string(99, 'y'),
                                               "PAD",
                                               "RECEIVER_LOCATION 2.5 0 101",
                                               std::string(99, 'x'),
                                               "Z"};
    const auto bytes = testing::build_seg2(file);
    for (std::size_t capacity = max_string_length; capacity <= 200; ++capacity) {
        opened_fixture fixture(bytes);
        fixture.in.capacity = capacity;
        seek(fixture.in, 32);
        EXPECT_EQ(read_strings(fixture.in, false), expected) << capacity;
        EXPECT_EQ(position(fixture.in), bytes.size()) << capacity;
    }
}

TEST(StringList, AListCutShortAnywhereEndsWithCutShort) {
    seg2_file file;
    file.strings = {"ONE 1", {long_text, 160}, "THREE 3"};
    const auto whole = testing::build_seg2(file);
    // Inside a length, inside a text, inside a skipped excess, before the final zero length.
    const std::size_t end = whole.size();
    for (std::size_t size : {std::size_t{32}, std::size_t{33}, std::size_t{36}, std::size_t{41},
                             std::size_t{50}, std::size_t{190}, end - 2, end - 1}) {
        auto bytes = whole;
        bytes.resize(size);
        opened_fixture fixture(bytes);
        seek(fixture.in, 32);
        EXPECT_THROW(read_strings(fixture.in, false), cut_short) << size;
    }
}

}  // namespace
}  // namespace trimbora::seg2
