#pragma once

#include <cstddef>

// SEG-Y rev 1 positions that the programs read or write, as the standard's 1-based byte numbers,
// one namespace per record so that no name stands for a byte of both: reel header bytes counted
// from the file's first byte, trace header bytes from the trace header's first byte.
namespace trimbora::segy::byte {

namespace reel {
inline constexpr std::size_t binary_header = 3201;
inline constexpr std::size_t traces_per_record = 3213;
inline constexpr std::size_t sample_interval = 3217;
inline constexpr std::size_t field_sample_interval = 3219;
inline constexpr std::size_t samples_per_trace = 3221;
inline constexpr std::size_t field_samples_per_trace = 3223;
inline constexpr std::size_t sample_format_code = 3225;
inline constexpr std::size_t trace_sorting_code = 3229;
inline constexpr std::size_t measurement_system = 3255;
// Rev 2.1 fields of the rev 1 unassigned bytes, each at its own width.
inline constexpr std::size_t extended_traces_per_record = 3261;        // 32-bit
inline constexpr std::size_t extended_auxiliary_traces = 3265;         // 32-bit
inline constexpr std::size_t extended_samples_per_trace = 3269;        // 32-bit
inline constexpr std::size_t exact_sample_interval = 3273;             // IEEE double
inline constexpr std::size_t extended_field_sample_interval = 3281;    // IEEE double
inline constexpr std::size_t extended_field_samples_per_trace = 3289;  // 32-bit
inline constexpr std::size_t extended_ensemble_fold = 3293;            // 32-bit
inline constexpr std::size_t byte_order_constant = 3297;               // 32-bit, 0x01020304
inline constexpr std::size_t revision = 3501;        // rev 1: one 16-bit word; rev 2: the major
inline constexpr std::size_t minor_revision = 3502;  // rev 2: one byte
inline constexpr std::size_t fixed_length_flag = 3503;
inline constexpr std::size_t extended_text_headers = 3505;
inline constexpr std::size_t additional_trace_headers = 3507;  // 32-bit
inline constexpr std::size_t time_basis = 3511;
inline constexpr std::size_t trace_count = 3513;         // 64-bit
inline constexpr std::size_t first_trace_offset = 3521;  // 64-bit
inline constexpr std::size_t trailer_records = 3529;     // 32-bit
}  // namespace reel

namespace trace {
inline constexpr std::size_t sequence_in_line = 1;
inline constexpr std::size_t sequence_in_file = 5;
inline constexpr std::size_t field_record = 9;
inline constexpr std::size_t channel = 13;
inline constexpr std::size_t energy_source_point = 17;
inline constexpr std::size_t ensemble = 21;
inline constexpr std::size_t trace_identification = 29;
inline constexpr std::size_t vertically_summed_traces = 31;
inline constexpr std::size_t source_group_distance = 37;
inline constexpr std::size_t coordinate_scalar = 71;
inline constexpr std::size_t source_x = 73;
inline constexpr std::size_t group_x = 81;
inline constexpr std::size_t delay = 109;
inline constexpr std::size_t sample_count = 115;
inline constexpr std::size_t sample_interval = 117;
inline constexpr std::size_t year = 157;
inline constexpr std::size_t day_of_year = 159;
inline constexpr std::size_t hour = 161;
inline constexpr std::size_t minute = 163;
inline constexpr std::size_t second = 165;
inline constexpr std::size_t time_basis = 167;
inline constexpr std::size_t header_float_1 = 233;
inline constexpr std::size_t scale_factor = 237;
}  // namespace trace

}  // namespace trimbora::segy::byte
