#pragma once

#include <cstdint>
#include <string_view>

namespace trimbora::platform {

// The arguments the companion programs read alike. Every one answers "--help" and "--version";
// "-h" (the usage too) and "--" (the end of the options: what follows is a name even where it
// begins with "-") a program takes where its usage has them. What it then prints, and with which
// status, each program decides.
enum class common_argument : std::uint8_t {
    other,        // none of them: one of the program's own options, or a name
    help,         // "--help"
    short_help,   // "-h"
    version,      // "--version"
    options_end,  // "--"
};

common_argument common_argument_of(std::string_view argument);

}  // namespace trimbora::platform
