/*
 * Answers the terminal question through isatty and copies argv into strings the result owns.
 */
#include <unistd.h>

#include "platform/console.h"

namespace trimbora::platform {

bool standard_error_is_terminal() {
    return ::isatty(STDERR_FILENO) != 0;
}

utf8_arguments program_arguments(int argc, char** argv) {
    utf8_arguments arguments;
    arguments.strings.assign(argv, argv + argc);
    // Pointers are taken once strings is full, since growing it could move them.
    for (std::string& s : arguments.strings)
        arguments.argv.push_back(s.data());
    arguments.argv.push_back(nullptr);
    return arguments;
}

}  // namespace trimbora::platform
