#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "qc/line_checks.h"
#include "qc/line_reduction.h"
#include "qc/thresholds.h"

// The words of a QC report, shared by the programs that check records (trimbora-line as it
// converts or watches a folder, trimbora-show on a SEG-Y file). Each line is given without its
// line end.
namespace trimbora::words {

// "dead", "weak", ..., "noisy before time 0": the report's name of a flag.
std::string_view flag_name(qc::trace_flag flag);
// "dead", ..., "noisy_before_time_zero": its key in JSON.
std::string_view flag_key(qc::trace_flag flag);
// "clean" (no flag), "flagged" (flags, not bad), "bad", "misfire", "misfire, bad".
std::string_view verdict(const qc::record_result& record);
// The channels flagged so, in receiver order.
std::vector<std::int32_t> flagged_channels(const qc::record_result& record, qc::trace_flag flag);

// One record: "QC 1001.dat FFID 1001: 24 seismic traces, dead 3 7, clipped 12: bad". `label`
// names the record (its file).
std::string qc_record_line(std::string_view label, std::int64_t field_record,
                           const qc::record_result& record);

// "QC line fault: channel 20 weak in every record".
std::string qc_fault_line(const qc::line_fault& fault);

// "QC line: FFID 1003-1004 missing before 1005.dat", with the records' labels and facts.
std::string qc_check_line(const qc::line_check& check, const std::vector<std::string>& labels,
                          const std::vector<qc::record_facts>& facts);

// "QC summary: 9 records, 1 bad, 0 misfires, 1 line fault, 2 line findings".
std::string qc_summary_line(const qc::line_result& line, std::size_t checks);

// "QC thresholds: --qc-dead 0.0001 --qc-weak 0.1 ...": every one, as used.
std::string qc_thresholds_line(const qc::thresholds& limits);

// The whole report: the thresholds, a line per record, the line faults, the line's checks and
// the summary. `labels` and `facts` are the records', in the order of `line.records`.
std::vector<std::string> qc_report_lines(const qc::thresholds& limits,
                                         const std::vector<std::string>& labels,
                                         const std::vector<qc::record_facts>& facts,
                                         const qc::line_result& line,
                                         const std::vector<qc::line_check>& checks);

}  // namespace trimbora::words
