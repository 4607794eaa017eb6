#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "look/draw_record.h"

namespace trimbora::look {

struct command {
    std::filesystem::path file;
    std::vector<std::int32_t> records;  // empty: every record of the file
    std::filesystem::path directory;    // empty: the file's own directory
    display_options display;
};

struct parsed_command {
    command what;
    bool help = false;
    bool version = false;
    std::string error;  // non-empty when the arguments make no command
};

parsed_command parse_command_line(const std::vector<std::string>& arguments);

extern const char* const usage_text;

}  // namespace trimbora::look
