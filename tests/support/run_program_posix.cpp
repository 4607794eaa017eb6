#include "support/test_files.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#ifndef TRIMBORA_BINARY
#error "TRIMBORA_BINARY must name the built converter"
#endif

// Starting the built programs on a POSIX system: fork, exec, pipes, a pseudo-terminal, limits,
// preloaded faults and signals. The Windows form is run_program_windows.cpp.
namespace trimbora::testing {

temp_dir::temp_dir() {
    // mkdtemp writes the chosen name over the six X characters, so it needs a writable string,
    // which holds the real path afterwards.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "trimbora-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

// The stream brings data and size up to date when it is flushed or closed, which is why text()
// flushes before it reads them. The buffer is the caller's to free, after fclose has finished with
// it.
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

// qemu-user says on the program's standard error when a signal ended the emulated program; that
// line is the emulator's, not the program's.
std::string without_emulator_lines(std::string errors) {
#if defined(TRIMBORA_PROGRAMS_EMULATED)
    // Each round removes one message from its first character through its line break, or to the
    // end of the text if no break follows.
    for (std::size_t at; (at = errors.find("qemu: uncaught target signal")) != std::string::npos;) {
        const std::size_t end = errors.find('\n', at);
        errors.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
    }
#endif
    return errors;
}

std::string read_all(int descriptor) {
    std::string text;
    char chunk[4096];
    ssize_t got;
    while ((got = read(descriptor, chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<std::size_t>(got));
    return text;
}

// A program run as another user must stand where that user may enter: a build tree in a home
// folder that only its owner enters (Debian makes them 0700) is not. Such a run starts copies of
// the program and of the library it preloads, in a fresh 0755 folder under /tmp (not TMPDIR,
// which may be as private), removed when the run has ended.
std::filesystem::path folder_every_user_enters() {
    std::string pattern = "/tmp/trimbora-programs-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    std::filesystem::permissions(
        pattern, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                     std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                     std::filesystem::perms::others_exec);
    return pattern;
}

std::string copy_into(const std::filesystem::path& folder, const std::string& file) {
    const std::filesystem::path copy = folder / std::filesystem::path(file).filename();
    std::filesystem::copy_file(file, copy);  // keeps the mode: the program stays executable
    return copy.string();
}

}  // namespace

run_result run_trimbora(const std::filesystem::path& dir, const std::vector<std::string>& args,
                        const run_options& options) {
    return run_program(TRIMBORA_BINARY, dir, args, options);
}

running_program start_program(const std::string& program_path, const std::filesystem::path& dir,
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
    // The smallest pipe the system allows, so that a test fills it with little output.
    if (options.small_output_pipe) fcntl(out_pipe[0], F_SETPIPE_SZ, 4096);
    std::string program = program_path;
    std::string preload = !options.preload.empty()  ? options.preload
                          : !options.faults.empty() ? TRIMBORA_IO_FAULTS
                                                    : "";
    std::filesystem::path copies;
    std::string guest_program;  // the emulated program behind an emulator's wrapper
    if (options.user) {
        copies = folder_every_user_enters();
#if defined(TRIMBORA_PROGRAMS_EMULATED)
        std::filesystem::create_directory(copies / "guest");
        std::filesystem::permissions(copies / "guest", std::filesystem::perms::owner_all |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::group_exec |
                                                           std::filesystem::perms::others_read |
                                                           std::filesystem::perms::others_exec);
        guest_program =
            copy_into(copies / "guest", (std::filesystem::path(TRIMBORA_GUEST_PROGRAMS_DIR) /
                                         std::filesystem::path(program).filename())
                                            .string());
#endif
        program = copy_into(copies, program);
        if (!preload.empty()) preload = copy_into(copies, preload);
    }
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        dup2(out_pipe[1], STDOUT_FILENO);
        dup2(error_ends[1], STDERR_FILENO);
        for (int d : {out_pipe[0], out_pipe[1], error_ends[0], error_ends[1]})
            close(d);
        if (chdir(dir.c_str()) != 0) _exit(127);
        // The program starts with every signal at its default, whatever the test runner did.
        for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ})
            std::signal(signal_number, SIG_DFL);
        for (const auto& [name, value] : options.environment)
            setenv(name.c_str(), value.c_str(), 1);
        if (!guest_program.empty()) setenv("TRIMBORA_GUEST_PROGRAM", guest_program.c_str(), 1);
        if (!options.faults.empty()) {
            for (const auto& [name, value] : options.faults)
                setenv(("TRIMBORA_FAULT_" + name).c_str(), value.c_str(), 1);
            const rlimit no_core{0, 0};
            if (setrlimit(RLIMIT_CORE, &no_core) != 0) _exit(127);
        }
        if (options.file_size_limit) {
            const rlimit limit{*options.file_size_limit, *options.file_size_limit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
        }
        if (options.address_space_limit) {
            const rlimit limit{*options.address_space_limit, *options.address_space_limit};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
        }
        if (options.user && (setgid(*options.user) != 0 || setuid(*options.user) != 0)) _exit(127);
        if (!preload.empty()) {
#if defined(TRIMBORA_PROGRAMS_EMULATED)
            // The emulator's wrapper hands it to the emulated program (QEMU_SET_ENV).
            setenv("TRIMBORA_GUEST_PRELOAD", preload.c_str(), 1);
#else
            setenv("LD_PRELOAD", preload.c_str(), 1);
#endif
            // A sanitized program wants its runtime first; the preloaded library comes before.
            const char* asan = std::getenv("ASAN_OPTIONS");
            const std::string with_order = std::string(asan ? asan : "") +
                                           (asan && *asan ? ":" : "") + "verify_asan_link_order=0";
            setenv("ASAN_OPTIONS", with_order.c_str(), 1);
        }
        if (options.time_limit_seconds) alarm(*options.time_limit_seconds);
        std::vector<char*> argv;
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
    return running_program{child, out_pipe[0], error_ends[0], copies};
}

running_program start_trimbora(const std::filesystem::path& dir,
                               const std::vector<std::string>& args, const run_options& options) {
    return start_program(TRIMBORA_BINARY, dir, args, options);
}

namespace {
// True when the process sleeps in a write to a pipe. Where the kernel hides the wait channel,
// sleeping at all is taken for it.
bool sleeps_writing_to_pipe(pid_t pid) {
    std::ifstream stat_file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat_line;
    std::getline(stat_file, stat_line);
    // The line reads like "12 (name) S 1", and the name may itself hold spaces or brackets, so the
    // state letter is found two characters after the last closing bracket.
    const std::size_t after_name = stat_line.rfind(')');
    if (after_name == std::string::npos || after_name + 2 >= stat_line.size() ||
        stat_line[after_name + 2] != 'S')
        return false;
    std::ifstream wchan_file("/proc/" + std::to_string(pid) + "/wchan");
    std::string wchan;
    std::getline(wchan_file, wchan);
    return wchan.empty() || wchan == "0" || wchan.find("pipe_write") != std::string::npos;
}
}  // namespace

bool wait_until_output_pipe_full(const running_program& program) {
    const int capacity = fcntl(program.output, F_GETPIPE_SZ);
    for (int waited_ms = 0; waited_ms < 60000; ++waited_ms) {
        int queued = 0;
        // A full pipe alone is not enough, since the program may still be running towards its next
        // write; it must also be asleep in that write.
        if (ioctl(program.output, FIONREAD, &queued) == 0 && queued >= capacity &&
            sleeps_writing_to_pipe(program.pid))
            return true;
        int status = 0;
        if (waitpid(program.pid, &status, WNOHANG) == program.pid) return false;
        usleep(1000);
    }
    return false;
}

namespace {
bool signal_pending(pid_t pid, int signal_number) {
    std::ifstream status_file("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // Signal n is bit n - 1 of the hexadecimal mask: SIGTERM, 15, is 0x4000. The label before the
    // mask is seven characters long.
    const unsigned long long bit = 1ull << (signal_number - 1);
    while (std::getline(status_file, line))
        if ((line.starts_with("SigPnd:") || line.starts_with("ShdPnd:")) &&
            (std::stoull(line.substr(7), nullptr, 16) & bit) != 0)
            return true;
    return false;
}
}  // namespace

bool signal_while_blocked(const running_program& program, int signal_number) {
    if (kill(program.pid, signal_number) != 0) return false;
    for (int waited_ms = 0; waited_ms < 60000; ++waited_ms) {
        // A signal that is no longer pending has been taken by the program, and sleeping in the
        // pipe write again shows that it went on writing instead of ending.
        if (!signal_pending(program.pid, signal_number) && sleeps_writing_to_pipe(program.pid))
            return true;
        int status = 0;
        if (waitpid(program.pid, &status, WNOHANG) == program.pid) return false;
        usleep(1000);
    }
    return false;
}

run_result finish_program(running_program& program) {
    run_result result;
    result.output = read_all(program.output);
    close(program.output);
    int wait_status = 0;
    waitpid(program.pid, &wait_status, 0);
    // A terminal's master reports an error rather than the end once the child is gone, so it is
    // read after the child ended, when all it wrote is waiting.
    result.errors = without_emulator_lines(read_all(program.errors));
    close(program.errors);
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    result.signal_number = WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0;
    if (!program.copies.empty()) std::filesystem::remove_all(program.copies);
    return result;
}

run_result run_program(const std::string& program_path, const std::filesystem::path& dir,
                       const std::vector<std::string>& args, const run_options& options) {
    running_program program = start_program(program_path, dir, args, options);
    return finish_program(program);
}

}  // namespace trimbora::testing
