/*
 * Builds files with chosen descriptor fields and checks what the reader takes from the opening
 * block: byte order, trace count, trace pointers and the file strings. Most tests go through
 * read_whole, or through read_expecting_fatal where a format error may come back as a value. Two
 * call read_file_descriptor directly, to inspect the pointer array it fills. The cases separate
 * three outcomes: a file that is not SEG-2, a file whose counts contradict each other, and a file
 * that ends too soon.
 */
#include "seg2/file_descriptor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seg2/format_error.h"
#include "seg2/seg2_reading.h"
#include "seg2/string_list.h"

namespace trimbora::seg2 {
namespace {

using platform::byte_order;
using testing::build_seg2;
using testing::seg2_file;

const byte_order both_orders[] = {byte_order::little, byte_order::big};

// Trace t holds t and -t, so a trace read from the wrong pointer shows in its samples. Trace 3
// decodes to 3 and -3, the patterns 0x40400000 and 0xC0400000.
seg2_file three_traces(byte_order order) {
    seg2_file file;
    file.order = order;
    file.strings = {"CLIENT ACME", "UNITS METERS"};
    for (std::int16_t t = 1; t <= 3; ++t)
        file.traces.push_back(testing::int16_trace({t, static_cast<std::int16_t>(-t)}));
    return file;
}

TEST(FileDescriptor, TwinFilesInEitherByteOrderReadTheSame) {
    const auto little = build_seg2(three_traces(byte_order::little));
    const auto big = build_seg2(three_traces(byte_order::big));
    // The id is one 16-bit word written in the file's own byte order, so its two bytes alone tell
    // the orders apart. These checks make sure the twins really differ before their results are
    // compared.
    ASSERT_EQ((std::vector<unsigned char>(little.begin(), little.begin() + 2)),
              (std::vector<unsigned char>{0x55, 0x3A}));
    ASSERT_EQ((std::vector<unsigned char>(big.begin(), big.begin() + 2)),
              (std::vector<unsigned char>{0x3A, 0x55}));
    const read_file a = read_whole(little);
    const read_file b = read_whole(big);
    EXPECT_FALSE(a.file.byte_order_reversed);
    EXPECT_TRUE(b.file.byte_order_reversed);
    for (const read_file* r : {&a, &b}) {
        // Three pointers of 4 bytes each.
        EXPECT_EQ(r->file.pointer_block_size, 12);
        EXPECT_EQ(r->file.trace_count, 3);
        EXPECT_EQ(r->strings, (std::vector<std::string>{"CLIENT ACME", "UNITS METERS"}));
        ASSERT_EQ(r->traces.size(), 3u);
        EXPECT_EQ(r->traces[2].samples, (std::vector<std::uint32_t>{0x40400000, 0xC0400000}));
    }
    // Byte order does not move anything in the file, so the twins must have equal pointers. In the
    // sum below, 44 is the 32 bytes before the table plus 12 of pointers, each string takes 2
    // bytes of length, its text and a closing zero, and the final 2 bytes end the list.
    EXPECT_EQ(a.pointers, b.pointers);
    EXPECT_EQ(a.pointers[0], 76u);  // 44 + 14 + 15 + 2, rounded up to 4
    EXPECT_FALSE(a.unusable_data_format);
    EXPECT_FALSE(b.unusable_data_format);
}

TEST(FileDescriptor, AFileThatDoesNotBeginWithTheSeg2IdIsNotSeg2) {
    // An empty file or a lone byte counts as not SEG-2 and not as cut short, because the id cannot
    // be recognised. A single correct id byte is not enough either.
    const std::vector<std::vector<unsigned char>> starts = {
        {}, {0x55}, {0x3A}, {0x55, 0x55}, {0x22, 0x44}, {0x00, 0x00}, {0x3A, 0x56, 1, 0}};
    for (const auto& bytes : starts) {
        const std::optional<format_error> r = read_expecting_fatal(bytes);
        ASSERT_TRUE(r) << bytes.size();
        EXPECT_EQ(r->fault, format_fault::not_seg2) << bytes.size();
    }
}

// Once both id bytes are there, the file counts as SEG-2 and a missing remainder is reported as
// cut_short, in contrast to the test above.
TEST(FileDescriptor, AFileCutInsideTheDescriptorAfterItsIdIsCutShort) {
    for (byte_order order : both_orders) {
        auto bytes = build_seg2(three_traces(order));
        for (std::size_t size : {2u, 3u, 8u, 31u}) {
            bytes.resize(size);
            EXPECT_THROW(read_whole(bytes), cut_short) << size;
        }
    }
}

// A declared pointer sub-block size m and trace count n, with the outcome. m is unsigned so that a
// row can spell sizes above 32767, which the file's signed field turns negative. pointers_shown
// matters just for refused rows.
struct consistency_case {
    std::uint16_t m;
    std::int16_t n;
    bool accepted;
    int pointers_shown;
};

class PointerBlockTest : public ::testing::TestWithParam<consistency_case> {};

TEST_P(PointerBlockTest, MoreTracesThanPointersAreRefusedWithThePointersThereAre) {
    const consistency_case& c = GetParam();
    for (byte_order order : both_orders) {
        seg2_file file;
        file.order = order;
        file.pointer_block_size = static_cast<std::int16_t>(c.m);
        // The declared count is set apart from the traces actually added, so a header can claim
        // traces that the file does not hold.
        file.trace_count = c.n;
        for (int t = 0; t < c.n && t < 4; ++t)
            file.traces.push_back(testing::float32_trace({1.0f}));
        const std::optional<format_error> r = read_expecting_fatal(build_seg2(file));
        if (c.accepted) {
            EXPECT_FALSE(r);
        } else {
            // The pointer count the converter shows is the error's detail.
            ASSERT_TRUE(r);
            EXPECT_EQ(r->fault, format_fault::too_many_traces);
            EXPECT_EQ(r->detail, c.pointers_shown);
        }
    }
}

// The pointer count is the signed size divided by 4, rounded toward zero, and a file is refused
// when its trace count is greater. 11 / 4 gives 2 pointers for 3 traces. 65532 reads as -4 and
// gives -1, so even 0 traces are too many; 65535 reads as -1 and gives 0, so 0 traces pass and 1
// does not.
INSTANTIATE_TEST_SUITE_P(
    Table, PointerBlockTest,
    ::testing::Values(consistency_case{12, 3, true, 0},          // M = 4N
                      consistency_case{15, 3, true, 0},          // M = 4N + 3
                      consistency_case{11, 3, false, 2},         // M = 4N - 1 shows N - 1
                      consistency_case{0, 0, true, 0},           // no traces, no pointers
                      consistency_case{0, 1, false, 0},          // no room for one pointer
                      consistency_case{32768, 0, false, -8192},  // M negative as 16 bits
                      consistency_case{65532, 0, false, -1},
                      consistency_case{65533, 1, false, 0},  // M / 4 = 0
                      consistency_case{65535, 1, false, 0}, consistency_case{65535, 0, true, 0}));

TEST(FileDescriptor, ANegativeTraceCountIsRefusedWithItAndFillsNoPointer) {
    for (std::int16_t n : {std::int16_t{-1}, std::int16_t{-8192}, std::int16_t{-32768}}) {
        seg2_file file;
        // The largest multiple of 4 the signed field can hold, room for 8191 pointers. With a size
        // this generous, the refusal can come from nothing but the negative count.
        file.pointer_block_size = 32764;
        file.trace_count = n;
        const auto bytes = build_seg2(file);
        opened_fixture fixture(bytes);
        // The filler shows whether anything was written. A count of -1 mistaken for an unsigned
        // 65535 would start filling the array before the error is raised.
        std::vector<std::uint32_t> pointers(max_traces, 0xA5A5A5A5u);
        file_state state;
        try {
            read_file_descriptor(fixture.in, state, pointers.data());
            ADD_FAILURE() << "accepted " << n;
        } catch (const format_error& error) {
            EXPECT_EQ(error.fault, format_fault::negative_trace_count);
            EXPECT_EQ(error.detail, n);
        }
        EXPECT_EQ(pointers, std::vector<std::uint32_t>(max_traces, 0xA5A5A5A5u));
    }
}

TEST(FileDescriptor, PointerBytesAreTakenInTheFilesByteOrder) {
    // 00 00 01 00 is 65536 least significant byte first and 256 most significant byte first.
    const std::pair<byte_order, std::uint32_t> cases[] = {{byte_order::little, 65536},
                                                          {byte_order::big, 256}};
    for (const auto& [order, value] : cases) {
        seg2_file file;
        file.order = order;
        file.traces.push_back(testing::float32_trace({}));
        file.traces[0].pointer = value;
        const auto bytes = build_seg2(file);
        ASSERT_EQ((std::vector<unsigned char>(bytes.begin() + 32, bytes.begin() + 36)),
                  (std::vector<unsigned char>{0, 0, 1, 0}));
        // The descriptor is read on its own here because the pointer is invented and leads to no
        // trace block.
        opened_fixture fixture(bytes);
        std::vector<std::uint32_t> pointers(max_traces);
        file_state state;
        read_file_descriptor(fixture.in, state, pointers.data());
        EXPECT_EQ(pointers[0], value);
    }
}

TEST(FileDescriptor, TheFileStringsAreReadBehindTheDeclaredPointerSubBlock) {
    for (byte_order order : both_orders) {
        // One trace needs 4 bytes of pointers: 4 fits exactly, 7 leaves three stray bytes and 1024
        // leaves room for 255 unused pointers. The strings must be looked for at 32 + m, that is
        // at 36, 39 and 1056, and not right behind the last pointer used.
        for (std::int16_t m : {std::int16_t{4}, std::int16_t{7}, std::int16_t{1024}}) {
            seg2_file file;
            file.order = order;
            file.pointer_block_size = m;
            file.strings = {"ACQUISITION_DATE 07/JAN/2013", "NOTE late"};
            file.traces.push_back(testing::float32_trace({5.0f}));
            file.traces[0].strings = {"SAMPLE_INTERVAL 0.001"};
            const read_file r = read_whole(file);
            EXPECT_EQ(r.strings,
                      (std::vector<std::string>{"ACQUISITION_DATE 07/JAN/2013", "NOTE late"}))
                << m;
            ASSERT_EQ(r.traces.size(), 1u);
            EXPECT_EQ(r.traces[0].strings, (std::vector<std::string>{"SAMPLE_INTERVAL 0.001"}));
            EXPECT_EQ(r.traces[0].samples, (std::vector<std::uint32_t>{0x40A00000}));
        }
    }
}

TEST(FileDescriptor, ZerosBehindTheDeclaredSubBlockMakeAnEmptyFileStringList) {
    seg2_file file;
    file.pointer_block_size = 1024;
    file.traces.push_back(testing::float32_trace({1.0f}));
    const read_file r = read_whole(file);
    EXPECT_TRUE(r.strings.empty());
    // An empty list is nothing but its 2-byte end mark, so reading stops at 1058.
    EXPECT_EQ(r.file_strings_end, 32u + 1024 + 2);
}

TEST(FileDescriptor, WithoutTracesTheFileStringsStartAt32) {
    seg2_file file;
    file.strings = {"NOTE only"};
    const read_file r = read_whole(file);
    EXPECT_EQ(r.strings, (std::vector<std::string>{"NOTE only"}));
    // The string takes 2 bytes of length, 9 characters and a closing zero; with the 2-byte end
    // mark the list stops at 46.
    EXPECT_EQ(r.file_strings_end, 32u + 2 + 10 + 2);
    EXPECT_TRUE(r.traces.empty());
}

TEST(FileDescriptor, APointerTableOrSubBlockCutShortIsCutShort) {
    seg2_file file = three_traces(byte_order::little);
    // The three pointers occupy bytes 32 to 43, and the declared 64 bytes stretch the sub-block to
    // byte 95, so the file strings cannot start before 96.
    file.pointer_block_size = 64;
    auto bytes = build_seg2(file);
    for (std::size_t size : {32u, 40u, 43u, 60u, 96u}) {
        bytes.resize(size);
        EXPECT_THROW(read_whole(bytes), cut_short) << size;
    }
}

}  // namespace
}  // namespace trimbora::seg2
