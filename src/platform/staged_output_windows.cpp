// The Windows form of platform/staged_output.h. Windows has no symbolic links a user makes in a
// line's folder, no owners to hand over and no hard-link count worth keeping, so the temporary
// simply stands beside the name given; a name that is not a regular file (NUL, CON, a folder) is
// written in place or refused as on POSIX systems.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/path_names.h"
#include "platform/staged_output.h"
#include "platform/windows_text.h"

namespace trimbora::platform {

namespace {

constexpr int write_flags = _O_WRONLY | _O_BINARY | _O_NOINHERIT;

std::string temporary_name(const std::string& target, int attempt) {
    std::string name = target;
    name.append(".trimbora-").append(std::to_string(GetCurrentProcessId()));
    if (attempt > 1) name.append("-").append(std::to_string(attempt));
    name.append(".part");
    return name;
}

int create_temporary(const std::string& target, std::string& temporary_path) {
    constexpr int most_attempts = 100;
    for (int attempt = 1; attempt <= most_attempts; ++attempt) {
        std::string candidate = temporary_name(target, attempt);
        const int descriptor = ::_wopen(wide_text(candidate).c_str(),
                                        write_flags | _O_CREAT | _O_EXCL, _S_IREAD | _S_IWRITE);
        if (descriptor >= 0) {
            temporary_path = std::move(candidate);
            return descriptor;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

void open_in_place(staged_output& out) {
    out.in_place = true;
    out.descriptor = open_for_writing(out.final_path);
    out.error_number = out.descriptor < 0 ? errno : 0;
}

int close_descriptor(staged_output& out) {
    if (out.descriptor < 0) return 0;
    const int descriptor = out.descriptor;
    out.descriptor = -1;
    return ::_close(descriptor) == 0 ? 0 : errno;
}

void remove_temporary(staged_output& out) {
    if (!out.temporary_exists()) return;
    static_cast<void>(::_wunlink(wide_text(out.temporary_path).c_str()));
    out.temporary_path.clear();
}

// MoveFileExW replaces an existing file, which std::rename refuses on Windows. A file another
// program holds open cannot be replaced; Windows calls that "access denied", which would send the
// user looking at permissions, so it is reported as the sharing violation it is.
int replace(const std::string& from, const std::string& to) {
    const std::wstring target = wide_text(to);
    if (MoveFileExW(wide_text(from).c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    DWORD code = GetLastError();
    if (code == ERROR_ACCESS_DENIED || code == ERROR_LOCK_VIOLATION) {
        const DWORD attributes = GetFileAttributesW(target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY) &&
            !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            code = ERROR_SHARING_VIOLATION;
    }
    set_errno_from_windows_error(code);
    return errno;
}

}  // namespace

staged_output open_staged_output(const std::string& path) {
    staged_output out;
    out.final_path = path;
    out.target_path = path;
    const std::wstring wide = wide_text(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    out.existed = attributes != INVALID_FILE_ATTRIBUTES;
    if (out.existed && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        out.error_number = EISDIR;
        return out;
    }
    // A file marked read-only is refused, not replaced.
    if (out.existed && (attributes & FILE_ATTRIBUTE_READONLY)) {
        out.error_number = EACCES;
        return out;
    }
    if (out.existed && !is_regular_file(path)) {  // a device: NUL, CON
        open_in_place(out);
        return out;
    }
    if (own_name_start(path) == path.size()) {
        out.error_number = EISDIR;
        return out;
    }
    out.descriptor = create_temporary(out.target_path, out.temporary_path);
    if (out.descriptor < 0) open_in_place(out);
    return out;
}

staged_result commit_staged_output(staged_output& out) {
    if (const int error_number = close_descriptor(out); error_number != 0) {
        remove_temporary(out);
        return {staged_step::close, error_number};
    }
    if (!out.temporary_exists()) return {};
    if (const int error_number = replace(out.temporary_path, out.target_path); error_number != 0)
        return {staged_step::rename, error_number};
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
    const int descriptor = open_for_writing(out.target_path);
    if (descriptor < 0) return {staged_step::create, errno};
    if (::_close(descriptor) != 0) return {staged_step::close, errno};
    return {};
}

}  // namespace trimbora::platform
