#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "findings/conversion_findings.h"
#include "keywords/keyword_table.h"
#include "line/standard_writer.h"
#include "segy/header_record.h"
#include "standard_format/rev2_headers.h"
#include "survey/walk_storage.h"

// A recording's output as a watch fills it: written in place, one shot at a time. A shot's trace
// records are made whole in memory, written after the shots before them, and only then is the
// reel header rewritten for them (its card 38's file count, its fixed-length flag and, for rev
// 2.1, its trace count): between shots the file is a whole SEG-Y file, byte for byte what
// trimbora-line writes of the same files. A stop in the middle of a shot cuts the file back to
// the shots before it.
namespace trimbora::line {

struct watched_output {
    std::string path;
    int descriptor = -1;
    // Its options, counts and reel state as standard_writer keeps them; never opened.
    std::unique_ptr<standard_writer> encoder;
    std::optional<segy::reel_header> reel;  // the converter's, from the first trace written
    standard_format::rev2_values first;     // of that trace
    findings::conversion_watch watch;       // carried from file to file as one walk carries it
    bool has_settings = false;              // of a file whose first trace was described
    std::uint32_t sample_count = 0;
    std::string sample_interval;
    std::uint64_t files = 0;  // taken into it
    std::uint64_t end = 0;    // bytes of its whole shots
};

// What one file taken came to.
struct taken_shot {
    std::uint64_t traces = 0;
    std::int32_t field_record = 0;      // its first trace's (bytes 9-12), once one is written
    std::vector<std::string> problems;  // reason lines: cut short, damaged, unknown format
    std::vector<std::string> warnings;  // values not what the strings say
};

// Opens `path` for writing in place, emptied; throws output_failed.
void begin_watched_output(watched_output& output, const std::string& path,
                          const writer_options& how);
// Opens an output an earlier watch filled, keeping its bytes; throws output_failed.
void reopen_watched_output(watched_output& output, const std::string& path,
                           const writer_options& how);

// Converts one file into the output's next shot and, unless `replay`, writes it and the reel
// header after it. A replay (of files an earlier watch took) only brings the output's counts up
// to them. `shot` is the number its traces take. Throws output_failed; a stopping signal met
// before the shot is written throws `watch_interrupted`, the output left as it was.
taken_shot take_into(watched_output& output, const std::string& path, std::int16_t file_number,
                     std::int16_t shot, const keywords::keyword_table& dictionary,
                     const survey::walk_storage& storage, bool replay);

// Writes the reel header as the shots so far make it; throws output_failed.
void rewrite_reel_header(watched_output& output);

// Cuts the file back to its whole shots and closes it; false with errno.
bool close_watched_output(watched_output& output);

struct watch_interrupted {
    int signal_number;
};

}  // namespace trimbora::line
