// The POSIX steps of a staged output (platform/staged_output_steps.h): the temporary stands
// beside the file a symbolic link names, takes over the replaced file's mode, owner and group,
// and a file with other hard links, a device or a FIFO is written in place.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string_view>

#include "platform/path_names.h"
#include "platform/staged_output_steps.h"

namespace trimbora::platform::staging {

namespace {

constexpr int write_flags = O_WRONLY | O_CLOEXEC | O_NOCTTY;

// Follows the symbolic links that the last part of `path` goes through, to the file they name
// (which need not exist). False, with errno set, when a link cannot be read or they loop.
bool follow_links(std::string& path) {
    constexpr int most_links = 40;  // as the kernel allows in one lookup
    for (int hops = 0; hops <= most_links; ++hops) {
        struct stat file {};
        if (::lstat(path.c_str(), &file) != 0) return errno == ENOENT;
        if (!S_ISLNK(file.st_mode)) return true;
        char link[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), link, sizeof link);
        if (length < 0) return false;
        if (static_cast<std::size_t>(length) == sizeof link) {
            errno = ENAMETOOLONG;
            return false;
        }
        const std::string_view named(link, static_cast<std::size_t>(length));
        path = named.starts_with('/') ? std::string(named)
                                      : path.substr(0, own_name_start(path)) + std::string(named);
    }
    errno = ELOOP;
    return false;
}

}  // namespace

way examine_target(staged_output& out, replaced_file& replaced) {
    if (!follow_links(out.target_path)) {
        out.error_number = errno;
        return way::refused;
    }
    struct stat existing {};
    out.existed = ::stat(out.target_path.c_str(), &existing) == 0;
    if (!out.existed) return way::staged;
    if (!S_ISREG(existing.st_mode) || existing.st_nlink > 1) return way::in_place;
    // A file its owner protected from writing is refused, not replaced.
    if (::faccessat(AT_FDCWD, out.target_path.c_str(), W_OK, AT_EACCESS) != 0) {
        out.error_number = errno;
        return way::refused;
    }
    replaced = {existing.st_mode, existing.st_uid, existing.st_gid};
    return way::staged;
}

int open_in_place(const std::string& name) {
    return ::open(name.c_str(), write_flags | O_CREAT, 0666);
}

int create_new_file(const std::string& name) {
    return ::open(name.c_str(), write_flags | O_CREAT | O_EXCL, 0666);
}

// Each step may be refused (only root gives a file to another user); the file is then written as
// created.
void take_over(int descriptor, const replaced_file& replaced) {
    struct stat now {};
    if (::fstat(descriptor, &now) != 0) return;
    if (now.st_uid != replaced.owner || now.st_gid != replaced.group) {
        if (::fchown(descriptor, replaced.owner, replaced.group) != 0)
            static_cast<void>(::fchown(descriptor, static_cast<uid_t>(-1), replaced.group));
    }
    // After the owner: a change of owner clears the set-user-ID and set-group-ID bits.
    static_cast<void>(::fchmod(descriptor, replaced.mode & 07777));
}

int replace_file(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void remove_file(const std::string& name) {
    static_cast<void>(::unlink(name.c_str()));
}

unsigned long process_number() {
    return static_cast<unsigned long>(::getpid());
}

}  // namespace trimbora::platform::staging
