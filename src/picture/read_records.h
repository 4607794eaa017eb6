#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "picture/gather.h"
#include "segy/segy_reader.h"

namespace trimbora::look {

// The most samples of one record held in memory at once (64 MiB as floats would be four times
// this): a larger record is read as each trace's envelope.
inline constexpr std::size_t record_sample_limit = std::size_t{4} << 20;

struct file_records {
    std::vector<record> records;        // those asked for, in the order they first appear
    std::vector<std::int32_t> numbers;  // every record number of the file, in that order
    // Where a file cut short ends: the trace the end cuts, and the last whole trace before it
    // (0 when there is none) with its record number.
    std::optional<segy::read_error> cut;
    std::uint64_t last_whole_trace = 0;
    std::int32_t last_record = 0;
};

// The records of a SEG-Y file (trimbora's little-endian output or its big-endian standard copy,
// IBM or IEEE samples), grouped by field record number; only those in `wanted` are kept unless it
// is empty. Their traces hold their header fields and where they are in the file, not yet their
// samples (read_samples). A file that ends inside a trace (its header or its samples) gives the
// whole traces before that one, and says where it was cut. Throws segy::read_error when the file
// is not such a SEG-Y file.
file_records read_records(const std::string& path, const std::vector<std::int32_t>& wanted);
// The same through `reader`, opened on the file here and kept for read_samples: its size stays
// the one the index saw, so a file cut since is file_shrank.
file_records read_records(segy::segy_reader& reader, const std::string& path,
                          const std::vector<std::int32_t>& wanted);

// Reads the samples of every trace of `r` through `reader` (open on the same file). A record of
// more than `limit` samples keeps, of each run of samples, its smallest and its largest in their
// order: the wiggle's envelope, which is what a picture of that many samples can show. Throws
// segy::read_error (file_shrank when the file was cut since it was indexed). With a finite
// `until_ms`, each trace keeps only its samples up to that time and the one after it.
void read_samples(segy::segy_reader& reader, record& r, std::size_t limit = record_sample_limit,
                  double until_ms = std::numeric_limits<double>::infinity());

// How many of the samples of `t` reach up to `until_ms` (milliseconds from time 0), with the
// one after it: all of them when it is infinite or the trace has no sample interval.
std::size_t samples_until(const trace& t, double until_ms);

// Where the picture of `r` ends for a limit of `until_ms`: the limit itself where it falls
// after the record's first sample; infinite (the record drawn whole) when the limit is
// infinite, falls at or before that first sample, or a trace has no sample interval (the record
// is drawn against sample numbers).
double drawn_limit_ms(const record& r, double until_ms);

// Frees the samples of `r` once drawn.
void release_samples(record& r);

}  // namespace trimbora::look
