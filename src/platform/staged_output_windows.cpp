// The Windows steps of a staged output (platform/staged_output_steps.h). Windows has no symbolic
// links a user makes in a line's folder, no owners to hand over and no hard-link count worth
// keeping, so the temporary simply stands beside the name given; a name that is not a regular
// file (NUL, CON, a folder) is written in place or refused as on POSIX systems.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/staged_output_steps.h"
#include "platform/windows_text.h"

namespace trimbora::platform::staging {

way examine_target(staged_output& out, replaced_file&) {
    const DWORD attributes = GetFileAttributesW(wide_text(out.target_path).c_str());
    out.existed = attributes != INVALID_FILE_ATTRIBUTES;
    if (!out.existed) return way::staged;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        out.error_number = EISDIR;
        return way::refused;
    }
    // A file marked read-only is refused, not replaced.
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        out.error_number = EACCES;
        return way::refused;
    }
    if (!is_regular_file(out.target_path)) return way::in_place;  // a device: NUL, CON
    return way::staged;
}

int open_in_place(const std::string& name) {
    return open_for_writing(name);
}

int create_new_file(const std::string& name) {
    return ::_wopen(wide_text(name).c_str(),
                    _O_WRONLY | _O_BINARY | _O_NOINHERIT | _O_CREAT | _O_EXCL,
                    _S_IREAD | _S_IWRITE);
}

void take_over(int, const replaced_file&) {}

// MoveFileExW replaces an existing file, which std::rename refuses on Windows. A file another
// program holds open cannot be replaced; Windows calls that "access denied", which would send the
// user looking at permissions, so it is reported as the sharing violation it is.
int replace_file(const std::string& from, const std::string& to) {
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

void remove_file(const std::string& name) {
    static_cast<void>(::_wunlink(wide_text(name).c_str()));
}

unsigned long process_number() {
    return GetCurrentProcessId();
}

}  // namespace trimbora::platform::staging
