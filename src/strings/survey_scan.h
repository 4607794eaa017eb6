#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "seg2/file_sequence.h"
#include "strings/survey_report.h"

namespace trimbora::strings {

// The buffers the converter reads with, allocated once and kept for every file.
struct scan_buffers {
    std::unique_ptr<std::uint32_t[]> trace_pointers;  // seg2::max_traces
    std::unique_ptr<std::uint32_t[]> samples;         // seg2::max_samples
    std::unique_ptr<unsigned char[]> raw;             // seg2::raw_buffer_size
    std::unique_ptr<unsigned char[]> input;           // seg2::input_buffer_size
};
bool allocate_scan_buffers(scan_buffers& buffers);

// Reads every file of the sequence as a conversion reads it, strings, samples and all, and carries
// out every string with `report.table` when it has a dictionary, keeping the headers as the
// converter keeps them, so that each trace's header is the one a conversion would write.
// `on_problem` hears of each file the conversion would not read whole, as it is met.
void scan_survey(survey_report& report, const seg2::sequence_names& names,
                 const seg2::file_sequence& sequence, scan_buffers& buffers,
                 const std::function<void(const file_problem&)>& on_problem);

}  // namespace trimbora::strings
