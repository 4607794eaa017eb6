#pragma once

#include <cstddef>

#include "segy/byte_numbers.h"

// SEG-Y rev 1 positions that the converter itself reads or writes, as the 1-based 16-bit word that
// begins at the standard's byte number (byte_numbers.h): word = (byte + 1) / 2. One namespace per
// record, as the byte numbers.
namespace trimbora::segy::pos {

constexpr std::size_t word_at(std::size_t byte) {
    return (byte + 1) / 2;
}

namespace trace {
inline constexpr std::size_t field_record_number = word_at(byte::trace::field_record);  // int32
inline constexpr std::size_t energy_source_point =
    word_at(byte::trace::energy_source_point);  // int32
inline constexpr std::size_t trace_identification = word_at(byte::trace::trace_identification);
inline constexpr std::size_t vertically_summed_traces =
    word_at(byte::trace::vertically_summed_traces);
inline constexpr std::size_t source_group_distance =
    word_at(byte::trace::source_group_distance);  // int32
inline constexpr std::size_t coordinate_scalar = word_at(byte::trace::coordinate_scalar);
inline constexpr std::size_t source_x = word_at(byte::trace::source_x);  // int32
inline constexpr std::size_t group_x = word_at(byte::trace::group_x);    // int32
inline constexpr std::size_t delay = word_at(byte::trace::delay);
inline constexpr std::size_t sample_count = word_at(byte::trace::sample_count);
inline constexpr std::size_t sample_interval = word_at(byte::trace::sample_interval);
inline constexpr std::size_t header_float_1 = word_at(byte::trace::header_float_1);  // float
inline constexpr std::size_t scale_factor = word_at(byte::trace::scale_factor);      // float
// Words 1-70 (bytes 1-140) are cleared before every trace; words 71-120 last through a file.
inline constexpr std::size_t last_per_trace_word = 70;
}  // namespace trace

// Counted from the reel header's first byte, text part included.
namespace reel {
inline constexpr std::size_t traces_per_record = word_at(byte::reel::traces_per_record);
inline constexpr std::size_t sample_interval = word_at(byte::reel::sample_interval);
inline constexpr std::size_t field_sample_interval = word_at(byte::reel::field_sample_interval);
inline constexpr std::size_t samples_per_trace = word_at(byte::reel::samples_per_trace);
inline constexpr std::size_t field_samples_per_trace = word_at(byte::reel::field_samples_per_trace);
inline constexpr std::size_t sample_format_code = word_at(byte::reel::sample_format_code);
}  // namespace reel

}  // namespace trimbora::segy::pos
