#pragma once

#include <cstdint>
#include <vector>

namespace trimbora::look {

// What the display needs of one trace: its header fields by meaning and its samples as floats.
struct trace {
    std::int32_t record = 0;             // field record number, bytes 9-12
    std::int32_t channel = 0;            // trace number within the record, bytes 13-16
    std::int32_t source_point = 0;       // energy source point, bytes 17-20
    std::int32_t offset = 0;             // source to group distance as stored, bytes 37-40
    std::int16_t identification = 0;     // trace identification code, bytes 29-30 (2 = dead)
    std::int16_t coordinate_scalar = 0;  // bytes 71-72
    std::int32_t group_x = 0;            // receiver position as stored, bytes 81-84
    std::int16_t delay_ms = 0;           // delay recording time, bytes 109-110
    std::uint16_t interval_us = 0;       // sample interval, bytes 117-118
    std::int16_t year = 0, day = 0, hour = 0, minute = 0, second = 0;  // bytes 157-166
    std::uint16_t count = 0;        // samples in the file, bytes 115-116
    std::uint64_t file_offset = 0;  // where its header begins in the file
    std::uint64_t file_number = 0;  // 1-based number in the file
    // The samples as drawn, each standing for `thinned` samples of the file (1 unless a record
    // too large for memory was read as each trace's envelope, see read_samples).
    std::vector<float> samples;
    std::uint32_t thinned = 1;
};

// The traces of one field record, in file order.
struct record {
    std::int32_t number = 0;
    std::vector<trace> traces;
};

// A trace drawn as dead: marked so by its identification code, or without any non-zero sample.
bool is_dead(const trace& t);

// The file's traces grouped by field record number, records in the order they first appear.
std::vector<record> group_by_record(std::vector<trace> traces);

}  // namespace trimbora::look
