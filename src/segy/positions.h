#pragma once

#include <cstddef>

#include "segy/byte_numbers.h"

// SEG-Y rev 1 positions that the converter itself reads or writes, as the 1-based 16-bit word that
// begins at the standard's byte number (byte_numbers.h): word = (byte + 1) / 2.
namespace trimbora::segy::pos {

constexpr std::size_t word_at(std::size_t byte) {
    return (byte + 1) / 2;
}

// Trace header.
inline constexpr std::size_t field_record_number =
    word_at(byte::field_record);  // bytes 9-12, int32
inline constexpr std::size_t energy_source_point =
    word_at(byte::energy_source_point);  // bytes 17-20, int32
inline constexpr std::size_t trace_identification =
    word_at(byte::trace_identification);  // bytes 29-30
inline constexpr std::size_t vertically_summed_traces =
    word_at(byte::vertically_summed_traces);  // bytes 31-32
inline constexpr std::size_t source_group_distance =
    word_at(byte::source_group_distance);  // bytes 37-40, int32
inline constexpr std::size_t coordinate_scalar = word_at(byte::coordinate_scalar);  // bytes 71-72
inline constexpr std::size_t source_x = word_at(byte::source_x);          // bytes 73-76, int32
inline constexpr std::size_t group_x = word_at(byte::group_x);            // bytes 81-84, int32
inline constexpr std::size_t sample_count = word_at(byte::sample_count);  // bytes 115-116
inline constexpr std::size_t sample_interval =
    word_at(byte::trace_sample_interval);  // bytes 117-118
inline constexpr std::size_t header_float_1 =
    word_at(byte::header_float_1);                                        // bytes 233-236, float
inline constexpr std::size_t scale_factor = word_at(byte::scale_factor);  // bytes 237-240, float
// Words 1-70 (bytes 1-140) are cleared before every trace; words 71-120 last through a file.
inline constexpr std::size_t last_per_trace_word = 70;

// Reel header, counted from its first byte, text part included.
inline constexpr std::size_t traces_per_record = word_at(byte::traces_per_record);
inline constexpr std::size_t reel_sample_interval = word_at(byte::sample_interval);
inline constexpr std::size_t field_sample_interval = word_at(byte::field_sample_interval);
inline constexpr std::size_t reel_samples_per_trace = word_at(byte::samples_per_trace);
inline constexpr std::size_t field_samples_per_trace = word_at(byte::field_samples_per_trace);
inline constexpr std::size_t sample_format_code = word_at(byte::sample_format_code);

}  // namespace trimbora::segy::pos
