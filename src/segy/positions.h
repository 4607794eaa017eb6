#pragma once

#include <cstddef>

// SEG-Y rev 1 positions that the converter itself reads or writes, named by the standard's 1-based
// byte numbers and given as the 1-based 16-bit word that begins there: word = (byte + 1) / 2.
namespace trimbora::segy::pos {

constexpr std::size_t word_at(std::size_t byte) {
    return (byte + 1) / 2;
}

// Trace header.
inline constexpr std::size_t field_record_number = word_at(9);        // bytes 9-12, int32
inline constexpr std::size_t energy_source_point = word_at(17);       // bytes 17-20, int32
inline constexpr std::size_t trace_identification = word_at(29);      // bytes 29-30
inline constexpr std::size_t vertically_summed_traces = word_at(31);  // bytes 31-32
inline constexpr std::size_t source_group_distance = word_at(37);     // bytes 37-40, int32
inline constexpr std::size_t coordinate_scalar = word_at(71);         // bytes 71-72
inline constexpr std::size_t source_x = word_at(73);                  // bytes 73-76, int32
inline constexpr std::size_t group_x = word_at(81);                   // bytes 81-84, int32
inline constexpr std::size_t sample_count = word_at(115);             // bytes 115-116
inline constexpr std::size_t sample_interval = word_at(117);          // bytes 117-118
inline constexpr std::size_t header_float_1 = word_at(233);           // bytes 233-236, float
inline constexpr std::size_t scale_factor = word_at(237);             // bytes 237-240, float
// Words 1-70 (bytes 1-140) are cleared before every trace; words 71-120 last through a file.
inline constexpr std::size_t last_per_trace_word = 70;

// Reel header, counted from its first byte, text part included.
inline constexpr std::size_t traces_per_record = word_at(3213);
inline constexpr std::size_t reel_sample_interval = word_at(3217);
inline constexpr std::size_t field_sample_interval = word_at(3219);
inline constexpr std::size_t reel_samples_per_trace = word_at(3221);
inline constexpr std::size_t field_samples_per_trace = word_at(3223);
inline constexpr std::size_t sample_format_code = word_at(3225);

}  // namespace trimbora::segy::pos
