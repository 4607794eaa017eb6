#pragma once

#include <string>
#include <vector>

namespace trimbora::platform {

// Standard error is a terminal (a console window on Windows), where a person reads it.
bool standard_error_is_terminal();

// The program's arguments as UTF-8, whatever code page the system hands them over in: on
// Windows taken again from the wide command line (and the console set to show UTF-8), elsewhere
// argv as it is. `argv` points into `strings` and ends with a null pointer.
struct utf8_arguments {
    std::vector<std::string> strings;
    std::vector<char*> argv;
    int argc() const { return static_cast<int>(strings.size()); }
};
utf8_arguments program_arguments(int argc, char** argv);

}  // namespace trimbora::platform
