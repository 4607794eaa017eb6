#pragma once

#include <string>

namespace trimbora::strings {

enum class output_kind { report, csv, suggest };

struct options {
    output_kind output = output_kind::report;
    std::string dictionary;  // empty: segykeyw.ord in the current directory, if there
    bool dictionary_given = false;
    const char* first_seg2file = nullptr;
    const char* number_of_files = nullptr;
    bool help = false;
    bool version = false;
};

// False, with `error` saying why, when the arguments do not fit the usage.
bool parse_options(int argc, const char* const* argv, options& parsed, std::string& error);

inline constexpr const char* usage_text =
    "Usage: trimbora-strings [--csv | --suggest] [--dictionary FILE] first_seg2file "
    "number_of_files";

// Exit statuses.
namespace status {
inline constexpr int reported = 0;
inline constexpr int usage = 1;       // wrong arguments, or a first name or count refused
inline constexpr int dictionary = 2;  // --dictionary FILE cannot be read
inline constexpr int no_input = 3;    // no file of the sequence could be read
inline constexpr int no_memory = 4;   // the read buffers, or later memory, cannot be had
inline constexpr int stopped = 5;     // another failure of the system stopped the report
}  // namespace status

}  // namespace trimbora::strings
