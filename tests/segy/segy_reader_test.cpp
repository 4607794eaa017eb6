/*
 * Builds SEG-Y files in memory, writes them to a temporary directory and checks what the reader
 * gives back. The parameterized tests take a file in either byte order and read it in sequence,
 * again by offset, by headers alone, and after it has been cut under an open reader. The later
 * tests feed in damaged files and match the kind, place and value carried by the thrown
 * read_error, then the text made from such errors. add_trace returns the offset at which it put a
 * trace, and those offsets are what the reader's own are held against.
 */
#include "segy/segy_reader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "segy/byte_numbers.h"
#include "support/segy_builder.h"
#include "support/test_files.h"

namespace trimbora::segy {
namespace {

using platform::byte_order;
using testing::add_trace;
using testing::put16;
using testing::put32;
using testing::start_segy;
using testing::temp_dir;
using testing::write_file;

// The parameter is the order the file is written in. One of the two is the host's own, so the
// expected values, written as plain host numbers, must hold both with and without a swap.
class ByteOrderTest : public ::testing::TestWithParam<byte_order> {};

TEST_P(ByteOrderTest, ReadsMixedTraceLengthsWithTheirFields) {
    // With a 240-byte header and 4 bytes a sample, the traces start at 3600, 3600 + 240 + 12 =
    // 3852 and 3852 + 240 = 4092: the empty one still takes up a header.
    const std::vector<std::vector<std::uint32_t>> traces = {
        {0x41100000, 0xC276A000, 0x00000001}, {}, {1, 2, 3, 4, 0x80000000}};
    auto file = start_segy(GetParam(), ibm_format_code, 3);
    // Tells the signed read from the unsigned one: the same two bytes must come out as -2 and as
    // 65534.
    put16(file, 0, byte::reel::traces_per_record, 0xFFFE);
    // A field given by its bare byte number, counted from 1. Its four bytes all differ, so a wrong
    // order or a shifted position would show.
    put32(file, 0, 3205, 0x01020304);
    file.bytes[0] = 'C';
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < traces.size(); ++i)
        offsets.push_back(add_trace(
            file, traces[i],
            {{byte::trace::field_record, 1000 + i}, {byte::trace::source_x, 0xFFFFFF00u}}));
    temp_dir dir;
    write_file(dir / "a.sgy", file.bytes);

    segy_reader reader;
    open_segy(reader, (dir / "a.sgy").string());
    EXPECT_EQ(reader.order, GetParam());
    EXPECT_EQ(reader.format_code, ibm_format_code);
    EXPECT_EQ(reader.size, file.bytes.size());
    EXPECT_EQ(reader.reel[0], 'C');
    EXPECT_EQ(reel_int16(reader, byte::reel::traces_per_record), -2);
    EXPECT_EQ(reel_uint16(reader, byte::reel::traces_per_record), 0xFFFE);
    EXPECT_EQ(reel_int32(reader, 3205), 0x01020304);
    // The reel header says 3 samples, yet the traces hold 3, 0 and 5, so the count of a trace has
    // to come from its own header.
    EXPECT_EQ(reel_uint16(reader, byte::reel::samples_per_trace), 3);

