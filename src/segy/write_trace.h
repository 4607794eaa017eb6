#pragma once

#include <cstdint>
#include <cstdio>

#include "segy/header_record.h"
#include "segy/output_file.h"

namespace trimbora::segy {

// Writes the reel header while `reel_pending` is set (clearing it), with its fixed fields taken
// from this trace, then the trace header and the trace's samples. Ends the run with status 6 when
// a record cannot be written whole.
void write_trace(output_file& out, headers& headers, bool& reel_pending, std::int16_t trace_count,
                 const std::uint32_t* samples, std::uint32_t sample_count, std::FILE* console);

// Stores the reel header's fixed fields from the first trace written.
void set_reel_fixed_fields(reel_header& reel, const trace_header& trace, std::int16_t trace_count,
                           std::uint32_t sample_count);

}  // namespace trimbora::segy
