#pragma once

#include <memory>

#include "segy/output_file.h"
#include "survey/walk_storage.h"

namespace trimbora::run {

// The buffers a run reuses for every file and trace, allocated before anything else is done: the
// walk's, and the output's.
struct work_buffers {
    survey::walk_storage walk;
    // segy::output_buffer_count buffers of segy::output_buffer_size, and their marks
    std::unique_ptr<unsigned char[]> output_buffer;
    std::unique_ptr<segy::record_mark[]> output_marks;
};

// All of them; false when any could not be had.
bool allocate_work_buffers(work_buffers& buffers);

}  // namespace trimbora::run
