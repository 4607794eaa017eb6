#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "segy/output_file.h"

namespace trimbora::run {

// Gives back memory that came from std::calloc.
struct calloc_release {
    void operator()(void* memory) const { std::free(memory); }
};

// The buffers a run reuses for every file and trace, sized for the largest trace a SEG-2 file may
// hold here (max_samples samples of 8 bytes), allocated before anything else is done. The first
// three are zero-filled: no byte of them holds anything but zero before a file puts it there.
struct work_buffers {
    std::unique_ptr<std::uint32_t[], calloc_release> trace_pointer_table;  // max_traces offsets
    std::unique_ptr<std::uint32_t[], calloc_release> sample_buffer;  // max_samples, IEEE then IBM
    std::unique_ptr<unsigned char[], calloc_release> raw_buffer;     // raw_buffer_size bytes
    std::unique_ptr<unsigned char[]> input_buffer;                   // seg2::input_buffer_size
    // segy::output_buffer_count buffers of segy::output_buffer_size, and their marks
    std::unique_ptr<unsigned char[]> output_buffer;
    std::unique_ptr<segy::record_mark[]> output_marks;
};

// All of them; false when any could not be had.
bool allocate_work_buffers(work_buffers& buffers);

}  // namespace trimbora::run
