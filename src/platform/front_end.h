#pragma once

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/main_guard.h"
#include "platform/standard_descriptors.h"

namespace trimbora::platform {

// What a program says for its command line and when it cannot go on, for `run_program`.
struct program_interface {
    const char* name = nullptr;  // "trimbora-look": before each of its messages and in --version
    std::string_view version;
    command_line_table table = {};
    const char* usage = "";  // the usage lines, each ending in "\n"
    const char* help = "";   // what --help prints after them (may be "")
    int usage_status = 2;
    // Memory that cannot be had, anywhere in the run: this line on standard error, or
    // `say_out_of_memory` where the program says it otherwise; then this status.
    const char* memory_line = "out of memory";
    int memory_status = 0;
    void (*say_out_of_memory)() = nullptr;
    int failure_status = 0;  // another exception that ends the run, said as "stopped by a failure"
    int (*say_failure)(const char* what) = nullptr;  // the status, where the program says it itself
};

namespace front_end_detail {

void say_memory(const program_interface& program);
int say_failure(const program_interface& program, const char* what);
// Help, version or a usage error said as `program`'s; the status.
int answer(const program_interface& program, const parsed_command_line& parsed);

// Memory cannot be had by operator new: thrown as std::bad_alloc, unless even the exception
// cannot be had (memory gone at the start of a run: std::terminate would end the program with no
// word). Then the memory line is said here and the program ends with its status.
template <const program_interface& Program>
void memory_ran_out() {
    void* room_to_throw = std::malloc(1024);
    if (!room_to_throw) {
        std::fflush(nullptr);  // what the program printed before, then the line
        say_memory(Program);
        std::fflush(nullptr);
        std::_Exit(Program.memory_status);
    }
    std::free(room_to_throw);
    throw std::bad_alloc();
}

// A thread the system cannot start for want of memory says so as std::system_error.
inline bool for_want_of_memory(const std::system_error& e) {
    return e.code() == std::errc::not_enough_memory ||
           e.code() == std::errc::resource_unavailable_try_again;
}

}  // namespace front_end_detail

// A command line the table took but the program refuses (a value out of its range): said as a
// usage error, `why` then the usage on standard error; the usage status.
int refuse_usage(const program_interface& program, const std::string& why);

// Flushes standard output; false, said on standard error as `program`'s, when what it printed
// did not all arrive (a full disk, a closed pipe).
bool standard_output_written(const program_interface& program);

// Every program's main: the missing standard descriptors opened, the arguments as UTF-8, the
// command line read by `Program`'s table; help, version and usage errors answered (unless
// `Program.table.only_names`, whose body answers them), else `body(parsed)` run. Whatever
// escapes ends the program with its memory or failure line and status.
template <const program_interface& Program, typename Body>
int run_program(int argc, char** argv, Body&& body) {
    open_missing_standard_descriptors();
    std::set_new_handler(&front_end_detail::memory_ran_out<Program>);
    auto out_of_memory = [] {
        front_end_detail::say_memory(Program);
        return Program.memory_status;
    };
    return guard_main(
        [&] {
            try {
                const utf8_arguments arguments = program_arguments(argc, argv);
                const parsed_command_line parsed =
                    parse_command_line(Program.table, std::span(arguments.strings).subspan(1));
                if (parsed.request != command_request::run && !Program.table.only_names)
                    return front_end_detail::answer(Program, parsed);
                return body(parsed);
            } catch (const std::system_error& e) {
                if (!front_end_detail::for_want_of_memory(e)) throw;
                return out_of_memory();
            }
        },
        out_of_memory,
        [](const char* what) { return front_end_detail::say_failure(Program, what); });
}

}  // namespace trimbora::platform