    segy_trace trace;
    for (std::size_t i = 0; i < traces.size(); ++i) {
        ASSERT_TRUE(next_trace(reader, trace)) << i;
        EXPECT_EQ(trace.number, i + 1);
        EXPECT_EQ(trace.offset, offsets[i]);
        EXPECT_EQ(trace.count, traces[i].size());
        EXPECT_EQ(trace_int32(trace, byte::trace::field_record),
                  static_cast<std::int32_t>(1000 + i));
        EXPECT_EQ(trace_int32(trace, byte::trace::source_x), -256);
        EXPECT_EQ(trace_uint32(trace, byte::trace::source_x), 0xFFFFFF00u);
        EXPECT_EQ(trace_uint16(trace, byte::trace::sample_count), traces[i].size());
        EXPECT_EQ(std::vector<std::uint32_t>(trace.samples, trace.samples + trace.count),
                  traces[i]);
        // The header stays in file order.
        EXPECT_EQ(trace.header[114], GetParam() == byte_order::little ? traces[i].size() : 0);
    }
    // The end of the file is not an error, and asking again there must still give false rather
    // than throw or start over.
    EXPECT_FALSE(next_trace(reader, trace));
    EXPECT_FALSE(next_trace(reader, trace));
}

TEST_P(ByteOrderTest, FindsIeeeSamplesByTheirFormatCode) {
    auto file = start_segy(GetParam(), ieee_format_code, 1);
    add_trace(file, {0x3F800000});
    temp_dir dir;
    write_file(dir / "a.sgy", file.bytes);
    segy_reader reader;
    open_segy(reader, (dir / "a.sgy").string());
    EXPECT_EQ(reader.order, GetParam());
    EXPECT_EQ(reader.format_code, ieee_format_code);
    segy_trace trace;
    ASSERT_TRUE(next_trace(reader, trace));
    // Read as IBM, the same word would be 1/16 * 1/2 = 0.03125, so a mistaken format code would
    // not pass here.
    EXPECT_EQ(sample_value(trace.samples[0], reader.format_code), 1.0);
}

// Traces of up to the largest sample count, through many windows over the file, the
// samples numbering their own position in the file.
TEST_P(ByteOrderTest, ReadsAcrossBufferRefills) {
    auto file = start_segy(GetParam(), ibm_format_code, 0);
    // Mostly long traces, with short and empty ones between, so refills fall at every kind of
    // place within a trace.
    std::vector<std::size_t> lengths;
    // Every fifth trace has 0, 1 or 2 samples (i = 0, 5, 10 give 0, 2, 1). The others lose 13
    // samples per index, so the record ends do not fall at a regular spacing.
    for (std::size_t i = 0; i < 90; ++i)
        lengths.push_back(i % 5 == 0 ? i % 3 : 65535 - 13 * i);
    // Runs on across the traces and is not reset. The multiplier is odd, so modulo 2^32 different
    // positions give different words, and a sample taken from the wrong place cannot match.
    std::uint32_t next = 0;
    for (std::size_t n : lengths) {
        std::vector<std::uint32_t> samples(n);
        for (auto& s : samples)
            s = next++ * 2654435761u;
        add_trace(file, samples);
    }
    temp_dir dir;
    write_file(dir / "a.sgy", file.bytes);
    // The smallest window (one trace record and a page) and the default one.
    for (std::size_t window : {std::size_t{0}, segy_reader{}.buffer_bytes}) {
        // The file must outgrow the window by more than a page, or one read could hold all of it
        // and no refill would be tested.
        ASSERT_GT(file.bytes.size(), std::max(window, largest_trace_record) + 4096);
        segy_reader reader;
        reader.buffer_bytes = window;
        open_segy(reader, (dir / "a.sgy").string());
        segy_trace trace;
        std::uint32_t expected = 0;
        for (std::size_t n : lengths) {
            ASSERT_TRUE(next_trace(reader, trace));
            ASSERT_EQ(trace.count, n);
            for (std::size_t k = 0; k < n; ++k, ++expected)
                ASSERT_EQ(trace.samples[k], expected * 2654435761u) << "trace " << trace.number;
        }
        EXPECT_FALSE(next_trace(reader, trace));
    }
}

// Another process cutting the file between two reads: the reader reports it, naming the trace
// it could not read, and never reads past what the file holds.
TEST_P(ByteOrderTest, ReportsAFileThatShrinksBetweenTwoReads) {
    auto file = start_segy(GetParam(), ibm_format_code, 0);
    std::vector<std::size_t> offsets;
    // Every sample of trace i holds i, so a single sample tells which trace it came from. Each
    // record is 240 + 4 * 65535 = 262380 bytes.
    for (std::uint32_t i = 0; i < 6; ++i)
        offsets.push_back(add_trace(file, std::vector<std::uint32_t>(65535, i)));
    temp_dir dir;
    const std::string path = (dir / "a.sgy").string();
    write_file(dir / "a.sgy", file.bytes);
    segy_reader reader;
    reader.buffer_bytes = 0;  // one trace record per read
    open_segy(reader, path);
    segy_trace trace;
    ASSERT_TRUE(next_trace(reader, trace));
    ASSERT_TRUE(next_trace(reader, trace));
    // Cut inside the fourth trace: the third is still whole, the fourth is not.
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(offsets[3] + 1000)), 0);
    ASSERT_TRUE(next_trace(reader, trace));
    EXPECT_EQ(trace.samples[65534], 2u);
    try {
        // The cut left the fourth trace its 240-byte header and 760 bytes, or 190 samples. The
        // whole record did fit the size seen on opening, so the kind is file_shrank and not
        // samples_cut_short.
        next_trace(reader, trace);
        ADD_FAILURE() << "read past the end of the cut file";
    } catch (const read_error& e) {
        EXPECT_EQ(e.kind, read_error_kind::file_shrank);
        EXPECT_EQ(e.trace, 4u);
        EXPECT_EQ(e.offset, offsets[3]);
        // This is the size on opening, not the size after the cut; the message needs it to say
        // what the file once held.
        EXPECT_EQ(e.file_size, file.bytes.size());
        EXPECT_EQ(read_error_text(e, "a.sgy"),
                  "a.sgy: the file shrank while being read: it held " +
                      std::to_string(file.bytes.size()) +
                      " bytes when opened and now ends before byte offset " +
                      std::to_string(offsets[3]) + " (trace 4)");
    }
}

