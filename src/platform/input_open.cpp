#include "platform/input_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace trimbora::platform {

opened_file open_regular_file(const std::string& name) {
    opened_file opened;
    // Non-blocking, so that a FIFO without a writer does not hold the open; only a regular file
    // is read, and it is read blocking.
    const int descriptor = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        opened.error_number = errno;
        return opened;
    }
    struct stat file {};
    const bool described = ::fstat(descriptor, &file) == 0;
    if (!described || !S_ISREG(file.st_mode)) {
        opened.error_number = !described ? errno : S_ISDIR(file.st_mode) ? EISDIR : 0;
        opened.not_regular = described && !S_ISDIR(file.st_mode);
        ::close(descriptor);
        return opened;
    }
    // The status flags are the open's own, so they are set without being asked for first: read
    // only, blocking.
    static_cast<void>(::fcntl(descriptor, F_SETFL, 0));
    opened.descriptor = descriptor;
    opened.size = static_cast<std::uint64_t>(file.st_size);
    return opened;
}

opened_input open_regular_input(const std::string& name) {
    const opened_file file = open_regular_file(name);
    opened_input opened{nullptr, file.size, file.error_number, file.not_regular};
    if (file.descriptor < 0) return opened;
    opened.stream = ::fdopen(file.descriptor, "rb");
    if (!opened.stream) {
        opened.error_number = errno;
        ::close(file.descriptor);
    }
    return opened;
}

}  // namespace trimbora::platform
