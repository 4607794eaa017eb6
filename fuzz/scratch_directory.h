#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace trimbora::fuzzing {

// A private directory for one fuzzing process (under TMPDIR, /dev/shm in fuzz/run-fuzzers), so
// parallel jobs never share files, removed when the process ends. With `enter`, it becomes the
// working directory: corpus and artifact paths given to the fuzzer must then be absolute.
inline std::filesystem::path make_scratch_directory(const char* what, bool enter) {
    std::string dir =
        (std::filesystem::temp_directory_path() / (std::string(what) + "-XXXXXX")).string();
    if (!mkdtemp(dir.data()) || (enter && chdir(dir.c_str()) != 0)) {
        std::perror(what);
        std::abort();
    }
    static std::filesystem::path removed_at_exit;
    removed_at_exit = dir;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(removed_at_exit, ignored);
    });
    return dir;
}

}  // namespace trimbora::fuzzing