// Going back to a trace already read gives its samples as the first read did, whatever the
// byte order (the buffer's words may have been swapped in place).
TEST_P(ByteOrderTest, ReadsATraceAgainByItsOffset) {
    auto file = start_segy(GetParam(), ibm_format_code, 0);
    std::vector<std::size_t> offsets;
    // The four bytes of each word differ, so a word swapped twice or not at all shows up. The file
    // is 3600 + 4 * 248 = 4592 bytes, small enough for one window to hold, so going back may meet
    // words already put in the host's order.
    for (std::uint32_t i = 0; i < 4; ++i)
        offsets.push_back(add_trace(file, {0x01020304u + i, 0xA0B0C0D0u}));
    temp_dir dir;
    write_file(dir / "a.sgy", file.bytes);
    segy_reader reader;
    open_segy(reader, (dir / "a.sgy").string());
    segy_trace trace;
    while (next_trace(reader, trace)) {
    }
    // Jumps both back and forward. The number is passed along with the offset because, with traces
    // of varying length, an offset alone does not say how many traces lie before it.
    for (std::uint64_t k : {2u, 0u, 3u, 1u}) {
        trace_at(reader, offsets[k], k + 1, trace);
        EXPECT_EQ(trace.number, k + 1);
        EXPECT_EQ(trace.samples[0], 0x01020304u + k);
        EXPECT_EQ(trace.samples[1], 0xA0B0C0D0u);
    }
}

// Stepping by headers over short and long records (long ones read header by header, short ones a
// buffer at a time) sees every trace where next_trace does; a trace picked alone on the way,
// going back or at the step's own place, has its samples in the host's order, and the steps go
// on after it.
TEST_P(ByteOrderTest, StepsByHeadersAndPicksTracesAlone) {
    auto file = start_segy(GetParam(), ibm_format_code, 0);
    std::vector<std::size_t> lengths, offsets;
    // Three long records, then four of 33, 44, 55 and 66 samples, over and over, so the steps keep
    // crossing from one kind to the other.
    for (std::size_t i = 0; i < 40; ++i)
        lengths.push_back(i % 7 < 3 ? 65535 - i : (i % 7) * 11);
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        std::vector<std::uint32_t> samples(lengths[i]);
        // The stride of 100003 is larger than the longest trace, so the ranges i * 100003 + k do
        // not overlap and each sample in the file has its own word.
        for (std::size_t k = 0; k < samples.size(); ++k)
            samples[k] = static_cast<std::uint32_t>(i * 100003 + k) * 2654435761u;
        offsets.push_back(add_trace(file, samples));
    }
    temp_dir dir;
    write_file(dir / "a.sgy", file.bytes);
    segy_reader reader;
    open_segy(reader, (dir / "a.sgy").string());
    segy_trace trace, picked;
    // Loads into picked and leaves trace to the header steps. A failed ASSERT in here returns from
    // the lambda alone, so the loop around it goes on.
    auto check_picked = [&](std::size_t i) {
        trace_alone_at(reader, offsets[i], i + 1, picked);
        ASSERT_EQ(picked.number, i + 1);
        ASSERT_EQ(picked.count, lengths[i]);
        for (std::size_t k = 0; k < lengths[i]; ++k)
            ASSERT_EQ(picked.samples[k], static_cast<std::uint32_t>(i * 100003 + k) * 2654435761u)
                << "trace " << i + 1 << " sample " << k;
    };
    // At i = 0 the i - 1 in the inner list wraps round to a huge index, which is harmless because
    // picks happen just when i % 5 is 4: the first are 3, 4, 3, 4.
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        ASSERT_TRUE(next_trace_header(reader, trace));
        EXPECT_EQ(trace.number, i + 1);
        EXPECT_EQ(trace.offset, offsets[i]);
        EXPECT_EQ(trace.count, lengths[i]);
        EXPECT_EQ(trace.samples, nullptr);
        // Back, the step's own trace, and both again: the steps go on after the last one.
        for (std::size_t k : {i - 1, i, i - 1, i})
            if (i % 5 == 4) check_picked(k);
    }
    // The last index, 39, picks traces too, so the end must still be found after a step back and a
    // return.
    EXPECT_FALSE(next_trace_header(reader, trace));
    // The header steps left the reader at the end, where next_trace would give false. The second
    // pass then shows that full reads work after headers and single picks.
    rewind_segy(reader);
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        ASSERT_TRUE(next_trace(reader, trace));
        EXPECT_EQ(trace.samples[0], static_cast<std::uint32_t>(i * 100003) * 2654435761u);
    }
}

