// The Windows form of platform/input_open.h. Windows has no FIFOs that a name opens; a folder
// cannot be opened as a file at all (the C library would say "Permission denied"), and a device
// such as NUL or CON holds no data to convert. Inputs are opened sharing reading, writing and
// deleting with everyone, so that a recorder still writing, renaming or removing a file a watch
// reads never fails for it (the C library's open leaves deleting out).
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>

#include "platform/input_open.h"
#include "platform/windows_text.h"

namespace trimbora::platform {

namespace {

// What the C library's open says for the same failures, so that a missing input reads as
// before; any other code in Windows' own words.
int open_errno(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_TOO_MANY_OPEN_FILES:
            return EMFILE;
        default:
            set_errno_from_windows_error(code);
            return errno;
    }
}

}  // namespace

opened_file open_regular_file(const std::string& name) {
    opened_file opened;
    const std::wstring wide = wide_text(name);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        opened.error_number = EISDIR;
        return opened;
    }
    const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        opened.error_number = open_errno(GetLastError());
        return opened;
    }
    const int descriptor =
        ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        opened.error_number = errno;
        CloseHandle(handle);
        return opened;
    }
    struct _stati64 file {};
    const bool described = ::_fstati64(descriptor, &file) == 0;
    if (!described || (file.st_mode & _S_IFMT) != _S_IFREG) {
        opened.error_number = !described ? errno : 0;
        opened.not_regular = described;
        ::_close(descriptor);
        return opened;
    }
    opened.descriptor = descriptor;
    opened.size = static_cast<std::uint64_t>(file.st_size);
    return opened;
}

opened_input open_regular_input(const std::string& name) {
    const opened_file file = open_regular_file(name);
    opened_input opened{nullptr, file.size, file.error_number, file.not_regular};
    if (file.descriptor < 0) return opened;
    opened.stream = ::_fdopen(file.descriptor, "rb");
    if (!opened.stream) {
        opened.error_number = errno;
        ::_close(file.descriptor);
    }
    return opened;
}

}  // namespace trimbora::platform
