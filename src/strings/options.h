#pragma once

#include <string>

#include "platform/command_line.h"

namespace trimbora::strings {

enum class output_kind { report, csv, suggest };

struct options {
    output_kind output = output_kind::report;
    std::string dictionary;  // empty: segykeyw.ord in the current directory, if there
    bool dictionary_given = false;
    std::string first_seg2file;
    std::string number_of_files;
};

// trimbora-strings' options and its two names, for the front end.
extern const platform::command_line_table command_line;

// The options of a command line the front end took (the last of --csv and --suggest counts).
options options_of(const platform::parsed_command_line& parsed);

inline constexpr const char* usage_text =
    "Usage: trimbora-strings [--csv | --suggest] [--dictionary FILE] first_seg2file "
    "number_of_files\n";

// Exit statuses.
namespace status {
inline constexpr int reported = 0;
inline constexpr int dictionary = 1;  // --dictionary FILE cannot be read
inline constexpr int usage = 2;       // wrong arguments, or a first name or count refused
inline constexpr int no_input = 3;    // no file of the sequence could be read
inline constexpr int no_memory = 4;   // the read buffers, or later memory, cannot be had
inline constexpr int stopped = 5;     // another failure of the system stopped the report
}  // namespace status

}  // namespace trimbora::strings
