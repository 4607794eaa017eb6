#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "line/segy_revision.h"
#include "platform/output_pipeline.h"
#include "platform/space_ahead.h"
#include "platform/staged_output.h"
#include "segy/header_record.h"
#include "standard_format/rev2_headers.h"
#include "standard_format/rev2_text.h"

// One output of a line, written as the walk completes its records: the standard big-endian copy
// straight from the converter's headers and samples, with no file between them; or the
// converter's own little-endian bytes. Staged beside its name as every output is: it takes the
// name only when committed.
namespace trimbora::line {

enum class output_bytes {
    standard,       // big-endian, by the revision asked for
    little_endian,  // the converter's own file
};

struct writer_options {
    output_bytes bytes = output_bytes::standard;
    segy_revision revision = segy_revision::rev2_1;
    bool ieee = false;
    standard_format::provenance made;  // rev 2.1: card 38 (its exact interval from the reel's)
};

// A write, the open or the commit that failed, with errno.
struct output_failed {
    std::string name;
    int error_number = 0;
};

struct standard_writer {
    explicit standard_writer(const writer_options& how);
    ~standard_writer();  // discards what was not committed
    standard_writer(const standard_writer&) = delete;
    standard_writer& operator=(const standard_writer&) = delete;

    writer_options options;
    platform::staged_output file;
    std::string name;
    std::unique_ptr<unsigned char[]> buffers;
    platform::output_pipeline pipeline;
    platform::space_ahead space;  // the blocks taken ahead of the writes, as the converter's
    std::size_t used = 0;
    std::uint64_t written = 0;
    std::uint64_t traces = 0;
    std::uint32_t reel_samples = 0;
    bool fixed_length = true;
    bool flag_given = false;       // the converter's reel header set the fixed-length flag itself
    std::uint16_t time_basis = 0;  // rev 2.1: every trace's 167-168
};

// Throws output_failed.
void open_writer(standard_writer& w, const std::string& name);
// `values`: what rev 2.1 holds beyond the converter's headers (its trace count left 0 until the
// commit); a rev 1 copy and the converter's own file pass them over.
void write_reel(standard_writer& w, const segy::reel_header& reel,
                const standard_format::rev2_values& values);
void write_trace_record(standard_writer& w, const segy::trace_header& header,
                        const std::uint32_t* samples, std::uint32_t count);
// The bytes write_reel and write_trace_record hand on, put at `out` instead (a reel header's
// segy::reel_header_bytes, a trace record's trace header and samples), the writer's counts kept
// alike: for an output written in place, shot by shot.
void encode_reel(standard_writer& w, const segy::reel_header& reel,
                 const standard_format::rev2_values& values, unsigned char* out);
void encode_trace_record(standard_writer& w, const segy::trace_header& header,
                         const std::uint32_t* samples, std::uint32_t count, unsigned char* out);
// Everything written, the fixed-length flag (and for rev 2.1 the trace count) set, the output
// given its name. Throws output_failed.
void commit_writer(standard_writer& w);

}  // namespace trimbora::line
