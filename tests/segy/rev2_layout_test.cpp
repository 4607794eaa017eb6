// Revision 2 files of other programs: the first trace where 3521-3528 or the extended text headers
// of 3505-3506 put it, additional trace headers (3507-3510) passed over, not read as samples.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "segy/byte_numbers.h"
#include "segy/ebcdic.h"
#include "segy/segy_reader.h"
#include "support/segy_builder.h"
#include "support/test_files.h"

namespace trimbora::segy {
namespace {

using platform::byte_order;

// One file layout and where its traces begin. A `stated_first_trace` of 0 leaves the offset
// unstated, so the reader has to work it out from `text_headers`.
struct layout_case {
    const char* name;
    byte_order order;
    std::uint16_t text_headers;
    std::uint32_t extra_headers;
    std::uint64_t stated_first_trace;
    std::uint64_t first_trace;  // where the reader must find it
};

class Rev2LayoutTest : public ::testing::TestWithParam<layout_case> {};

// Builds a file of three traces in the given layout, then reads it from start to end twice,
// checking the first trace's position, each trace's field record and its samples.
TEST_P(Rev2LayoutTest, ReadsEveryTraceWithItsOwnSamples) {
    const layout_case& c = GetParam();
    auto file = testing::start_rev2_segy(c.order, ieee_format_code, 3, c.text_headers,
                                         c.extra_headers, c.stated_first_trace);
    // IEEE bit patterns, e.g. 0x3F800000 for 1.0. The traces hold 3, 1 and 3 samples, so a wrong
    // trace length or a missed additional header would misplace what follows.
    const std::vector<std::vector<std::uint32_t>> samples = {
        {0x3F800000, 0x40000000, 0x40400000}, {0xBF800000}, {0x41200000, 0, 0x3F000000}};
    // Field records run 101, 102, 103, which ties each trace read back to its own samples.
    for (std::size_t i = 0; i < samples.size(); ++i)
        testing::add_rev2_trace(file, c.extra_headers, samples[i],
                                {{byte::trace::field_record, static_cast<std::uint32_t>(101 + i)}});
    const testing::temp_dir dir;
    testing::write_file(dir / "rev2.sgy", file.bytes);

    // Declared after `dir`, so it is destroyed before the directory is.
    segy_reader reader;
    open_segy(reader, (dir / "rev2.sgy").string());
    EXPECT_EQ(reader.first_trace, c.first_trace);
    segy_trace trace;
    // The second pass shows that rewinding returns to the layout's first trace, not to a fixed
    // offset.
    for (int pass = 0; pass < 2; ++pass) {
        std::size_t n = 0;
        while (next_trace(reader, trace)) {
            // Stops the test before `samples[n]` could be read out of range, should the reader
            // return too many traces.
            ASSERT_LT(n, samples.size());
            EXPECT_EQ(trace_int32(trace, byte::trace::field_record), 101 + static_cast<int>(n));
            // The expected words are the same for big- and little-endian files, so the reader must
            // deliver values independent of the file's byte order.
            EXPECT_EQ(std::vector<std::uint32_t>(trace.samples, trace.samples + trace.count),
                      samples[n]);
            ++n;
        }
        // Without this, a reader that stopped early or found no trace at all would pass.
        EXPECT_EQ(n, samples.size()) << "pass " << pass;
        rewind_segy(reader);
    }
}

// With no stated offset, two text headers of 3200 bytes give 3600 + 2 x 3200 = 10000. A stated
// 8000 wins over the 6800 that one text header would give.
INSTANTIATE_TEST_SUITE_P(
    OtherWriters, Rev2LayoutTest,
    ::testing::Values(
        layout_case{"two_text_headers_and_an_extension", byte_order::big, 2, 1, 0, 3600 + 6400},
        layout_case{"stated_offset_past_a_gap", byte_order::big, 1, 0, 8000, 8000},
        layout_case{"stated_offset_over_the_count", byte_order::big, 1, 2, 3600 + 3200,
                    3600 + 3200},
        layout_case{"little_endian_with_extensions", byte_order::little, 0, 3, 3600, 3600},
        layout_case{"plain", byte_order::big, 0, 0, 3600, 3600}),
    [](const auto& info) { return std::string(info.param.name); });

// trimbora's own files leave 3297-3300, 3501-3510 and 3521-3528 to the dictionary: a
// little-endian file is laid out as rev 2 only with byte 3501 = 2 and the byte-order constant, so
// that a dictionary's words there are no layout, and the traces begin at 3600.
TEST(Rev2Layout, IgnoresTheLayoutFieldsOfALittleEndianFileThatIsNoRev2) {
    // Each case breaks at least one of the two conditions for a little-endian rev 2 file: major
    // revision 2, and the constant reading 0x01020304.
    struct own_file {
        const char* name;
        unsigned char major;
        std::uint32_t constant;
    };
    for (const own_file& c : {own_file{"no revision", 0, 0x01020304}, own_file{"rev 1", 1, 0},
                              own_file{"rev 2 without the constant", 2, 0},
                              own_file{"rev 2, the constant reversed", 2, 0x04030201}}) {
        auto file = testing::start_segy(byte_order::little, ibm_format_code, 1);
        // Field positions are byte numbers counted from 1, hence the - 1 for the vector's index.
        file.bytes[byte::reel::revision - 1] = c.major;
        testing::put32(file, 0, byte::reel::byte_order_constant, c.constant);
        // Values that would do visible harm if obeyed: three text headers would move the first
        // trace to 3600 + 9600 = 13200, and an offset of 240 would put it inside the reel header.
        testing::put16(file, 0, byte::reel::extended_text_headers, 3);
        testing::put32(file, 0, byte::reel::additional_trace_headers, 2);
        testing::put32(file, 0, byte::reel::first_trace_offset, 240);
        testing::add_trace(file, {0x41100000});
        const testing::temp_dir dir;
        testing::write_file(dir / "own.sgy", file.bytes);
        segy_reader reader;
        open_segy(reader, (dir / "own.sgy").string());
        // Reported as 0 even where the byte holds 1 or 2.
        EXPECT_EQ(reader.major_revision, 0) << c.name;
        segy_trace trace;
        ASSERT_TRUE(next_trace(reader, trace)) << c.name;
        EXPECT_EQ(trace.offset, 3600u) << c.name;
        EXPECT_EQ(trace.samples[0], 0x41100000u) << c.name;
        EXPECT_FALSE(next_trace(reader, trace)) << c.name;
    }
}

// A count of -1 with no offset stated: the extended text headers end with an EndText stanza, in
// EBCDIC or ASCII.
TEST(Rev2Layout, FindsTheTracesAfterTheEndTextStanzaOfAVariableCount) {
    for (const bool ebcdic : {true, false}) {
        auto file = testing::start_rev2_segy(byte_order::big, ieee_format_code, 1, 2, 0, 0);
        // 0xFFFF is -1 as a signed 16-bit count. It replaces the 2 the file was built with, while
        // the space of both text headers stays.
        testing::put16(file, 0, byte::reel::extended_text_headers, 0xFFFF);
        const std::string end_text = "((SEG: EndText))";
        for (std::size_t i = 0; i < end_text.size(); ++i) {
            const auto c = static_cast<unsigned char>(end_text[i]);
            // The stanza opens the second text header, at 6800, so the reader must go past the
            // first one and then resume at the end of the second, at 3600 + 6400 = 10000.
            file.bytes[3600 + 3200 + i] = ebcdic ? ascii_to_ebcdic(c) : c;
        }
        testing::add_trace(file, {0x3F800000});
        const testing::temp_dir dir;
        testing::write_file(dir / "variable.sgy", file.bytes);
        segy_reader reader;
        open_segy(reader, (dir / "variable.sgy").string());
        EXPECT_EQ(reader.first_trace, 3600u + 6400u) << (ebcdic ? "EBCDIC" : "ASCII");
        segy_trace trace;
        ASSERT_TRUE(next_trace(reader, trace));
        EXPECT_EQ(trace.samples[0], 0x3F800000u);
        EXPECT_FALSE(next_trace(reader, trace));
    }
}

// A rev 1 file counts extended text headers too.
TEST(Rev2Layout, PassesOverTheExtendedTextHeadersOfARev1File) {
    auto file = testing::start_segy(byte_order::big, ibm_format_code, 1);
    // Written big-endian, 0x0100 puts major revision 1 in byte 3501 and 0 in byte 3502.
    testing::put16(file, 0, byte::reel::revision, 0x0100);
    testing::put16(file, 0, byte::reel::extended_text_headers, 1);
    // Appends one text header of EBCDIC spaces (0x40). This has to come before the trace is added,
    // so that the trace lands at 3600 + 3200 = 6800.
    file.bytes.resize(file.bytes.size() + 3200, 0x40);
    testing::add_trace(file, {0x41100000});
    const testing::temp_dir dir;
    testing::write_file(dir / "rev1.sgy", file.bytes);
    segy_reader reader;
    open_segy(reader, (dir / "rev1.sgy").string());
    segy_trace trace;
    ASSERT_TRUE(next_trace(reader, trace));
    EXPECT_EQ(trace.offset, 6800u);
    EXPECT_EQ(trace.samples[0], 0x41100000u);
    EXPECT_FALSE(next_trace(reader, trace));
}

}  // namespace
}  // namespace trimbora::segy
