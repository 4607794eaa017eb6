#include "platform/staged_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string_view>

namespace trimbora::platform {

namespace {

constexpr int write_flags = O_WRONLY | O_CLOEXEC | O_NOCTTY;

// The folder part of a path, with its slash ("data/" for "data/1001.sgy"); empty for a bare name.
std::string_view folder_of(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

std::string_view base_of(std::string_view path) {
    return path.substr(folder_of(path).size());
}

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
                                      : std::string(folder_of(path)) + std::string(named);
    }
    errno = ELOOP;
    return false;
}

std::string temporary_name(const std::string& target, int attempt) {
    std::string name = target;
    name.append(".trimbora-").append(std::to_string(::getpid()));
    if (attempt > 1) name.append("-").append(std::to_string(attempt));
    name.append(".part");
    return name;
}

// A new temporary beside `target`; -1, with errno set, when the folder allows none.
int create_temporary(const std::string& target, std::string& temporary_path) {
    constexpr int most_attempts = 100;
    for (int attempt = 1; attempt <= most_attempts; ++attempt) {
        std::string candidate = temporary_name(target, attempt);
        const int descriptor = ::open(candidate.c_str(), write_flags | O_CREAT | O_EXCL, 0666);
        if (descriptor >= 0) {
            temporary_path = std::move(candidate);
            return descriptor;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// The temporary takes over what the replaced file's owner and readers rely on. Each step may be
// refused (only root gives a file to another user); the file is then written as created.
void take_over_ownership(int descriptor, const struct stat& old) {
    struct stat now {};
    if (::fstat(descriptor, &now) != 0) return;
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        if (::fchown(descriptor, old.st_uid, old.st_gid) != 0)
            static_cast<void>(::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid));
    }
    // After the owner: a change of owner clears the set-user-ID and set-group-ID bits.
    static_cast<void>(::fchmod(descriptor, old.st_mode & 07777));
}

void open_in_place(staged_output& out) {
    out.in_place = true;
    out.descriptor = ::open(out.final_path.c_str(), write_flags | O_CREAT, 0666);
    out.error_number = out.descriptor < 0 ? errno : 0;
}

int close_descriptor(staged_output& out) {
    if (out.descriptor < 0) return 0;
    const int descriptor = out.descriptor;
    out.descriptor = -1;
    return ::close(descriptor) == 0 ? 0 : errno;
}

void remove_temporary(staged_output& out) {
    if (!out.temporary_exists()) return;
    static_cast<void>(::unlink(out.temporary_path.c_str()));
    out.temporary_path.clear();
}

}  // namespace

staged_output open_staged_output(const std::string& path) {
    staged_output out;
    out.final_path = path;
    out.target_path = path;
    if (!follow_links(out.target_path)) {
        out.error_number = errno;
        return out;
    }
    struct stat existing {};
    out.existed = ::stat(out.target_path.c_str(), &existing) == 0;
    if (out.existed && (!S_ISREG(existing.st_mode) || existing.st_nlink > 1)) {
        open_in_place(out);
        return out;
    }
    // A file its owner protected from writing is refused, not replaced.
    if (out.existed && ::faccessat(AT_FDCWD, out.target_path.c_str(), W_OK, AT_EACCESS) != 0) {
        out.error_number = errno;
        return out;
    }
    if (base_of(out.target_path).empty()) {
        out.error_number = EISDIR;
        return out;
    }
    out.descriptor = create_temporary(out.target_path, out.temporary_path);
    if (out.descriptor < 0) {
        open_in_place(out);
        return out;
    }
    if (out.existed) take_over_ownership(out.descriptor, existing);
    return out;
}

staged_result commit_staged_output(staged_output& out) {
    if (const int error_number = close_descriptor(out); error_number != 0) {
        remove_temporary(out);
        return {staged_step::close, error_number};
    }
    if (!out.temporary_exists()) return {};
    if (::rename(out.temporary_path.c_str(), out.target_path.c_str()) != 0)
        return {staged_step::rename, errno};
    out.temporary_path.clear();
    return {};
}

void discard_staged_output(staged_output& out) {
    static_cast<void>(close_descriptor(out));
    remove_temporary(out);
}

staged_result commit_empty_staged_output(staged_output& out) {
    const bool staged = out.temporary_exists();
    discard_staged_output(out);
    if (!staged || out.existed) return {};
    const int descriptor = ::open(out.target_path.c_str(), write_flags | O_CREAT, 0666);
    if (descriptor < 0) return {staged_step::create, errno};
    if (::close(descriptor) != 0) return {staged_step::close, errno};
    return {};
}

}  // namespace trimbora::platform
