// The Windows form of platform/input_open.h. Windows has no FIFOs that a name opens; a folder
// cannot be opened as a file at all (the C library would say "Permission denied"), and a device
// such as NUL or CON holds no data to convert.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "platform/input_open.h"
#include "platform/windows_text.h"

namespace trimbora::platform {

opened_file open_regular_file(const std::string& name) {
    opened_file opened;
    const std::wstring wide = wide_text(name);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        opened.error_number = EISDIR;
        return opened;
    }
    const int descriptor = ::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (descriptor < 0) {
        opened.error_number = errno;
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
