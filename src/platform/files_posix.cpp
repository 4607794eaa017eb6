/*
 * Linux system calls behind the shared file operations, most of them one call whose result is
 * turned into a bool, a size or an identity. The functions share no state: a caller passes a
 * descriptor or a name, and errno carries the reason of a failed call. Positioned reads and writes
 * leave the descriptor's own position alone, while write_some goes on from it and
 * truncate_to_start resets it.
 */
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace trimbora::platform {

int open_for_writing(const std::string& name) {
    return ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
}

bool file_stamp(const std::string& name, std::uint64_t& size, std::int64_t& modified) {
    struct stat file {};
    // Both outputs stay untouched on false, as they are set only after this check.
    if (::stat(name.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) return false;
    size = static_cast<std::uint64_t>(file.st_size);
    // Seconds are widened to 64 bits before scaling: 2 s and 5 ns give 2000000005.
    modified = static_cast<std::int64_t>(file.st_mtim.tv_sec) * 1000000000 + file.st_mtim.tv_nsec;
    return true;
}

int close_file(int descriptor) {
    return ::close(descriptor);
}

std::int64_t write_some(int descriptor, const void* data, std::size_t size) {
    return ::write(descriptor, data, size);
}

std::int64_t read_some_at(int descriptor, void* data, std::size_t size, std::uint64_t offset) {
    for (;;) {
        const ssize_t n = ::pread(descriptor, data, size, static_cast<off_t>(offset));
        // An interrupted pread has transferred nothing, so the same call can be repeated
        // unchanged.
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

bool regular_file_size(int descriptor, std::uint64_t& size) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return false;
    if (!S_ISREG(status.st_mode)) {
        // Setting 0 clears any stale errno, so that a device or pipe is told apart from a failed
        // fstat.
        errno = S_ISDIR(status.st_mode) ? EISDIR : 0;
        return false;
    }
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

bool write_at(int descriptor, const void* data, std::size_t size, std::uint64_t offset) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (done < size) {
        // A short write goes on where it stopped: if 6 of 10 bytes went, the next call writes 4 at
        // offset + 6.
        const ssize_t n =
            ::pwrite(descriptor, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // A zero return sets no errno and would repeat for ever, so it is reported as a full disk.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool seekable(int descriptor) {
    return ::lseek(descriptor, 0, SEEK_CUR) >= 0;
}

bool reserving_space_pays(int descriptor) {
    struct stat status {};
    struct statfs system {};
    return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
           ::fstatfs(descriptor, &system) == 0 && system.f_type != TMPFS_MAGIC;
}

void reserve_file_space(int descriptor, std::uint64_t size) {
    // Mode 0 also grows the file to `size`, unlike the call in reserve_space_ahead, which does not
    // ask reserving_space_pays either.
    if (reserving_space_pays(descriptor))
        static_cast<void>(::fallocate(descriptor, 0, 0, static_cast<off_t>(size)));
}

void reserve_space_ahead(int descriptor, std::uint64_t offset, std::uint64_t length) {
    static_cast<void>(::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset),
                                  static_cast<off_t>(length)));
}

bool truncate_to(int descriptor, std::uint64_t length) {
    return ::ftruncate(descriptor, static_cast<off_t>(length)) == 0;
}

bool truncate_to_start(int descriptor) {
    // ftruncate does not move the position; without the seek the next write would leave a hole of
    // zeros before it.
    return ::ftruncate(descriptor, 0) == 0 && ::lseek(descriptor, 0, SEEK_SET) == 0;
}

bool is_regular_file(const std::string& name) {
    struct stat status {};
    return ::stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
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

std::FILE* open_stream(const std::string& name, const char* mode) {
    return std::fopen(name.c_str(), mode);
}

}  // namespace trimbora::platform
