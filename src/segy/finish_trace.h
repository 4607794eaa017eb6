#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "segy/byte_numbers.h"
#include "segy/header_record.h"
#include "segy/positions.h"

namespace trimbora::segy {

// Every sample becomes (sample x scale) / stack, evaluated in double precision and rounded once
// to single. Samples are IEEE single bit patterns.
void scale_samples(std::uint32_t* samples, std::uint32_t count, float scale, std::int16_t stack);

// Where each trace of a file starts: trace bytes 1-140 as the file's strings left them (zero
// where they stored nothing); bytes 141-240 carry over from trace to trace within the file.
struct file_trace_start {
    std::array<unsigned char, 2 * pos::trace::last_per_trace_word> bytes{};
};

// Before a file's strings: every trace word cleared.
void start_file(trace_header& trace);
// Right after the file's strings: what every trace of the file starts from.
void keep_file_start(file_trace_start& start, const trace_header& trace);
// Before each trace: bytes 1-140 back to the file's start.
void start_trace(trace_header& trace, const file_trace_start& start);

// Trace bytes 115-116: the trace's own sample count, its low 16 bits. Stored when the trace's
// descriptor has been read, and again by finish_trace after the strings: a row that writes there
// would leave a header whose samples no reader can find.
void set_sample_count(trace_header& trace, std::uint32_t sample_count);

// The trace header as it goes to the file: `trace` as the strings left it, completed with its
// defaults and derived fields, its floats in IBM form. Scales the samples by the header's scale
// factor and stack count and turns them into IBM form; `samples` null completes the header alone.
// `trace` itself is left as it is, so the
// next trace of the file starts from the values the strings stored.
trace_header finish_trace(const trace_header& trace, std::uint32_t* samples,
                          std::uint32_t sample_count, std::int16_t file_number,
                          std::int16_t shot_number);

// The reel header's fixed fields, from the first trace written.
void set_reel_fixed_fields(reel_header& reel, const trace_header& trace, std::int16_t trace_count,
                           std::uint32_t sample_count);

// What completion does to a field, for programs that explain the output.
enum class completion : std::uint8_t {
    default_for_zero,  // a 0 the strings left is replaced by a default
    replaced,          // set whatever the strings left
    ibm_form,          // floats turned into their IBM form
};

struct completed_field {
    std::size_t first_byte;  // within its record, as in byte_numbers.h
    std::size_t byte_count;
    completion how;
};

// Every trace field finish_trace sets, and every reel field set_reel_fixed_fields sets.
inline constexpr completed_field completed_trace_fields[] = {
    {byte::trace::field_record, 4, completion::default_for_zero},
    {byte::trace::energy_source_point, 4, completion::replaced},
    {byte::trace::sample_count, 2, completion::replaced},
    {byte::trace::trace_identification, 2, completion::default_for_zero},
    {byte::trace::vertically_summed_traces, 2, completion::default_for_zero},
    {byte::trace::source_group_distance, 4, completion::replaced},
    {byte::trace::coordinate_scalar, 2, completion::replaced},
    {byte::trace::header_float_1, 8, completion::ibm_form},  // and the scale factor behind it
};
inline constexpr completed_field fixed_reel_fields[] = {
    {byte::reel::traces_per_record, 2, completion::replaced},
    {byte::reel::sample_interval, 4, completion::replaced},    // reel and field
    {byte::reel::samples_per_trace, 4, completion::replaced},  // reel and field
    {byte::reel::sample_format_code, 2, completion::replaced},
};

}  // namespace trimbora::segy