// A TEST_P body runs through an instantiation, so this is what runs each test above once per byte
// order.
INSTANTIATE_TEST_SUITE_P(BothOrders, ByteOrderTest,
                         ::testing::Values(byte_order::little, byte_order::big));

// One damaged file and the error expected from it. The trace and offset are 0 when the fault lies
// before the first trace, and the length of bytes serves as the expected file size.
struct refusal_case {
    const char* name;
    std::vector<unsigned char> bytes;
    read_error_kind kind;
    std::uint64_t trace;
    std::uint64_t offset;
    // The two format bytes, first one high, for an unknown format (02 00 gives 0x0200); the sample
    // count the trace claims when its samples are cut short; otherwise 0.
    std::uint32_t value;
};

// Sets the two format bytes raw, in file order, in a reel header of zeros. Byte numbers 3225 and
// 3226 count from 1, hence the indices 3224 and 3225.
std::vector<unsigned char> with_format(unsigned char first, unsigned char second) {
    std::vector<unsigned char> bytes(reel_header_bytes, 0);
    bytes[3224] = first;
    bytes[3225] = second;
    return bytes;
}

std::vector<refusal_case> refusal_cases() {
    std::vector<refusal_case> cases;
    cases.push_back({"empty", {}, read_error_kind::too_short, 0, 0, 0});
    cases.push_back({"reel cut short", std::vector<unsigned char>(3599, 0),
                     read_error_kind::too_short, 0, 0, 0});
    cases.push_back({"format zero", with_format(0, 0), read_error_kind::unknown_format, 0, 0, 0});
    // 02 00 is 2 read little-endian and 512 read big-endian, and neither is a known code.
    cases.push_back({"format 2", with_format(2, 0), read_error_kind::unknown_format, 0, 0, 0x0200});
    // 01 01 is 257 in either order, so a check that looked at one byte for the value 1 would
    // wrongly accept it.
    cases.push_back(
        {"format 0x0101", with_format(1, 1), read_error_kind::unknown_format, 0, 0, 0x0101});
    for (auto order : {byte_order::little, byte_order::big}) {
        auto file = start_segy(order, ibm_format_code, 2);
        // A whole first trace of 240 + 8 bytes puts the second at 3600 + 248 = 3848, the offset
        // both cases below expect.
        add_trace(file, {1, 2});
        auto header_cut = file;
        // One byte short of a trace header. The added zeros claim no samples, so the missing byte
        // is the sole fault.
        header_cut.bytes.resize(header_cut.bytes.size() + 239);
        cases.push_back(
            {"header cut short", header_cut.bytes, read_error_kind::header_cut_short, 2, 3848, 0});
        auto samples_cut = file;
        add_trace(samples_cut, {1, 2, 3});
        // The full file would be 3848 + 240 + 12 = 4100 bytes; at 4099 the third sample has three
        // of its four bytes.
        samples_cut.bytes.pop_back();
        cases.push_back({"samples cut short", samples_cut.bytes, read_error_kind::samples_cut_short,
                         2, 3848, 3});
    }
    return cases;
}

