#pragma once

#include <cstdint>
#include <memory>

#include "segy/output_file.h"

namespace trimbora::run {

// The buffers a run reuses for every file and trace, sized for the largest trace a SEG-2 file may
// hold here (max_samples samples of 8 bytes), allocated before anything else is done.
struct work_buffers {
    std::unique_ptr<std::uint32_t[]> trace_pointer_table;  // max_traces file offsets
    std::unique_ptr<std::uint32_t[]> sample_buffer;        // max_samples samples, IEEE then IBM
    std::unique_ptr<unsigned char[]> raw_buffer;           // one data block as stored
    std::unique_ptr<unsigned char[]> input_buffer;         // seg2::input_buffer_size
    std::unique_ptr<unsigned char[]> output_buffer;        // segy::output_buffer_size
    std::unique_ptr<segy::record_mark[]> output_marks;     // marks_needed(output_buffer_size)
    std::unique_ptr<unsigned char[]> spare_output_buffer;  // written while the other one fills
    std::unique_ptr<segy::record_mark[]> spare_output_marks;
};

// All of them; false when any could not be had.
bool allocate_work_buffers(work_buffers& buffers);

}  // namespace trimbora::run
