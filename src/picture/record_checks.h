#pragma once

#include <cstddef>
#include <vector>

#include "picture/gather.h"
#include "qc/line_reduction.h"
#include "qc/thresholds.h"
#include "segy/segy_reader.h"

namespace trimbora::look {

// What QC found in one record of the file.
struct record_check {
    // False for a record too long to hold whole: its samples, more than the limit.
    bool measured = false;
    std::size_t samples = 0;
    qc::record_result found;  // every flag, the line's faults among them
    // The record's verdict once the line's faults are taken out, as the line's QC gives it.
    bool bad = false, misfire = false;
    bool default_thresholds = true;  // measured at QC's default thresholds, not at others given
};

struct file_check {
    std::vector<record_check> records;        // one per record checked, in their order
    std::vector<qc::line_fault> line_faults;  // channels flagged alike in every record measured
};

// The record as QC takes it: the SEG-Y samples (QC's rules are ratios, so descaled samples do
// as well as counts), the trace id of bytes 29-30, receivers ordered by group x (bytes 81-84,
// its scalar applied) else by channel, the delay and the interval. It points into `r`.
qc::record_input qc_input(const record& r);

// Reads every sample of each record of `records` in turn, measures it and frees it again; then
// reduces the line. A record of more than `limit` samples is not measured. A stopping signal
// ends the checking early (the caller sees it pending). Throws segy::read_error as read_samples.
file_check check_records(segy::segy_reader& reader, std::vector<record>& records,
                         const qc::thresholds& limits, std::size_t limit);

}  // namespace trimbora::look
