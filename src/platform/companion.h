#pragma once

#include <string>
#include <vector>

// Another program of this package run as a child: found beside the running program, started
// without a shell, its output and errors taken in while it runs.
namespace trimbora::platform {

// The path of the program `name` in the folder of the running program, where it is there and
// can be run; empty where it is not (or where this system runs no companions).
std::string companion_path(const std::string& name);

struct companion_run {
    bool started = false;  // false: errno-style reason in `error_number`
    int error_number = 0;
    int status = -1;        // its exit status, where it exited
    int signal_number = 0;  // the signal that ended it, where one did
    std::string output, errors;
};

// Runs `path` with `arguments` (after its own name), its standard input empty, until it ends.
companion_run run_companion(const std::string& path, const std::vector<std::string>& arguments);

}  // namespace trimbora::platform
