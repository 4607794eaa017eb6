#include "segy/finish_trace.h"

#include <algorithm>
#include <bit>

#include "platform/multiversion.h"
#include "segy/ibm_float.h"
#include "segy/positions.h"

namespace trimbora::segy {

namespace {

bool is_power_of_two(unsigned value) {
    return value != 0 && (value & (value - 1)) == 0;
}

template <typename Scale>
void scale_each(std::uint32_t* samples, std::uint32_t count, Scale scale) {
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = std::bit_cast<std::uint32_t>(
            static_cast<float>(scale(static_cast<double>(std::bit_cast<float>(samples[i])))));
}

}  // namespace

// Multiversioned functions need external linkage: clang reports internal ones as unused.
namespace detail {

// The usual stack count of 1 (or -1): scaling is one single-precision multiplication (see
// scale_samples), and the IBM conversion follows in the same pass, with the forms of
// ieee_to_ibm's two loops, while each sample is still in a register.
#if TRIMBORA_MULTIVERSION
TRIMBORA_TARGET_AVX2 void scale_and_convert(std::uint32_t* samples, std::uint32_t count,
                                            float factor) {
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = ieee_to_ibm_bits(
            std::bit_cast<std::uint32_t>(std::bit_cast<float>(samples[i]) * factor));
}
#endif

TRIMBORA_TARGET_DEFAULT void scale_and_convert(std::uint32_t* samples, std::uint32_t count,
                                               float factor) {
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = ieee_to_ibm_bits_through_float(
            std::bit_cast<std::uint32_t>(std::bit_cast<float>(samples[i]) * factor));
}

}  // namespace detail

// Wider registers where the processor has them; the operations, and so the results, are the same.
TRIMBORA_CLONES_AVX2 void scale_samples(std::uint32_t* samples, std::uint32_t count, float scale,
                                        std::int16_t stack) {
    const unsigned magnitude = stack < 0 ? -static_cast<int>(stack) : stack;
    if (magnitude == 1) {
        // The double product of two singles is exact, so rounding it to single is what one
        // single-precision multiplication gives, overflow and subnormal results included; a stack
        // of -1 only flips the sign, which rounding to nearest treats symmetrically.
        const float factor = stack < 0 ? -scale : scale;
        for (std::size_t i = 0; i < count; ++i)
            samples[i] = std::bit_cast<std::uint32_t>(std::bit_cast<float>(samples[i]) * factor);
        return;
    }
    const double factor = scale;
    const double divisor = stack;
    if (is_power_of_two(magnitude)) {
        // Dividing by a power of two is exact in double precision, and so is multiplying by its
        // reciprocal; the product of two singles is exact too, so this is (x * scale) / stack.
        const double reciprocal = 1.0 / divisor;
        scale_each(samples, count, [=](double x) { return x * factor * reciprocal; });
    } else {
        scale_each(samples, count, [=](double x) { return x * factor / divisor; });
    }
}

void start_file(trace_header& trace) {
    trace.clear_words(1, trace_header::word_count);
}

void keep_file_start(file_trace_start& start, const trace_header& trace) {
    std::copy_n(trace.bytes.begin(), start.bytes.size(), start.bytes.begin());
}

void start_trace(trace_header& trace, const file_trace_start& start) {
    std::copy(start.bytes.begin(), start.bytes.end(), trace.bytes.begin());
}

void set_sample_count(trace_header& trace, std::uint32_t sample_count) {
    trace.set_word(pos::trace::sample_count, static_cast<std::int16_t>(sample_count));
}

trace_header finish_trace(const trace_header& strings_left, std::uint32_t* samples,
                          std::uint32_t sample_count, std::int16_t file_number,
                          std::int16_t shot_number) {
    trace_header trace = strings_left;
    if (trace.word(pos::trace::vertically_summed_traces) == 0)
        trace.set_word(pos::trace::vertically_summed_traces, 1);
    const std::int16_t stack = trace.word(pos::trace::vertically_summed_traces);

    const float stored_scale = trace.float32(pos::trace::scale_factor);
    const float scale = stored_scale == 0.0f ? 1.0f : stored_scale;  // -0.0 too

    if (samples && (stack == 1 || stack == -1)) {
        detail::scale_and_convert(samples, sample_count, stack < 0 ? -scale : scale);
    } else if (samples) {
        scale_samples(samples, sample_count, scale, stack);
        ieee_to_ibm(samples, samples, static_cast<std::int32_t>(sample_count));
    }
    trace.set_bits32(pos::trace::header_float_1,
                     ieee_to_ibm_bits(trace.bits32(pos::trace::header_float_1)));
    trace.set_bits32(pos::trace::scale_factor,
                     ieee_to_ibm_bits(trace.bits32(pos::trace::scale_factor)));

    if (trace.int32(pos::trace::field_record_number) == 0)
        trace.set_int32(pos::trace::field_record_number, file_number);
    if (trace.word(pos::trace::trace_identification) == 0)
        trace.set_word(pos::trace::trace_identification, 1);
    trace.set_int32(pos::trace::energy_source_point, shot_number);
    set_sample_count(trace, sample_count);
    trace.set_word(pos::trace::coordinate_scalar, -100);

    // Coordinates carry a factor of 100 (the scalar -100); the subtraction wraps like 32-bit
    // hardware arithmetic and the quotient is truncated toward zero.
    const auto offset = static_cast<std::int32_t>(trace.bits32(pos::trace::group_x) -
                                                  trace.bits32(pos::trace::source_x));
    trace.set_int32(pos::trace::source_group_distance, offset / 100);
    return trace;
}

void set_reel_fixed_fields(reel_header& reel, const trace_header& trace, std::int16_t trace_count,
                           std::uint32_t sample_count) {
    const std::int16_t interval = trace.word(pos::trace::sample_interval);
    const auto samples = static_cast<std::int16_t>(static_cast<std::uint16_t>(sample_count));
    reel.set_word(pos::reel::traces_per_record, trace_count);
    reel.set_word(pos::reel::sample_interval, interval);
    reel.set_word(pos::reel::field_sample_interval, interval);
    reel.set_word(pos::reel::samples_per_trace, samples);
    reel.set_word(pos::reel::field_samples_per_trace, samples);
    reel.set_word(pos::reel::sample_format_code, 1);  // 32-bit IBM floating point
}

}  // namespace trimbora::segy
