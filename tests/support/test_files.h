#pragma once

#include <sys/types.h>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace trimbora::testing {

// A fresh directory under the system's temporary directory, removed with everything in it.
struct temp_dir {
    std::filesystem::path path;
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
    std::filesystem::path operator/(const std::string& name) const { return path / name; }
};

void write_text(const std::filesystem::path& path, const std::string& text);
std::vector<unsigned char> read_bytes(const std::filesystem::path& path);
// The file's bytes as they are, in a string.
std::string text_of(const std::filesystem::path& path);
// Every name in the folder as UTF-8, sorted: to see what a step or a run left behind.
std::vector<std::string> names_in(const std::filesystem::path& dir);
// The path as UTF-8, as the program's own names are (on Windows not the code page's).
std::string utf8_of(const std::filesystem::path& path);
// Whether a test of the shared real lines fails where one is missing (in CI: CI=true, or
// TRIMBORA_REQUIRE_REALDATA set) rather than skipping.
bool realdata_required();
// The text's lines, without their line ends (a last line without one counts too).
std::vector<std::string> lines_of(const std::string& text);
// Writes `text` to the descriptor in one platform::write_some; the test fails where the file
// takes less.
void write_whole(int descriptor, const std::string& text);

// Captures what is printed to a FILE* console, for in-process tests.
struct captured_console {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* stream;
    captured_console();
    ~captured_console();
    captured_console(const captured_console&) = delete;
    captured_console& operator=(const captured_console&) = delete;
    std::string text();
};

// The built converter run in `dir` with `args`: its standard output, what reached its standard
// error, and its exit status (0-255; on Windows the exit code's low byte, so -1 is 255 as on
// POSIX). On Windows its CR LF line ends are read as LF, as a console shows them.
struct run_result {
    int status = -1;  // 128 + n for a child that signal n ended
    std::string output;
    std::string errors;
    int signal_number = 0;  // the signal that ended the child, or 0
};
struct run_options {
    // Writes past this many bytes fail (SIGXFSZ at its default: the program must ignore it).
    std::optional<std::uint64_t> file_size_limit;
    // The most address space the program may map (RLIMIT_AS), so that memory runs out in it.
    std::optional<std::uint64_t> address_space_limit;
    bool errors_to_terminal = false;  // standard error a pseudo-terminal, not a pipe
    bool small_output_pipe = false;   // standard output a pipe of the smallest size
    std::optional<unsigned> user;     // run as this user and group id (the tests run as root)
    std::string preload;              // a library the program is started with (LD_PRELOAD)
    // Variables added to the program's environment.
    std::vector<std::pair<std::string, std::string>> environment;
    // Faults caused at an exact point of the run (tests/support/io_faults.cpp, preloaded unless
    // `preload` names another library); no core file is written when one ends the program by
    // SIGQUIT.
    std::vector<std::pair<std::string, std::string>> faults;
    // The child is ended by SIGALRM (status 142) after this many seconds.
    std::optional<unsigned> time_limit_seconds;
};

// A program started in `dir`, its standard output and error still to be read.
struct running_program {
    pid_t pid;
    int output;
    int errors;
    std::filesystem::path copies;  // where a run as another user started from, or empty
};
running_program start_trimbora(const std::filesystem::path& dir,
                               const std::vector<std::string>& args,
                               const run_options& options = {});
running_program start_program(const std::string& program, const std::filesystem::path& dir,
                              const std::vector<std::string>& args,
                              const run_options& options = {});
// True once the program's standard output pipe is full and the program sleeps in a write to it,
// which a signal then breaks off; false when the program ended first.
bool wait_until_output_pipe_full(const running_program& program);
// Sends the signal to a program blocked as above and waits until it has taken it and sleeps in
// a write to the pipe again, so that the signal met the blocked write whatever the speed.
bool signal_while_blocked(const running_program& program, int signal_number);
// Reads everything the program writes, and waits for its end.
run_result finish_program(running_program& program);
run_result run_trimbora(const std::filesystem::path& dir, const std::vector<std::string>& args,
                        const run_options& options = {});
// Any built program, the same way.
run_result run_program(const std::string& program, const std::filesystem::path& dir,
                       const std::vector<std::string>& args, const run_options& options = {});

// What a run in `dir` that finds no dictionary prints, for the run's first name and count; or,
// given a name and a reason, one that cannot use the dictionary of that name.
std::string missing_dictionary_lines(const std::filesystem::path& dir, const std::string& first,
                                     const std::string& count,
                                     const std::string& name = "segykeyw.ord",
                                     const std::string& reason = "No such file or directory");

// `to` names the file `from`: a symbolic link, or a copy where the system makes none (wine).
void link_or_copy(const std::filesystem::path& from, const std::filesystem::path& to);

// Little-endian fields of an output file.
std::int16_t word_at_byte(const std::vector<unsigned char>& bytes, std::size_t offset);
std::int32_t int32_at_byte(const std::vector<unsigned char>& bytes, std::size_t offset);
std::uint32_t bits32_at_byte(const std::vector<unsigned char>& bytes, std::size_t offset);

}  // namespace trimbora::testing
