/*
 * Words and exit statuses for a program that does not simply run: help, version, refused usage,
 * lost memory and other failures. Each function takes them from the program's own description, and
 * the two failure messages give way to a hook where one is set. Help and version count as
 * successful only once standard output has been flushed.
 */
#include "platform/front_end.h"

#include <cerrno>

#include "platform/error_text.h"

namespace trimbora::platform::front_end_detail {

void say_memory(const program_interface& program) {
    if (program.say_out_of_memory) {
        program.say_out_of_memory();
        return;
    }
    std::fprintf(stderr, "%s: %s\n", program.name, program.memory_line);
}

int say_failure(const program_interface& program, const char* what) {
    if (program.say_failure) return program.say_failure(what);
    std::fprintf(stderr, "%s: stopped by a failure: %s\n", program.name, what ? what : "unknown");
    return program.failure_status;
}

int answer(const program_interface& program, const parsed_command_line& parsed) {
    switch (parsed.request) {
        case command_request::help:
            std::fputs(program.usage, stdout);
            std::fputs(program.help, stdout);
            return standard_output_written(program) ? 0 : program.failure_status;
        case command_request::version:
            // The version is a string_view, which need not end in a null, so its length is given
            // as the precision.
            std::printf("%s %.*s\n", program.name, static_cast<int>(program.version.size()),
                        program.version.data());
            return standard_output_written(program) ? 0 : program.failure_status;
        case command_request::usage_error:
        case command_request::run:
            break;
    }
    return refuse_usage(program, parsed.error);
}

}  // namespace trimbora::platform::front_end_detail

namespace trimbora::platform {

int refuse_usage(const program_interface& program, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n%s", program.name, why.c_str(), program.usage);
    return program.usage_status;
}

bool standard_output_written(const program_interface& program) {
    // The stream may hold an error from an earlier write while this flush succeeds; clearing errno
    // keeps an unrelated reason out of the message.
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    // Saved first, as the calls below may change errno.
    const int error_number = errno;
    std::fprintf(stderr, "%s: cannot write standard output%s%s\n", program.name,
                 error_number != 0 ? ": " : "",
                 error_number != 0 ? error_text(error_number).c_str() : "");
    return false;
}

}  // namespace trimbora::platform
