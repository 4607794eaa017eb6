#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "line/line_files.h"
#include "survey/survey_walk.h"

// A line's recordings: consecutive files with the same sample interval and sample count, each
// written to an output of its own.
namespace trimbora::line {

// What a file's first trace says of its settings, read before anything is converted.
struct file_settings {
    bool read = false;                // its first trace was described; else it joins its neighbour
    std::uint32_t sample_count = 0;   // of its first trace
    std::string sample_interval;      // SAMPLE_INTERVAL as written, the file's or the trace's
    std::int64_t shot_sequence = -1;  // SHOT_SEQUENCE_NUMBER, where a string gives one
    std::int64_t raw_record = -1;     // RAW_RECORD
    // Its first trace was read whole, samples too, as the walk reads it: the file writes a trace,
    // and so is a shot of the converter's count. Only looked at where samples were read.
    bool writes_a_trace = false;
};

// Reads the file's descriptor, its strings and its first trace's descriptor and strings; with
// `samples` (room for seg2::max_samples) also that trace's samples.
file_settings read_file_settings(seg2::seg2_reader& reader, const std::string& path,
                                 std::uint32_t* samples = nullptr);

struct recording {
    std::size_t first = 0;  // index of its first file
    std::size_t count = 0;
    std::uint32_t sample_count = 0;
    std::string sample_interval;
    bool comes_back = false;  // the settings of an earlier recording again, after others
    std::string output;       // its output's path
};

// Groups the files; each output is named after its first file's name up to its first "."
// and ".sgy", inside `folder`.
std::vector<recording> group_recordings(const std::vector<line_file>& files,
                                        const std::vector<file_settings>& settings,
                                        const std::string& folder);

// The output name two recordings share, or empty.
std::string clashing_output(const std::vector<recording>& recordings);

}  // namespace trimbora::line
