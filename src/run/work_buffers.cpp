/*
 * Tries every allocation even after an earlier one has failed, then reports them together. Nothrow
 * new leaves a null pointer instead of throwing, so on false some buffers may be held and others
 * null.
 */
#include "run/work_buffers.h"

#include <new>

namespace trimbora::run {

bool allocate_work_buffers(work_buffers& buffers) {
    const bool walk = survey::allocate_walk_storage(buffers.walk);
    buffers.output_buffer.reset(
        new (std::nothrow) unsigned char[segy::output_buffer_count * segy::output_buffer_size]);
    buffers.output_marks.reset(new (std::nothrow)
                                   segy::record_mark[segy::output_buffer_count *
                                                     segy::marks_needed(segy::output_buffer_size)]);
    return walk && buffers.output_buffer && buffers.output_marks;
}

}  // namespace trimbora::run
