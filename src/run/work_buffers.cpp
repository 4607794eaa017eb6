#include "run/work_buffers.h"

#include <new>

#include "seg2/decode_samples.h"
#include "seg2/input_file.h"
#include "seg2/seg2_file.h"

namespace trimbora::run {

namespace {

// Zero-filled through calloc rather than new[](): the system lends blocks this large as zero
// pages that take memory only once written, so the zeros cost nothing where a run never writes
// (the raw buffer of a little-endian survey, the samples beyond the first trace).
template <typename Item>
Item* zero_filled(std::size_t count) {
    return static_cast<Item*>(std::calloc(count, sizeof(Item)));
}

}  // namespace

bool allocate_work_buffers(work_buffers& buffers) {
    buffers.trace_pointer_table.reset(zero_filled<std::uint32_t>(seg2::max_traces));
    buffers.sample_buffer.reset(zero_filled<std::uint32_t>(seg2::max_samples));
    buffers.raw_buffer.reset(zero_filled<unsigned char>(seg2::raw_buffer_size));
    buffers.input_buffer.reset(new (std::nothrow) unsigned char[seg2::input_buffer_size]);
    buffers.output_buffer.reset(
        new (std::nothrow) unsigned char[segy::output_buffer_count * segy::output_buffer_size]);
    buffers.output_marks.reset(new (std::nothrow)
                                   segy::record_mark[segy::output_buffer_count *
                                                     segy::marks_needed(segy::output_buffer_size)]);
    return buffers.trace_pointer_table && buffers.sample_buffer && buffers.raw_buffer &&
           buffers.input_buffer && buffers.output_buffer && buffers.output_marks;
}

}  // namespace trimbora::run
