// Preloaded into a program under test: closing a staged output's temporary (a name ending in
// ".part") fails with EIO after the descriptor is closed, as a network file system reports a
// write-back failure at close. Every other close is the C library's.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

extern "C" int close(int descriptor) {
    using close_function = int (*)(int);
    static const auto real_close = reinterpret_cast<close_function>(dlsym(RTLD_NEXT, "close"));
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    const ssize_t length = readlink(link, target, sizeof target);
    const bool staged =
        length > 0 && std::string_view(target, static_cast<std::size_t>(length)).ends_with(".part");
    const int result = real_close(descriptor);
    if (!staged || result != 0) return result;
    errno = EIO;
    return -1;
}
