#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/files.h"
#include "platform/path_names.h"

namespace trimbora::platform {

int open_for_reading(const std::string& name) {
    return ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
}

int open_for_writing(const std::string& name) {
    return ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
}

int close_file(int descriptor) {
    return ::close(descriptor);
}

std::int64_t write_some(int descriptor, const void* data, std::size_t size) {
    for (;;) {
        const ssize_t n = ::write(descriptor, data, size);
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

bool read_at(int descriptor, void* data, std::size_t size, std::uint64_t offset) {
    auto* bytes = static_cast<unsigned char*>(data);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n =
            ::pread(descriptor, bytes + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool write_at(int descriptor, const void* data, std::size_t size, std::uint64_t offset) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n =
            ::pwrite(descriptor, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool regular_file_size(int descriptor, std::uint64_t& size) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return false;
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

bool truncate_to_start(int descriptor) {
    return ::ftruncate(descriptor, 0) == 0 && ::lseek(descriptor, 0, SEEK_SET) == 0;
}

bool file_size(const std::string& name, std::uint64_t& size) {
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0) return false;
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

bool identify_file(const std::string& name, file_id& id) {
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0) return false;
    id = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    return true;
}

bool same_file(const std::string& a, const std::string& b) {
    file_id first;
    file_id second;
    return identify_file(a, first) && identify_file(b, second) && first == second;
}

int create_temporary_beside(const std::string& target, std::string& name) {
    const std::size_t own = own_name_start(target);
    std::string pattern = target.substr(0, own) + "." + target.substr(own) + ".XXXXXX";
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) return -1;
    // mkstemp makes the file private; it gets the permissions a new file would.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(descriptor, 0666 & ~mask) != 0) {
        const int error_number = errno;
        ::close(descriptor);
        ::unlink(pattern.c_str());
        errno = error_number;
        return -1;
    }
    name = pattern;
    return descriptor;
}

bool replace_file(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool remove_file(const std::string& name) {
    return ::unlink(name.c_str()) == 0;
}

std::FILE* open_stream(const std::string& name, const char* mode) {
    return std::fopen(name.c_str(), mode);
}

bool seek_stream(std::FILE* stream, std::uint64_t offset) {
    return ::fseeko(stream, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool stream_end(std::FILE* stream, std::uint64_t& size) {
    if (::fseeko(stream, 0, SEEK_END) != 0) return false;
    const off_t end = ::ftello(stream);
    if (end < 0) return false;
    size = static_cast<std::uint64_t>(end);
    return true;
}

}  // namespace trimbora::platform
