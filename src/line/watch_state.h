#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "keywords/keyword_table.h"
#include "line/line_report.h"
#include "line/line_run.h"
#include "line/recordings.h"
#include "line/standard_writer.h"
#include "line/watch_folder.h"
#include "line/watch_output.h"
#include "line/watch_report.h"
#include "line/watch_taken.h"
#include "qc/record_measures.h"
#include "qc/thresholds.h"
#include "survey/walk_storage.h"

// The watch's state and the small steps its parts share.
namespace trimbora::line {

// Everything a watch keeps from poll to poll.
struct watch_state {
    watch_state(const line_options& given, line_account& to)
        : options(given), account(to), limits(given.qc_limits) {}

    const line_options& options;
    line_account& account;
    std::string folder;
    keywords::keyword_table dictionary;
    survey::walk_storage storage;
    qc::thresholds limits;
    qc::workspace measuring;
    watched_line measured;  // the records of this watch's shots
    folder_view view;
    std::map<std::string, taken_file> taken;  // by own name, this watch's and earlier ones'
    std::set<std::string> said;               // names whose change, renaming or fault was said
    std::set<std::string> said_left_out;      // not SEG-2 (yet: a recorder may still write it)
    std::set<std::string> not_whole;          // settled, yet pointing past their end
    std::vector<std::string> outputs;         // every output of the line
    std::optional<watched_output> current;    // the recording files are taken into
    std::uint64_t order = 0;
    std::int32_t shot = 1;
    std::map<std::int32_t, std::string> numbers_taken;  // the names' recorder numbers
    std::int32_t last_number = -1;
    std::uint64_t files_taken = 0;
    std::uint64_t traces = 0;
};

// A line of the watch's report, on its way at once.
void say(watch_state& s, const std::string& text);

// The options of an output whose recording begins with `first_file`.
writer_options output_options(const line_options& options, const std::string& first_file);

// The path of a file of the watched folder.
std::string path_of(const watch_state& s, const std::string& name);

// What the file's first trace says of its settings.
file_settings settings_of(watch_state& s, const std::string& path);

// The recording's settings, from the first of its files that has them.
void adopt_settings(watched_output& output, const file_settings& settings);

// Throws watch_interrupted where a stopping signal has come.
void stop_if_interrupted();

}  // namespace trimbora::line
