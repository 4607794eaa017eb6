#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace trimbora::segy {

// The SEG-Y output: records go through a large buffer of our own, each record appended whole, so
// a full disk shows up at the write of the record that could not be stored.
struct output_file {
    std::FILE* stream = nullptr;
    std::unique_ptr<unsigned char[]> buffer;
    std::size_t used = 0;
    bool failed = false;

    output_file() = default;
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;
    ~output_file();
};

inline constexpr std::size_t output_buffer_size = 1 << 20;

// Creates or empties the file ("wb"); false when it cannot be opened.
bool open_output(output_file& out, const std::string& name);

// Appends one record; false when some of it could not reach the file. A record that already
// stands where it would be appended (see samples_slot) is taken as it is.
bool write_record(output_file& out, const void* data, std::size_t size);

// Where the output buffer will hold the samples of a trace of `count` samples once a record of
// `header_bytes` bytes has been appended: a trace decoded and completed there is written without
// being copied. Makes room by handing the buffer to the file first when needed. Null when the
// trace cannot be placed so (the output has failed, or the trace would not fit).
std::uint32_t* samples_slot(output_file& out, std::size_t header_bytes, std::uint32_t count);

// Hands everything buffered to the file now; false on failure.
bool flush_output(output_file& out);

// Flushes and closes: 0 when both succeed and nothing failed before, -1 otherwise.
int close_output(output_file& out);

}  // namespace trimbora::segy
