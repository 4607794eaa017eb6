// The whole-trace loops against a plain one-sample-at-a-time statement of what they compute, over
// every exponent, both signs, the fraction patterns at the edges, many lengths and offsets (so the
// ends of any wide steps are crossed) and in place as well as into a second array.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "segy/finish_trace.h"
#include "segy/ibm_float.h"

namespace trimbora::segy {
namespace {

// The conversion step by step: hidden bit set, exponent E - 126, shifted right one bit at a time
// until the exponent is a multiple of 4, excess-64 powers of 16.
std::uint32_t reference_ibm(std::uint32_t a) {
    if (a == 0) return 0;
    std::uint32_t m = (a & 0x007FFFFFu) | 0x00800000u;
    int e = static_cast<int>((a >> 23) & 0xFF) - 126;
    while ((e & 3) != 0) {
        ++e;
        m >>= 1;
    }
    return (a & 0x80000000u) | static_cast<std::uint32_t>(e / 4 + 64) << 24 | m;
}

std::uint32_t reference_scaled(std::uint32_t sample, float scale, std::int16_t stack) {
    const double value = static_cast<double>(std::bit_cast<float>(sample));
    return std::bit_cast<std::uint32_t>(
        static_cast<float>(value * static_cast<double>(scale) / static_cast<double>(stack)));
}

// Every sign and exponent with fractions at the edges and a few in between.
std::vector<std::uint32_t> bit_patterns() {
    const std::uint32_t fractions[] = {0x000000, 0x000001, 0x000002, 0x000003, 0x000004, 0x000007,
                                       0x00000F, 0x155555, 0x2AAAAA, 0x3FFFFF, 0x400000, 0x400001,
                                       0x7FFFFE, 0x7FFFFF, 0x123457, 0x654321};
    std::vector<std::uint32_t> patterns;
    for (std::uint32_t sign = 0; sign < 2; ++sign)
        for (std::uint32_t exponent = 0; exponent < 256; ++exponent)
            for (std::uint32_t fraction : fractions)
                patterns.push_back(sign << 31 | exponent << 23 | fraction);
    // A sweep across the whole range in steps that cross every byte, and a deterministic scatter.
    for (std::uint32_t bits = 0; bits < 0xFFFF0000u; bits += 0x00FEDCBBu)
        patterns.push_back(bits);
    std::uint32_t x = 0x9E3779B9u;
    for (int i = 0; i < 4096; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        patterns.push_back(x);
    }
    return patterns;
}

TEST(IeeeToIbmArray, EveryElementMatchesTheStepwiseConversionInPlaceAndIntoASecondArray) {
    const std::vector<std::uint32_t> patterns = bit_patterns();
    std::vector<std::uint32_t> in_place = patterns;
    std::vector<std::uint32_t> separate(patterns.size(), 0xDEADBEEFu);
    ieee_to_ibm(in_place.data(), in_place.data(), static_cast<std::int32_t>(in_place.size()));
    ieee_to_ibm(patterns.data(), separate.data(), static_cast<std::int32_t>(patterns.size()));
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        const std::uint32_t expected = reference_ibm(patterns[i]);
        ASSERT_EQ(in_place[i], expected) << std::hex << "input " << patterns[i];
        ASSERT_EQ(separate[i], expected) << std::hex << "input " << patterns[i];
        ASSERT_EQ(ieee_to_ibm_bits(patterns[i]), expected) << std::hex << "input " << patterns[i];
        ASSERT_EQ(ieee_to_ibm_bits_through_float(patterns[i]), expected)
            << std::hex << "input " << patterns[i];
    }
}

TEST(IeeeToIbmArray, ConvertsExactlyTheCountGivenFromAnyStartingElement) {
    const std::vector<std::uint32_t> patterns = bit_patterns();
    for (std::size_t offset = 0; offset < 9; ++offset) {
        for (std::int32_t count : {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 63, 100}) {
            std::vector<std::uint32_t> words(patterns.begin(), patterns.begin() + 160);
            ieee_to_ibm(words.data() + offset, words.data() + offset, count);
            for (std::size_t i = 0; i < words.size(); ++i) {
                const bool converted = i >= offset && i < offset + static_cast<std::size_t>(count);
                ASSERT_EQ(words[i], converted ? reference_ibm(patterns[i]) : patterns[i])
                    << "offset " << offset << " count " << count << " element " << i;
            }
        }
    }
}

TEST(IeeeToIbmArray, ACountOfZeroOrLessConvertsNothingInPlaceOrIntoASecondArray) {
    const std::vector<std::uint32_t> source = {0x3F800000u, 0x40000000u};
    for (const std::int32_t count : {0, -1, -5, -100}) {
        std::vector<std::uint32_t> in_place = source;
        ieee_to_ibm(in_place.data(), in_place.data(), count);
        EXPECT_EQ(in_place, source) << "count " << count;
        std::vector<std::uint32_t> destination = {7, 9};
        ieee_to_ibm(source.data(), destination.data(), count);
        EXPECT_EQ(destination, (std::vector<std::uint32_t>{7, 9})) << "count " << count;
    }
}

// Samples that matter for rounding once: values whose quotient lies between two singles, the
// range edges, subnormals, zeros of both signs, infinities, a NaN, whose payload is kept, and a
// signalling NaN, which comes out quiet even with a factor of 1 and a count of 1 (every sample
// goes through the arithmetic).
std::vector<std::uint32_t> sample_patterns() {
    std::vector<std::uint32_t> samples;
    for (float v :
         {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 3.0f, 7.0f, 1e-3f, 123456.79f, -98765.43f, 16777215.0f,
          std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
          std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(), 1e-40f,
          std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()})
        samples.push_back(std::bit_cast<std::uint32_t>(v));
    samples.push_back(0x7FC00001u);  // a quiet NaN with a payload
    samples.push_back(0x7F800001u);  // a signalling NaN
    // A ramp whose products by the factors below often lie between two singles.
    for (int i = 1; i < 200; ++i)
        samples.push_back(std::bit_cast<std::uint32_t>(static_cast<float>(i) * 1.37f +
                                                       0.001f * static_cast<float>(i)));
    std::uint32_t x = 0x2545F491u;
    for (int i = 0; i < 2000; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        samples.push_back(x);
    }
    return samples;
}

TEST(ScaleSamples, EverySampleIsTheDoublePrecisionQuotientRoundedOnceToSingle) {
    const std::vector<std::uint32_t> samples = sample_patterns();
    const float scales[] = {1.0f, 0.0025f, -0.5f, 3.0f, 1e30f, 1e-30f, 0.1f, 3.3f, 1e-3f, 7.77f};
    const std::int16_t stacks[] = {1,  2,    3,     4,  5,  7,  8,  10,
                                   12, 1024, 32767, -1, -2, -3, -5, -32768};
    // Single-precision steps would round twice: the table must hold cases where that differs.
    int differs_from_single_steps = 0;
    for (float scale : scales) {
        for (std::int16_t stack : stacks) {
            std::vector<std::uint32_t> scaled = samples;
            scale_samples(scaled.data(), static_cast<std::uint32_t>(scaled.size()), scale, stack);
            for (std::size_t i = 0; i < samples.size(); ++i) {
                const std::uint32_t expected = reference_scaled(samples[i], scale, stack);
                ASSERT_EQ(scaled[i], expected) << "scale " << scale << " stack " << stack
                                               << " sample " << std::hex << samples[i];
                const float single_steps =
                    std::bit_cast<float>(samples[i]) * scale / static_cast<float>(stack);
                if (std::bit_cast<std::uint32_t>(single_steps) != expected &&
                    !std::isnan(single_steps))
                    ++differs_from_single_steps;
            }
        }
    }
    EXPECT_GT(differs_from_single_steps, 0);
}

TEST(FinishTrace, SamplesAreScaledThenConvertedWhateverTheStackCount) {
    const std::vector<std::uint32_t> samples = sample_patterns();
    for (float scale : {1.0f, 0.0025f, -0.5f, 1e30f, 1e-30f}) {
        for (std::int16_t stack : {1, -1, 2, 3, -7}) {
            trace_header header;
            header.set_word(16, stack);
            header.set_float32(119, scale);
            std::vector<std::uint32_t> finished = samples;
            finish_trace(header, finished.data(), static_cast<std::uint32_t>(finished.size()), 1,
                         1);
            std::vector<std::uint32_t> expected = samples;
            scale_samples(expected.data(), static_cast<std::uint32_t>(expected.size()), scale,
                          stack);
            for (std::uint32_t& word : expected)
                word = reference_ibm(word);
            ASSERT_EQ(finished, expected) << "scale " << scale << " stack " << stack;
        }
    }
}

TEST(ScaleSamples, TouchesOnlyTheCountGiven) {
    for (std::uint32_t count : {0u, 1u, 3u, 5u, 9u, 17u}) {
        std::vector<std::uint32_t> samples(24, std::bit_cast<std::uint32_t>(8.0f));
        scale_samples(samples.data(), count, 0.5f, 4);
        for (std::uint32_t i = 0; i < samples.size(); ++i)
            ASSERT_EQ(std::bit_cast<float>(samples[i]), i < count ? 1.0f : 8.0f)
                << "count " << count << " element " << i;
    }
}

}  // namespace
}  // namespace trimbora::segy
