/*
 * Builds SEG-2 files in memory from known samples, reads them back and compares the resulting
 * singles as 32-bit patterns. A table of short traces fixes the rounding, shift and special-value
 * rules, and generated long traces repeat the comparison against values worked out one sample at a
 * time. Other tests call convert_samples or decode_samples directly, to see that a block is not
 * read past its end and that an empty trace touches neither input nor buffers. The rest pin block
 * sizes, byte order and the report of a block that ends too soon.
 */
#include "seg2/decode_samples.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "seg2/seg2_reading.h"

namespace trimbora::seg2 {
namespace {

using platform::byte_order;
using testing::packed_group;
using testing::seg2_file;
using testing::seg2_trace;

// Samples are compared as bit patterns because float comparison would hide differences: a NaN is
// unequal even to itself, and 0.0 equals -0.0.
std::uint32_t bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

std::vector<std::uint32_t> bits(const std::vector<float>& values) {
    std::vector<std::uint32_t> result;
    for (float v : values)
        result.push_back(bits(v));
    return result;
}

// One trace with the bit patterns it must decode to. block_bytes is checked twice: as the size
// data_block_bytes computes from format and sample count, and as the distance the input moves
// while the samples are read.
struct decode_case {
    const char* name;
    seg2_trace trace;
    std::vector<std::uint32_t> expected;
    std::size_t block_bytes;
};

class DecodeTest : public ::testing::TestWithParam<decode_case> {};

// Each trace is written twice, least and most significant byte first, by the same recipe.
TEST_P(DecodeTest, BothByteOrderTwinsDecodeToTheSameSamples) {
    const decode_case& c = GetParam();
    EXPECT_EQ(data_block_bytes(c.trace.format, c.trace.sample_count), c.block_bytes);
    for (byte_order order : {byte_order::little, byte_order::big}) {
        seg2_file file;
        file.order = order;
        file.traces = {c.trace, c.trace};  // the second decodes over what the first left
        testing::seg2_layout layout;
        // build_seg2 fills layout with the offsets it chose, which the position check below needs,
        // so the build has to come first.
        const read_file r = read_whole(testing::build_seg2(file, layout));
        ASSERT_EQ(r.traces.size(), 2u);
        for (std::size_t t = 0; t < 2; ++t) {
            EXPECT_EQ(r.traces[t].samples, c.expected) << (order == byte_order::big ? "big" : "");
            // The input must stand exactly behind the data block. A decoder that consumed too
            // little or too much could still deliver the right samples.
            EXPECT_EQ(r.traces[t].position_after_samples, layout.traces[t].data + c.block_bytes);
        }
        EXPECT_FALSE(r.unusable_data_format);
    }
}

// Positive infinity as a single: exponent bits all set, fraction zero. It also stands for doubles
// too large for a single, such as 1e300.
constexpr std::uint32_t f32_inf = 0x7F800000;

// In Int32, 16777217 lies midway between 16777216 and 16777218 and goes to the first, whose last
// fraction bit is even, while 16777219 goes up to 16777220. Float64 follows the same rule: 1 +
// 2^-24 falls back to 1, 1 + 3 * 2^-24 rises to 0x3F800002, and 3.4028235677973366e38, midway
// between the largest single and 2^128, becomes infinity. In the packed rows with shift word 4321
// the first sample takes the lowest nibble: 1 shifted by 1 is 2, 32767 shifted by 3 is 262136, and
// -32767 shifted by 4 is -524272.
INSTANTIATE_TEST_SUITE_P(
    Formats, DecodeTest,
    ::testing::Values(
        decode_case{"Int16", testing::int16_trace({0, 1, -1, 32767, -32768, 1234}),
                    bits({0.0f, 1.0f, -1.0f, 32767.0f, -32768.0f, 1234.0f}), 12},
        // Rounded to the nearest single, ties to even.
        decode_case{"Int32",
                    testing::int32_trace({16777217, 2147483647, -1, 16777219, -2147483647 - 1,
                                          16777221, 0}),
                    bits({16777216.0f, 2147483648.0f, -1.0f, 16777220.0f, -2147483648.0f,
                          16777220.0f, 0.0f}),
                    28},
        // One's complement mantissas: FFFF is 0, 8000 is -32767, each shifted by its nibble.
        decode_case{"Packed20ShiftWord4321",
                    testing::packed20_trace({{0x4321, {1, 0xFFFF, 32767, 0x8000}}}),
                    bits({2.0f, 0.0f, 262136.0f, -524272.0f}), 10},
        decode_case{"Packed20ShiftWordF0F0",
                    testing::packed20_trace({{0xF0F0, {1, 0xFFFF, 32767, 0x8000}}}),
                    bits({1.0f, 0.0f, 32767.0f, -1073709056.0f}), 10},
        decode_case{"Packed20TwoGroups",
                    testing::packed20_trace({{0x0000, {5, 0xFFFE, 0, 0xFFFF}},
                                             {0x1234, {1, 2, 0xFFFD, 3}}}),
                    bits({5.0f, -1.0f, 0.0f, 0.0f, 16.0f, 16.0f, -8.0f, 6.0f}), 20},
        // A partial last group: its shift word and one mantissa per remaining sample.
        decode_case{"Packed20PartialOf1",
                    testing::packed20_trace({{0x4321, {1, 0xFFFF, 32767, 0x8000}}, {0x0003, {3}}}),
                    bits({2.0f, 0.0f, 262136.0f, -524272.0f, 24.0f}), 14},
        decode_case{"Packed20PartialOf2",
                    testing::packed20_trace({{0x4321, {1, 0xFFFF, 32767, 0x8000}},
                                             {0x00F1, {0xFFFE, 0x8000}}}),
                    bits({2.0f, 0.0f, 262136.0f, -524272.0f, -2.0f, -1073709056.0f}), 16},
        decode_case{"Packed20PartialOf3",
                    testing::packed20_trace({{0x4321, {1, 0xFFFF, 32767, 0x8000}},
                                             {0x0210, {7, 7, 0xFFF8}}}),
                    bits({2.0f, 0.0f, 262136.0f, -524272.0f, 7.0f, 14.0f, -28.0f}), 18},
        decode_case{"Packed20OnlyAPartialGroup",
                    testing::packed20_trace({{0x0F00, {9, 9, 0x7FFF}}}),
                    bits({9.0f, 9.0f, 1073709056.0f}), 8},
        // Every pattern arrives as it is stored, NaNs and infinities included.
        decode_case{
            "Float32",
            testing::float32_bits_trace({0x3F800000, f32_inf, 0xFF800000, 0x7FC00000, 0x7F800001,
                                         0xFFFFFFFF, 0x80000000, 0x00000001, 0x12345678}),
            {0x3F800000, f32_inf, 0xFF800000, 0x7FC00000, 0x7F800001, 0xFFFFFFFF, 0x80000000,
             0x00000001, 0x12345678},
            36},
        decode_case{"Float64",
                    testing::float64_trace({0.1, 1e300, -1e300, 1.0 + 0x1p-24, 1.0 + 3 * 0x1p-24,
                                            -2.5, 3.4028235677973366e38, 1e-50}),
                    {0x3DCCCCCD, f32_inf, 0xFF800000, 0x3F800000, 0x3F800002, 0xC0200000, f32_inf,
                     0x00000000},
                    64}),
    [](const auto& info) { return info.param.name; });

// Long traces, whose samples pass through the wide loops and their ends (the packed format's last
// whole groups, read one at a time, and a partial group), and a block longer than the input's
// buffer, read whole first: each sample against its value worked out one at a time.
struct long_trace {
    // A trace paired with patterns computed in this file by plain scalar code, independent of the
    // decoder under test.
    seg2_trace trace;
    std::vector<std::uint32_t> expected;
};

// Varied values with both signs, a different one at each position.
std::int32_t varied(std::uint32_t i, std::int32_t span) {
    // The product wraps modulo 2^32 and the remainder keeps x below span. Positions divisible by 3
    // are negated, then 0 to 6 is added, so a result can pass span slightly. With span 32768, i =
    // 1 gives 31153 + 1 = 31154 and i = 3 gives -27923 + 3 = -27920.
    const auto x = static_cast<std::int32_t>((i * 2654435761u) % static_cast<std::uint32_t>(span));
    return (i % 3 == 0 ? -x : x) + static_cast<std::int32_t>(i % 7);
}

std::vector<long_trace> long_traces(std::uint32_t n) {
    std::vector<long_trace> traces;
    std::vector<std::int16_t> i16;
    std::vector<std::int32_t> i32;
    std::vector<float> f32;
    std::vector<double> f64;
    for (std::uint32_t i = 0; i < n; ++i) {
        // varied can return a little more than 32767 here; the cast wraps it into 16 bits. The
        // expected value is later taken from the stored element, so the two still agree.
        i16.push_back(static_cast<std::int16_t>(varied(i, 32768)));
        i32.push_back(static_cast<std::int32_t>(i * 2654435761u));  // the whole range
        f32.push_back(static_cast<float>(varied(i, 1000000)) / 7.0f);
        f64.push_back(static_cast<double>(varied(i, 1000000)) / 7.0);
    }
    std::vector<packed_group> groups;
    std::vector<float> packed;
    // Samples are packed in fours, and the last group holds what remains: 13 samples make three
    // whole groups and one with a single mantissa.
    for (std::uint32_t first = 0; first < n; first += 4) {
        // The shift word differs from group to group. The first one is 0x4C1D, which shifts its
        // four samples by 13, 1, 12 and 4.
        packed_group group{static_cast<std::uint16_t>(first * 0x9E37u + 0x4C1Du), {}};
        for (std::uint32_t k = 0; k < 4 && first + k < n; ++k) {
            const auto word = static_cast<std::uint16_t>(varied(first + k, 65536));
            group.mantissas.push_back(word);
            // A one's complement negative is the word less 0xFFFF, not less 0x10000 as in two's
            // complement: 0xFFFE gives -1.
            const std::int32_t one_complement = word >= 0x8000 ? word - 0xFFFF : word;
            // Sample k of the group owns nibble k, counted from the least significant. For 0x4C1D
            // and k = 2, the shift right by 8 leaves 0x4C, and the mask leaves 12.
            const int shift = group.shifts >> (4 * k) & 0xF;
            // No rounding happens here: a mantissa has at most 15 significant bits, a single holds
            // 24, and the shift changes just the exponent.
            packed.push_back(static_cast<float>(std::ldexp(one_complement, shift)));
        }
        groups.push_back(group);
    }
    std::vector<std::uint32_t> from_i16, from_i32, from_f64;
    for (std::uint32_t i = 0; i < n; ++i) {
        // The language's own conversion of one value at a time is the yardstick for the decoder's
        // loops, rounding included.
        from_i16.push_back(bits(static_cast<float>(i16[i])));
        from_i32.push_back(bits(static_cast<float>(i32[i])));
        from_f64.push_back(bits(static_cast<float>(f64[i])));
    }
    traces.push_back({testing::int16_trace(i16), from_i16});
    traces.push_back({testing::int32_trace(i32), from_i32});
    traces.push_back({testing::packed20_trace(groups), bits(packed)});
    traces.push_back({testing::float32_trace(f32), bits(f32)});
    traces.push_back({testing::float64_trace(f64), from_f64});
    return traces;
}

TEST(DecodeSamples, LongTracesDecodeSampleBySampleInBothByteOrders) {
    // The counts 12 to 16 leave every remainder of a division by four, so packed traces end with
    // whole groups and with partial groups of 1, 2 and 3 samples. 1003 does so after 250 whole
    // groups.
    for (std::uint32_t n : {12u, 13u, 14u, 15u, 16u, 1003u, 40000u}) {
        for (const long_trace& t : long_traces(n)) {
            if (n == 40000 && t.trace.format != 5)
                continue;  // 320000 bytes: longer than the buffer
            for (byte_order order : {byte_order::little, byte_order::big}) {
                seg2_file file;
                file.order = order;
                file.traces = {t.trace};
                const read_file r = read_whole(file);
                ASSERT_EQ(r.traces.size(), 1u);
                EXPECT_EQ(r.traces[0].samples, t.expected)
                    << "format " << int{t.trace.format} << ", " << n << " samples, "
                    << (order == byte_order::big ? "big" : "little") << "-endian";
            }
        }
    }
    // Keeps the 40000-sample case meaningful: if the input buffer ever grows to 320000 bytes or
    // more, this fails and the count above has to be raised.
    EXPECT_GT(data_block_bytes(5, 40000), input_buffer_size);
}

#ifndef _WIN32
// A block that ends where readable memory ends, the next page unmapped: a loop that loads past
// the block's last byte stops the test with a fault.
TEST(DecodeSamples, ABlockIsReadNoFurtherThanItsLastByte) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Two adjacent pages are reserved in one call, and then the second loses all access. Holding
    // it this way ensures nothing else gets mapped right behind the first page, which would let an
    // overlong load go unnoticed.
    void* mapped =
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* memory = static_cast<unsigned char*>(mapped);
    ASSERT_EQ(mprotect(memory + page, page, PROT_NONE), 0);
    for (std::uint8_t code = 1; code <= 5; ++code) {
        for (std::uint32_t n : {12u, 13u, 14u, 15u, 16u, 17u, 401u}) {
            const std::size_t bytes = data_block_bytes(code, n);
            // The block is placed so that its last byte is the last of the readable page. It must
            // fit that page: the largest, 401 samples of 8 bytes, takes 3208. Larger counts would
            // need more readable pages in front.
            unsigned char* block = memory + page - bytes;
            for (std::size_t i = 0; i < bytes; ++i)
                block[i] = static_cast<unsigned char>(0x40 + i % 23);
            // The same bytes in ordinary memory give the reference. Comparing the two results
            // shows that the samples near the boundary are also decoded correctly, beyond merely
            // being read without a fault.
            const std::vector<unsigned char> copy(block, block + bytes);
            for (platform::byte_order order :
                 {platform::byte_order::little, platform::byte_order::big}) {
                std::vector<std::uint32_t> at_the_end(n), elsewhere(n);
                convert_samples(code, block, n, at_the_end.data(), order);
                convert_samples(code, copy.data(), n, elsewhere.data(), order);
                EXPECT_EQ(at_the_end, elsewhere) << int{code} << " " << n;
            }
        }
    }
    munmap(mapped, 2 * page);
}
#endif

TEST(DecodeSamples, Int16BytesStoredAs00_80DependOnTheFilesByteOrder) {
    const std::pair<byte_order, float> cases[] = {{byte_order::little, -32768.0f},
                                                  {byte_order::big, 128.0f}};
    for (const auto& [order, value] : cases) {
        seg2_trace trace = testing::int16_trace({0});
        // The bytes are given directly, and data_as_stored makes the builder write them unchanged
        // in both orders. Least significant byte first they form 0x8000, which is -32768; most
        // significant first they form 0x0080, which is 128.
        trace.data = {0x00, 0x80};
        trace.data_as_stored = true;
        seg2_file file;
        file.order = order;
        file.traces = {trace};
        const read_file r = read_whole(file);
        ASSERT_EQ(r.traces.size(), 1u);
        EXPECT_EQ(r.traces[0].samples, (std::vector<std::uint32_t>{bits(value)}));
    }
}

// This checks the builder and not the reader: the big-endian packed cases above prove something
// only if the file really holds these bytes. The shift word still comes first and the mantissas
// keep their order; the bytes change places within each 16-bit word alone.
TEST(DecodeSamples, APackedGroupStoredMostSignificantByteFirstHoldsTheWordsReversed) {
    seg2_file file;
    file.order = byte_order::big;
    file.traces = {testing::packed20_trace({{0x4321, {1, 0xFFFF, 32767, 0x8000}}})};
    testing::seg2_layout layout;
    const auto bytes = testing::build_seg2(file, layout);
    const std::size_t at = layout.traces[0].data;
    EXPECT_EQ(
        (std::vector<unsigned char>(bytes.begin() + at, bytes.begin() + at + 10)),
        (std::vector<unsigned char>{0x43, 0x21, 0x00, 0x01, 0xFF, 0xFF, 0x7F, 0xFF, 0x80, 0x00}));
}

// Reads nothing and leaves the sample buffer as it was.
TEST(DecodeSamples, NoSamplesReadNothingForAnyFormat) {
    for (std::uint8_t code = 1; code <= 5; ++code) {
        for (bool reversed : {false, true}) {
            // The input is empty, so there is nothing a decoder could read, and the position must
            // remain 0.
            opened_fixture fixture({});
            const file_state file{reversed, 0, 0};
            trace_state trace;
            trace.data_format_code = code;
            trace.sample_count = 0;
            // Both buffers are filled with a recognisable pattern and compared whole afterwards,
            // so a stray write anywhere in them shows up.
            std::vector<unsigned char> raw(raw_buffer_size, 0x5A);
            std::vector<std::uint32_t> samples(max_traces, 0xDEADBEEF);
            decode_samples(fixture.in, file, trace, raw.data(), samples.data());
            EXPECT_EQ(position(fixture.in), 0u);
            EXPECT_EQ(samples, std::vector<std::uint32_t>(max_traces, 0xDEADBEEF));
            EXPECT_EQ(raw, std::vector<unsigned char>(raw_buffer_size, 0x5A));
        }
    }
}

TEST(DecodeSamples, TheLargestBlocksFitTheRawBuffer) {
    for (std::uint8_t code = 1; code <= 5; ++code)
        EXPECT_LE(data_block_bytes(code, max_samples), raw_buffer_size);
    // The exact sizes pin the sample limit: 524280 is 65535 samples of 8 bytes. The same count in
    // packed form is 16383 whole groups of 10 bytes and a partial one of 3 samples, 2 bytes of
    // shifts and 6 of mantissas.
    EXPECT_EQ(data_block_bytes(5, max_samples), 524280u);
    EXPECT_EQ(data_block_bytes(3, max_samples), 10u * 16383 + 2 + 6);
}

TEST(DecodeSamples, ADataBlockOneByteShortIsCutShort) {
    // The packed format appears twice because its end can be reached in two ways: in a partial
    // group behind a whole one, and in a partial group that is the entire block.
    const seg2_trace traces[] = {testing::int16_trace({1, 2}),
                                 testing::int32_trace({1, 2}),
                                 testing::packed20_trace({{0, {1, 2, 3, 4}}, {0, {5}}}),
                                 testing::packed20_trace({{0, {1, 2}}}),
                                 testing::float32_trace({1.0f}),
                                 testing::float64_trace({1.0, 2.0})};
    for (const seg2_trace& trace : traces) {
        for (byte_order order : {byte_order::little, byte_order::big}) {
            seg2_file file;
            file.order = order;
            file.traces = {trace};
            auto bytes = testing::build_seg2(file);
            // The single trace's data block ends the built file, so dropping the file's last byte
            // shortens exactly that block.
            bytes.pop_back();
            EXPECT_THROW(read_whole(bytes), cut_short)
                << int{trace.format} << " " << trace.sample_count;
        }
    }
}

}  // namespace
}  // namespace trimbora::seg2