TEST(SegyReaderRefusals, ReportTheirKindAndWhere) {
    for (const refusal_case& c : refusal_cases()) {
        temp_dir dir;
        write_file(dir / "a.sgy", c.bytes);
        segy_reader reader;
        segy_trace trace;
        // A fault may surface on opening or on a later read, so both calls stand in one try. The
        // trace cases first have to get past a whole trace.
        try {
            open_segy(reader, (dir / "a.sgy").string());
            while (next_trace(reader, trace)) {
            }
            ADD_FAILURE() << c.name << ": read without an error";
        } catch (const read_error& e) {
            EXPECT_EQ(e.kind, c.kind) << c.name;
            EXPECT_EQ(e.trace, c.trace) << c.name;
            EXPECT_EQ(e.offset, c.offset) << c.name;
            EXPECT_EQ(e.file_size, c.bytes.size()) << c.name;
            EXPECT_EQ(e.value, c.value) << c.name;
        }
    }
}

TEST(SegyReaderRefusals, ReportsAFileThatCannotBeOpened) {
    temp_dir dir;
    segy_reader reader;
    try {
        open_segy(reader, (dir / "none.sgy").string());
        ADD_FAILURE() << "opened a missing file";
    } catch (const read_error& e) {
        EXPECT_EQ(e.kind, read_error_kind::cannot_open);
    }
}

// Every kind of read error, as every program that reads SEG-Y words it after its own name.
TEST(ReadErrorText, WordsEveryKind) {
    // The members run kind, trace, offset, file size, value, system error number. With error
    // number 0, cannot_open is worded as not a regular file; trace 0 places a shrunken file's
    // fault in the reel header; and 3900 - 3848 gives the 52 bytes left.
    const struct {
        read_error e;
        const char* text;
    } cases[] = {
        {{read_error_kind::cannot_open, 0, 0, 0, 0, ENOENT},
         "cannot open f.sgy: No such file or directory"},
        {{read_error_kind::cannot_open, 0, 0, 0, 0, 0}, "cannot open f.sgy: not a regular file"},
        {{read_error_kind::read_failed, 3, 9000, 20000, 0, EIO},
         "f.sgy: read error near byte offset 9000: Input/output error"},
        {{read_error_kind::file_shrank, 0, 0, 5000, 0, 0},
         "f.sgy: the file shrank while being read: it held 5000 bytes when opened and now ends "
         "before byte offset 0 (in the reel header)"},
        {{read_error_kind::too_short, 0, 0, 3000, 0, 0},
         "f.sgy: 3000 bytes, too short for a SEG-Y reel header (3600 bytes)"},
        {{read_error_kind::unknown_format, 0, 0, 4000, 0x0800, 0},
         "f.sgy: sample format code (bytes 3225-3226: 08 00) is neither 1 (IBM) nor 5 (IEEE) in "
         "either byte order: not SEG-Y"},
        {{read_error_kind::header_cut_short, 2, 3848, 3900, 0, 0},
         "f.sgy: trace 2 at byte offset 3848: the file ends inside its 240-byte header (52 bytes "
         "left)"},
        {{read_error_kind::samples_cut_short, 2, 3848, 90000, 65535, 0},
         "f.sgy: trace 2 at byte offset 3848: its 65535 samples run past the end of the file "
         "(90000 bytes)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_error_text(c.e, "f.sgy"), c.text);
}

// An IBM word is a 24-bit fraction times 16^(E - 64). So 0x41100000 is 16 * 1/16 = 1, 0xC276A000
// is -(256 * 0x76A000 / 2^24) = -118.625, and 0x42010000 is 256 * 1/256 = 1 with a leading zero
// digit.
TEST(SampleValue, DecodesIbmAndIeeeWords) {
    EXPECT_EQ(sample_value(0x41100000, ibm_format_code), 1.0);
    EXPECT_EQ(sample_value(0xC276A000, ibm_format_code), -118.625);
    EXPECT_EQ(sample_value(0x42010000, ibm_format_code), 1.0);  // not normalized
    EXPECT_EQ(sample_value(0x3F800000, ieee_format_code), 1.0);
    EXPECT_EQ(sample_value(0xC2ED4000, ieee_format_code), -118.625);
}

}  // namespace
}  // namespace trimbora::segy
