// Preloaded into a program under test (LD_PRELOAD) to cause, at an exact point of its run, what
// another process or the user would cause at a random one:
//   TRIMBORA_FAULT_AT_READ=N   the fault happens just before the program's N-th pread
//   TRIMBORA_FAULT_AT_WRITE=N  or just before its N-th write to a file (descriptors above 2)
//   TRIMBORA_FAULT_AT_CREATE=N or just before its N-th open that may create a file
//   TRIMBORA_FAULT_TRUNCATE=SIZE:PATH  the fault cuts PATH to SIZE bytes
//   TRIMBORA_FAULT_FOLDER=PATH         the fault makes PATH a folder that is not empty, a name
//                                      no file can be renamed over
//   TRIMBORA_FAULT_SIGNAL=SIGNO        the fault sends the program SIGNO
//   TRIMBORA_FAULT_AFTER_MS=MS         ... MS milliseconds later (for a write that then blocks)
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int reads = 0;
int writes = 0;
int creates = 0;

void fault_if_due(const char* variable, int count) {
    const char* at = std::getenv(variable);
    if (!at || std::atoi(at) != count) return;
    if (const char* cut = std::getenv("TRIMBORA_FAULT_TRUNCATE")) {
        const char* colon = std::strchr(cut, ':');
        if (colon) {
            if (truncate(colon + 1, std::atoll(cut)) != 0) std::abort();
        }
    }
    if (const char* folder = std::getenv("TRIMBORA_FAULT_FOLDER")) {
        char inside[4096];
        std::snprintf(inside, sizeof inside, "%s/inside", folder);
        if (mkdir(folder, 0755) != 0 || mkdir(inside, 0755) != 0) std::abort();
    }
    const char* signal = std::getenv("TRIMBORA_FAULT_SIGNAL");
    if (!signal) return;
    const char* after = std::getenv("TRIMBORA_FAULT_AFTER_MS");
    if (!after) {
        kill(getpid(), std::atoi(signal));
        return;
    }
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = std::atoi(signal);
    timer_t timer;
    if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) std::abort();
    const long ms = std::atol(after);
    itimerspec when{};
    when.it_value.tv_sec = ms / 1000;
    when.it_value.tv_nsec = ms % 1000 * 1000000;
    if (timer_settime(timer, 0, &when, nullptr) != 0) std::abort();
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
    static const auto real = next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    fault_if_due("TRIMBORA_FAULT_AT_READ", ++reads);
    return real(fd, buffer, count, offset);
}

ssize_t pread64(int fd, void* buffer, size_t count, off_t offset) {
    static const auto real = next<ssize_t (*)(int, void*, size_t, off_t)>("pread64");
    fault_if_due("TRIMBORA_FAULT_AT_READ", ++reads);
    return real(fd, buffer, count, offset);
}

ssize_t write(int fd, const void* buffer, size_t count) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    if (fd > 2) fault_if_due("TRIMBORA_FAULT_AT_WRITE", ++writes);
    return real(fd, buffer, count);
}

int open(const char* path, int flags, ...) {
    static const auto real = next<int (*)(const char*, int, ...)>("open");
    mode_t mode = 0;
    if (flags & O_CREAT) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
        fault_if_due("TRIMBORA_FAULT_AT_CREATE", ++creates);
    }
    return real(path, flags, mode);
}

}  // extern "C"
