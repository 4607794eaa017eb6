/*
 * Sorts an argument by exact, case-sensitive match; anything else, such as "--help=x" or an empty
 * string, is other, left to the caller.
 */
#include "platform/common_arguments.h"

namespace trimbora::platform {

common_argument common_argument_of(std::string_view argument) {
    if (argument == "--help") return common_argument::help;
    if (argument == "-h") return common_argument::short_help;
    if (argument == "--version") return common_argument::version;
    if (argument == "--") return common_argument::options_end;
    return common_argument::other;
}

}  // namespace trimbora::platform
