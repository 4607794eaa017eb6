#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "picture/draw_record.h"
#include "platform/command_line.h"
#include "qc/thresholds.h"

namespace trimbora::look {

struct command {
    std::filesystem::path file;
    std::vector<std::int32_t> records;  // empty: every record of the file
    std::filesystem::path directory;    // empty: the file's own directory
    display_options display;
    bool qc = false;  // mark the traces QC flags
    qc::thresholds qc_limits;
};

struct parsed_command {
    command what;
    bool help = false;
    bool version = false;
    std::string error;  // non-empty when the arguments make no command
};

// trimbora-look's options and its one name, for the front end.
extern const platform::command_line_table command_line;

// The command the front end's reading makes, its values checked.
parsed_command command_of(const platform::parsed_command_line& parsed);
parsed_command parse_command_line(const std::vector<std::string>& arguments);

extern const char* const usage_text;

}  // namespace trimbora::look
