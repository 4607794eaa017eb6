/*
 * Finds a program in the running program's own folder and runs it as a child, collecting what it
 * prints. Two pipes carry the child's output and errors; both are drained to their end before the
 * child is waited for. Failures to start are returned as an error number with `started` left
 * false.
 */
#include "platform/companion.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

extern char** environ;

namespace trimbora::platform {

std::string companion_path(const std::string& name) {
    std::error_code failed;
    // The link leads to the running executable itself, so the search depends neither on the
    // working directory nor on PATH.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) return {};
    const std::string path = (self.parent_path() / name).string();
    struct stat found {};
    // Execute permission alone would let a folder through, hence the test for a regular file.
    if (::stat(path.c_str(), &found) != 0 || !S_ISREG(found.st_mode) ||
        ::access(path.c_str(), X_OK) != 0)
        return {};
    return path;
}

namespace {

struct spawn_actions {
    posix_spawn_file_actions_t actions;
    // The result of the init call; the destructor destroys the actions only where this is 0.
    int made = -1;
    spawn_actions() { made = posix_spawn_file_actions_init(&actions); }
    ~spawn_actions() {
        if (made == 0) posix_spawn_file_actions_destroy(&actions);
    }
    spawn_actions(const spawn_actions&) = delete;
    spawn_actions& operator=(const spawn_actions&) = delete;
};

// Skips ends that are -1, so it can be called on a pipe that was never opened.
void close_both(int (&ends)[2]) {
    for (int& end : ends)
        if (end >= 0) {
            ::close(end);
            end = -1;
        }
}

// Reads both pipes as the child writes them, so that neither fills and stops it, until both
// are closed.
void take_output(int output, int errors, companion_run& run) {
    pollfd ends[2] = {{output, POLLIN, 0}, {errors, POLLIN, 0}};
    std::string* into[2] = {&run.output, &run.errors};
    int open = 2;
    char buffer[4096];
    while (open > 0) {
        if (::poll(ends, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (int i = 0; i < 2; ++i) {
            // Any event leads to a read, not only POLLIN: a closed pipe may report a hang-up
            // alone, and the read then returns 0.
            if (ends[i].fd < 0 || ends[i].revents == 0) continue;
            const ssize_t got = ::read(ends[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                into[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                // poll ignores negative descriptors, so this end drops out while the other goes
                // on. The caller still closes the descriptor.
                ends[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

companion_run run_companion(const std::string& path, const std::vector<std::string>& arguments) {
    companion_run run;
    std::vector<std::string> words{path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into `words`, which must not change until the child is spawned.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int output[2] = {-1, -1}, errors[2] = {-1, -1};
    // Close-on-exec keeps the pipes' own descriptors out of the child, which gets only the copies
    // made as 1 and 2.
    if (::pipe2(output, O_CLOEXEC) != 0 || ::pipe2(errors, O_CLOEXEC) != 0) {
        run.error_number = errno;
        close_both(output);
        close_both(errors);
        return run;
    }
    spawn_actions actions;
    int failed = actions.made;
    // The spawn calls return their error instead of setting errno, and the first failure skips the
    // steps after it.
    if (failed == 0)
        failed = posix_spawn_file_actions_addopen(&actions.actions, 0, "/dev/null", O_RDONLY, 0);
    if (failed == 0) failed = posix_spawn_file_actions_adddup2(&actions.actions, output[1], 1);
    if (failed == 0) failed = posix_spawn_file_actions_adddup2(&actions.actions, errors[1], 2);
    pid_t child = -1;
    if (failed == 0)
        failed = posix_spawn(&child, path.c_str(), &actions.actions, nullptr, argv.data(), environ);
    ::close(output[1]);
    ::close(errors[1]);
    if (failed != 0) {
        run.error_number = failed;
        ::close(output[0]);
        ::close(errors[0]);
        return run;
    }
    run.started = true;
    // This can end only because the parent's write ends are closed above; an open one would hold
    // off the end of file forever.
    take_output(output[0], errors[0], run);
    ::close(output[0]);
    ::close(errors[0]);
    int how = 0;
    while (::waitpid(child, &how, 0) < 0)
        if (errno != EINTR) {
            run.error_number = errno;
            return run;
        }
    // An exit with 3 gives status 3 and signal 0; an end by signal 9 leaves status at -1.
    if (WIFEXITED(how)) run.status = WEXITSTATUS(how);
    if (WIFSIGNALED(how)) run.signal_number = WTERMSIG(how);
    return run;
}

}  // namespace trimbora::platform
