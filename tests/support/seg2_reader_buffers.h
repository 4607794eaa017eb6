#pragma once

#include <cstdint>
#include <vector>

#include "seg2/decode_samples.h"
#include "seg2/input_file.h"
#include "seg2/seg2_file.h"
#include "seg2/seg2_reader.h"

namespace trimbora::testing {

// The buffers the SEG-2 reader needs, at the sizes a run gives it, zero-filled, for tests that
// read below the walk.
struct seg2_reader_buffers {
    std::vector<unsigned char> input = std::vector<unsigned char>(seg2::input_buffer_size);
    std::vector<std::uint32_t> trace_pointers = std::vector<std::uint32_t>(seg2::max_traces);
    std::vector<unsigned char> raw = std::vector<unsigned char>(seg2::raw_buffer_size);
    std::vector<std::uint32_t> samples = std::vector<std::uint32_t>(seg2::max_samples);
};

inline seg2::seg2_reader make_reader(seg2_reader_buffers& buffers) {
    return seg2::seg2_reader(buffers.input.data(), buffers.input.size(),
                             buffers.trace_pointers.data(), buffers.raw.data());
}

}  // namespace trimbora::testing
