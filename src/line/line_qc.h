#pragma once

#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "qc/line_checks.h"
#include "qc/line_reduction.h"
#include "qc/record_measures.h"
#include "survey/walk_events.h"

// trimbora-line's QC, heard in the conversion's own walk: each file's traces as the recorder's
// counts (before completion scales them) with the strings that place them, measured when the
// file ends; the line's checks and reduction once every record is in.
namespace trimbora::line {

// One trace of the record being read: its counts and what its strings say.
struct qc_trace {
    std::vector<float> counts;
    std::int32_t channel = 0;
    bool channel_given = false;
    double group_x = 0;
    int trace_id = 0;
    std::string trace_type;
    double delay = 0;
    double sample_interval = 0;
};

struct line_qc {
    qc::thresholds limits;
    qc::workspace buffers;
    // The record being read: its traces kept from file to file, so that a warm run allocates
    // nothing per trace.
    std::vector<qc_trace> traces;
    std::size_t trace_count = 0;
    qc::record_facts current;
    // A large record is measured on a thread of its own while the walk reads the next file: its
    // traces stay here meanwhile (one record at most in flight), measured with `buffers`.
    std::vector<qc_trace> measured_traces;
    qc::record_input measured;
    std::future<qc::record_result> measuring;
    // Every record measured, in recording order.
    std::vector<std::string> labels;  // the files' names
    std::vector<qc::record_facts> facts;
    std::vector<qc::record_result> results;
};

void qc_file_begins(line_qc& qc);
// Before each trace's strings (and once more where a file has no more traces).
void qc_trace_begins(line_qc& qc);
void qc_string_read(line_qc& qc, const survey::string_read& read);
void qc_samples_decoded(line_qc& qc, const survey::decoded_samples& decoded);
void qc_trace_finished(line_qc& qc, const survey::finished_trace& trace);
// A file that wrote traces becomes a record: measured now, or for a large one begun on its own
// thread once the record before it is done.
void qc_file_ended(line_qc& qc, const survey::file_end& end);
// Every record handed over is measured and its result in `results`.
void qc_wait(line_qc& qc);

// The line as the report gives it.
struct line_qc_report {
    qc::line_result line;
    std::vector<qc::line_check> checks;
};
line_qc_report finish_line_qc(line_qc& qc);

// The report's line of the record measured last, as it stands alone (no line faults taken out):
// what a run that takes shots one by one says of each. Empty before any record.
std::string last_record_line(line_qc& qc);

}  // namespace trimbora::line
