/*
 * Checks how finish_trace completes one trace: it converts the samples in place from IEEE to IBM
 * words, scaled by two header fields, and returns a header with defaults, derived fields and
 * converted floats filled in. Samples go in and are compared as raw 32-bit words, so a result must
 * match in each bit. Tests concerned with the header alone pass a null pointer with a count of 0.
 */
#include "segy/finish_trace.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <vector>

#include "segy/ibm_float.h"
#include "segy/positions.h"

namespace trimbora::segy {
namespace {

// The samples are held as words, not floats, because the same storage holds IEEE patterns before
// the call and IBM patterns after it.
std::vector<std::uint32_t> bits_of(const std::vector<float>& values) {
    std::vector<std::uint32_t> bits;
    for (float v : values)
        bits.push_back(std::bit_cast<std::uint32_t>(v));
    return bits;
}

// Takes the expected word from the conversion itself, so the tests using it check the scaling and
// not the conversion.
std::uint32_t ibm_of(float value) {
    return ieee_to_ibm_bits(std::bit_cast<std::uint32_t>(value));
}

TEST(FinishTrace, FillsTheDefaultsOfATraceNoStringSet) {
    trace_header h;
    std::vector<std::uint32_t> samples = bits_of({1.0f, -118.625f, 0.0f});
    h = finish_trace(h, samples.data(), 3, 1001, 7);
    EXPECT_EQ(h.word(pos::trace::vertically_summed_traces), 1);
    EXPECT_EQ(h.int32(pos::trace::field_record_number), 1001);
    EXPECT_EQ(h.word(pos::trace::trace_identification), 1);
    EXPECT_EQ(h.int32(pos::trace::energy_source_point), 7);
    EXPECT_EQ(h.word(pos::trace::coordinate_scalar), -100);
    // Neither x coordinate is set, so the distance is 0 - 0.
    EXPECT_EQ(h.int32(pos::trace::source_group_distance), 0);
    EXPECT_EQ(h.bits32(pos::trace::header_float_1), 0u);
    // An unset scale factor acts as 1.0 on the samples, but the field itself is still written as
    // zero.
    EXPECT_EQ(h.bits32(pos::trace::scale_factor), 0u);
    EXPECT_EQ(samples, (std::vector<std::uint32_t>{0x41100000, 0xC276A000, 0}));
}

TEST(FinishTrace, KeepsWhatTheStringsSetAndReplacesTheDerivedFields) {
    trace_header h;
    h.set_int32(pos::trace::field_record_number, 55);
    h.set_word(pos::trace::trace_identification, 2);
    // This value and the next two must not survive: the call writes the shot number, the fixed
    // scalar -100 and a distance worked out from the coordinates, both 0 here.
    h.set_int32(pos::trace::energy_source_point, 999);
    h.set_word(pos::trace::coordinate_scalar, 10);
    h.set_int32(pos::trace::source_group_distance, 12345);
    h = finish_trace(h, nullptr, 0, 1001, -3);
    EXPECT_EQ(h.int32(pos::trace::field_record_number), 55);
    EXPECT_EQ(h.word(pos::trace::trace_identification), 2);
    EXPECT_EQ(h.int32(pos::trace::energy_source_point), -3);  // sign-extended
    EXPECT_EQ(h.word(pos::trace::coordinate_scalar), -100);
    EXPECT_EQ(h.int32(pos::trace::source_group_distance), 0);
}

TEST(FinishTrace, FileAndShotNumbersAreSignExtendedIntoTheirFields) {
    // Negative values tell sign extension from zero extension (-1 would become 65535).
    for (const std::int16_t number :
         {std::int16_t{32767}, std::int16_t{1}, std::int16_t{-1}, std::int16_t{-32768}}) {
        // A fresh header each time, because a field record number already set would be kept and
        // hide the argument.
        trace_header h;
        h = finish_trace(h, nullptr, 0, number, number);
        EXPECT_EQ(h.int32(pos::trace::field_record_number), number);
        EXPECT_EQ(h.int32(pos::trace::energy_source_point), number);
    }
}

TEST(FinishTrace, DistanceIsGroupMinusSourceOverOneHundredTruncatedTowardZero) {
    struct {
        std::int32_t source_x, group_x, distance;
    } cases[] = {
        {150000, 100050, -499},  // -499.5 truncated toward zero
        {0, 250, 2},
        {0, -250, -2},
        {100, 100, 0},
        // 4e9 does not fit: the subtraction wraps to -294967296 like 32-bit hardware arithmetic.
        {-2000000000, 2000000000, -2949672},
    };
    // The quotient is cut, not floored: -250 / 100 gives -2, where flooring would give -3. In the
    // wrapping case -294967296 / 100 is -2949672.96, stored as -2949672.
    for (const auto& c : cases) {
        trace_header h;
        h.set_int32(pos::trace::source_x, c.source_x);
        h.set_int32(pos::trace::group_x, c.group_x);
        h = finish_trace(h, nullptr, 0, 1, 1);
        EXPECT_EQ(h.int32(pos::trace::source_group_distance), c.distance)
            << c.source_x << " " << c.group_x;
    }
}

TEST(FinishTrace, ScalesByTheFactorOverTheStackCount) {
    struct {
        std::int16_t stack;
        float scale;
        float sample;
        // The IEEE value of sample x scale / stack, before conversion: 8 x 0.5 / 4 is 1, and 8 x 1
        // / -2 is -4.
        float expected;
    } cases[] = {
        {4, 0.5f, 8.0f, 1.0f},
        {-2, 0.0f, 8.0f, -4.0f},  // a negative count changes the sign
        {0, -0.0f, 3.0f, 3.0f},   // -0.0 counts as 1.0, the count 0 as 1
        {3, 1.0f, 1.0f, static_cast<float>(1.0 / 3.0)},
        {1, 2.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()},
        {1, -2.0f, std::numeric_limits<float>::max(), -std::numeric_limits<float>::infinity()},
    };
    for (const auto& c : cases) {
        trace_header h;
        h.set_word(pos::trace::vertically_summed_traces, c.stack);
        h.set_float32(pos::trace::scale_factor, c.scale);
        std::vector<std::uint32_t> samples = bits_of({c.sample});
        h = finish_trace(h, samples.data(), 1, 1, 1);
        // Twice the largest single would still fit the wider IBM range, but the expected word is
        // that of infinity, so the product has to overflow as a single before it is converted.
        EXPECT_EQ(samples[0], ibm_of(c.expected)) << c.stack << " " << c.scale << " " << c.sample;
    }
}

TEST(FinishTrace, WritesTheScaleFactorAndStackCountBackInTheirFields) {
    trace_header h;
    h.set_word(pos::trace::vertically_summed_traces, 4);
    h.set_float32(pos::trace::scale_factor, 0.5f);
    // Unlike the scale factor, this float has no effect on the samples: 8 x 0.5 / 4 is 1 whatever
    // is stored here. It is only converted to IBM.
    h.set_float32(pos::trace::header_float_1, 2.0f);
    std::vector<std::uint32_t> samples = bits_of({8.0f});
    // The result goes into a variable of its own below, so that h can be compared with this copy
    // afterwards.
    const trace_header before = h;
    const trace_header written = finish_trace(h, samples.data(), 1, 1, 1);
    EXPECT_EQ(samples[0], 0x41100000u);  // IBM 1.0: bytes 00 00 10 41
    EXPECT_EQ(written.word(pos::trace::vertically_summed_traces), 4);
    EXPECT_EQ(written.bits32(pos::trace::scale_factor), 0x40800000u);  // IBM 0.5
    EXPECT_EQ(written.bits32(pos::trace::header_float_1), 0x41200000u);
    // The header the strings left is untouched: the next trace of the file starts from it.
    EXPECT_EQ(h.bytes, before.bytes);
}

TEST(FinishTrace, NegativeZeroScaleFieldIsWrittenAsItsIbmPattern) {
    trace_header h;
    h.set_float32(pos::trace::scale_factor, -0.0f);
    std::vector<std::uint32_t> samples = bits_of({5.0f});
    h = finish_trace(h, samples.data(), 1, 1, 1);
    EXPECT_EQ(samples[0], ibm_of(5.0f));
    // The sample was scaled by 1.0, yet the field keeps its own conversion. The word is not an IBM
    // zero: it reads as -2^-127.
    EXPECT_EQ(h.bits32(pos::trace::scale_factor), 0xA1200000u);
}

}  // namespace
}  // namespace trimbora::segy
