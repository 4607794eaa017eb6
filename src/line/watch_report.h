#pragma once

#include <string>
#include <vector>

#include "qc/line_reduction.h"
#include "qc/record_input.h"
#include "qc/record_measures.h"
#include "seg2/format_error.h"
#include "seg2/seg2_reader.h"

// What a watch says of each shot it takes: the record's QC verdict and its flagged channels, in
// a few words after the shot's line.
namespace trimbora::line {

// One file's traces as QC reads them: the recorder's counts, and the strings the measures use.
struct watched_record {
    std::vector<std::vector<float>> counts;  // per trace
    std::vector<std::string> trace_types;    // per trace, TRACE_TYPE's value
    qc::record_input input;                  // its spans into the two above
};

// Reads the file's traces into `record`; false when it does not read to its end. `samples` has
// room for seg2::max_samples.
bool read_watched_record(seg2::seg2_reader& reader, const std::string& path, std::uint32_t* samples,
                         watched_record& record);

// The record's verdict in the QC report's words ("clean", "flagged", "bad", "misfire", "misfire,
// bad"), then the flagged channels by kind:
// "bad: dead 3 41; weak 12".
std::string qc_verdict_words(const qc::record_result& result);

// The records a watch has measured, and the line faults it has said: a channel flagged the same
// way in every shot so far is one fault of the line, said once, not a bad shot each time.
struct watched_line {
    std::vector<qc::record_result> records;
    std::vector<qc::line_fault> faults;
    bool last_bad = false, last_misfire = false;  // the last shot's verdict, the faults out
};

// Adds the shot's record: its words as qc_verdict_words gives them, the line's faults left out;
// in `news`, a line for each line fault the shot brings ("line fault: channel 3 dead in every
// shot so far") and each it ends ("channel 3 no longer dead in every shot").
std::string watched_shot_words(watched_line& line, qc::record_result record,
                               const qc::thresholds& limits, std::vector<std::string>& news);

}  // namespace trimbora::line
