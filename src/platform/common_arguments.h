#pragma once

#include <cstdint>
#include <string_view>

namespace trimbora::platform {

// The arguments every program reads alike, by their exact spelling: "--help", "-h" (the help too,
// but a name to the converter), "--version" and "--" (the end of the options: what follows is a
// name even where it begins with "-"). The front end (command_line.h) reads them.
enum class common_argument : std::uint8_t {
    other,        // none of them: one of the program's own options, or a name
    help,         // "--help"
    short_help,   // "-h"
    version,      // "--version"
    options_end,  // "--"
};

common_argument common_argument_of(std::string_view argument);

}  // namespace trimbora::platform
