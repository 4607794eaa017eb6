#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "support/test_files.h"

#ifndef TRIMBORA_BINARY
#error "TRIMBORA_BINARY must name the built converter"
#endif

// The POSIX side of the test support: temporary directories, in-memory consoles and the built
// programs started with fork and exec.
namespace trimbora::testing {

std::filesystem::path make_temp_dir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "trimbora-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

captured_console::captured_console() : stream(open_memstream(&data, &size)) {}
captured_console::~captured_console() {
    if (stream) std::fclose(stream);
    std::free(data);
}
std::string captured_console::text() {
    std::fflush(stream);
    return std::string(data, size);
}

namespace {

std::string read_all(int descriptor) {
    std::string text;
    char chunk[4096];
    ssize_t got;
    while ((got = read(descriptor, chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<std::size_t>(got));
    return text;
}

}  // namespace

run_result run_program(const std::string& program_path, const std::filesystem::path& dir,
                       const std::vector<std::string>& args, const run_options& options) {
    int out_pipe[2];
    int error_ends[2];  // [0] read by the test, [1] the child's standard error
    if (pipe(out_pipe) != 0) throw std::runtime_error("pipe failed");
    if (options.errors_to_terminal) {
        if (openpty(&error_ends[0], &error_ends[1], nullptr, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty failed");
    } else if (pipe(error_ends) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        dup2(out_pipe[1], STDOUT_FILENO);
        dup2(error_ends[1], STDERR_FILENO);
        for (int d : {out_pipe[0], out_pipe[1], error_ends[0], error_ends[1]})
            close(d);
        if (chdir(dir.c_str()) != 0) _exit(127);
        if (options.file_size_limit) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*options.file_size_limit, *options.file_size_limit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
        }
        std::vector<char*> argv;
        std::string program = program_path;
        argv.push_back(program.data());
        std::vector<std::string> copies(args);
        for (std::string& arg : copies)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(out_pipe[1]);
    close(error_ends[1]);
    run_result result;
    result.output = read_all(out_pipe[0]);
    close(out_pipe[0]);
    int wait_status = 0;
    waitpid(child, &wait_status, 0);
    // A terminal's master reports an error rather than the end once the child is gone, so it is
    // read after the child ended, when all it wrote is waiting.
    result.errors = read_all(error_ends[0]);
    close(error_ends[0]);
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    return result;
}

run_result run_trimbora(const std::filesystem::path& dir, const std::vector<std::string>& args,
                        const run_options& options) {
    return run_program(TRIMBORA_BINARY, dir, args, options);
}

}  // namespace trimbora::testing
