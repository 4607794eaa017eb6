#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace trimbora::testing {

// A fresh directory under the system's temporary directory, removed with everything in it.
std::filesystem::path make_temp_dir();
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
    int status = -1;
    std::string output;
    std::string errors;
};
struct run_options {
    // Writes past this many bytes fail with "File too large" (SIGXFSZ ignored).
    std::optional<std::uint64_t> file_size_limit;
    bool errors_to_terminal = false;  // standard error a pseudo-terminal, not a pipe
};
run_result run_trimbora(const std::filesystem::path& dir, const std::vector<std::string>& args,
                        const run_options& options = {});
// Any built program, the same way.
run_result run_program(const std::string& program, const std::filesystem::path& dir,
                       const std::vector<std::string>& args, const run_options& options = {});

// Little-endian fields of an output file.
std::int16_t word_at_byte(const std::vector<unsigned char>& bytes, std::size_t offset);
std::int32_t int32_at_byte(const std::vector<unsigned char>& bytes, std::size_t offset);
std::uint32_t bits32_at_byte(const std::vector<unsigned char>& bytes, std::size_t offset);

}  // namespace trimbora::testing
