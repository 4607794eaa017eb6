#include "run/work_buffers.h"

#include <new>

#include "seg2/decode_samples.h"
#include "seg2/seg2_file.h"

namespace trimbora::run {

bool allocate_work_buffers(work_buffers& buffers) {
    buffers.trace_pointer_table.reset(new (std::nothrow) std::uint32_t[seg2::max_traces]());
    buffers.sample_buffer.reset(new (std::nothrow) std::uint32_t[seg2::max_traces]());
    buffers.raw_buffer.reset(new (std::nothrow) unsigned char[seg2::raw_buffer_size]());
    return buffers.trace_pointer_table && buffers.sample_buffer && buffers.raw_buffer;
}

}  // namespace trimbora::run
