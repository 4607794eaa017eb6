#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace trimbora::platform {

// One option a program reads, by its spellings ("-o" and "--output" are one option).
struct option_row {
    std::string_view name = {};        // the name a program asks for, such as "--record"
    std::string_view other_name = {};  // a second spelling, or empty
    bool takes_value = false;          // the next argument is its value, whatever it holds
};

// What a program's command line holds: its options and how many names follow them.
struct command_line_table {
    std::span<const option_row> options = {};
    std::size_t least_names = 0;
    std::size_t most_names = 0;
    std::string_view names =
        {};  // the names as the usage gives them, for "missing ..." and "too many"
    // Every argument but a leading "--" is a name, "-1001.dat" too; "--help" and "--version"
    // count only as the one argument. The converter's command line, which has no options.
    bool only_names = false;
};

enum class command_request : std::uint8_t { run, help, version, usage_error };

struct given_option {
    std::string_view name;  // the row's `name`, whichever spelling was given
    std::string value;
};

struct parsed_command_line {
    command_request request = command_request::run;
    std::vector<given_option> options;  // in the order given
    std::vector<std::string> names;
    std::string error;  // why, for a usage error
};

// Reads `arguments` (the program's name not among them) by the one rule of every program:
// "--help" and "-h" ask for the help, "--version" for the version, wherever they come before
// "--" and whatever else is wrong; "--" ends the options, so that what follows is a name even
// where it begins with "-"; a lone "-" is a name. An option not in the table, an option without
// its value, or a count of names outside the table's is a usage error, the first one met.
parsed_command_line parse_command_line(const command_line_table& table,
                                       std::span<const std::string> arguments);

// The value of the last `name` given, or null.
const std::string* last_value(const parsed_command_line& parsed, std::string_view name);
bool given(const parsed_command_line& parsed, std::string_view name);

}  // namespace trimbora::platform
