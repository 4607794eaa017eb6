#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "seg2/decode_samples.h"
#include "seg2/input_file.h"
#include "seg2/seg2_file.h"
#include "survey/survey_walk.h"

// The memory a walk reads with, owned: allocated once, before anything else is done, and lent to
// every file and trace of the walk. The converter and trimbora-strings allocate it alike.
namespace trimbora::survey {

// Gives back memory that came from std::calloc.
struct calloc_release {
    void operator()(void* memory) const { std::free(memory); }
};

// Sized for the largest trace a SEG-2 file may hold here (max_samples samples of 8 bytes). The
// trace pointers, samples and raw bytes are zero-filled: no byte of them holds anything but zero
// before a file puts it there.
struct walk_storage {
    std::unique_ptr<std::uint32_t[], calloc_release> trace_pointers;  // seg2::max_traces
    std::unique_ptr<std::uint32_t[], calloc_release> samples;  // seg2::max_samples, IEEE then IBM
    std::unique_ptr<unsigned char[], calloc_release> raw;      // seg2::raw_buffer_size bytes
    std::unique_ptr<unsigned char[]> input;                    // seg2::input_buffer_size bytes
};

namespace walk_storage_detail {

// Zero-filled through calloc rather than new[](): the system lends blocks this large as zero
// pages that take memory only once written, so the zeros cost nothing where a walk never writes
// (the raw buffer of a little-endian survey, the samples beyond the first trace).
template <typename Item>
Item* zero_filled(std::size_t count) {
    return static_cast<Item*>(std::calloc(count, sizeof(Item)));
}

}  // namespace walk_storage_detail

// All of it; false when any part could not be had.
inline bool allocate_walk_storage(walk_storage& storage) {
    using walk_storage_detail::zero_filled;
    storage.trace_pointers.reset(zero_filled<std::uint32_t>(seg2::max_traces));
    storage.samples.reset(zero_filled<std::uint32_t>(seg2::max_samples));
    storage.raw.reset(zero_filled<unsigned char>(seg2::raw_buffer_size));
    storage.input.reset(new (std::nothrow) unsigned char[seg2::input_buffer_size]);
    return storage.trace_pointers && storage.samples && storage.raw && storage.input;
}

// The storage as the walk takes it.
inline walk_buffers lend(const walk_storage& storage) {
    return {storage.input.get(), storage.trace_pointers.get(), storage.raw.get(),
            storage.samples.get()};
}

}  // namespace trimbora::survey
