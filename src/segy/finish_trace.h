#pragma once

#include <cstdint>

#include "segy/header_record.h"

namespace trimbora::segy {

// The IEEE bits of trace bytes 233-240 as the strings left them, before completion turned them
// into IBM form for writing.
struct stored_header_floats {
    std::uint32_t bytes_233_236;
    std::uint32_t bytes_237_240;
};

// Every sample becomes (sample x scale) / stack, evaluated in double precision and rounded once
// to single. Samples are IEEE single bit patterns.
void scale_samples(std::uint32_t* samples, std::uint32_t count, float scale, std::int16_t stack);

// Completes the trace header with its defaults and derived fields, scales the samples and turns
// them and the header floats into IBM form. Returns the header floats as stored, which the run
// puts back after writing (restore_header_floats) so that the next trace of the file starts from
// the stored values rather than from their IBM form.
stored_header_floats finish_trace(trace_header& trace, std::uint32_t* samples,
                                  std::uint32_t sample_count, std::int16_t file_number,
                                  std::int16_t shot_number);

void restore_header_floats(trace_header& trace, const stored_header_floats& stored);

}  // namespace trimbora::segy
