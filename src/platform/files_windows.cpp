#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "platform/files.h"
#include "platform/windows_text.h"

namespace trimbora::platform {

int open_for_writing(const std::string& name) {
    return ::_wopen(wide_text(name).c_str(), _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
}

// The file system's own 100 ns times: the C library's stat keeps whole seconds only, and two
// files a recorder writes within a second would look alike.
bool file_stamp(const std::string& name, std::uint64_t& size, std::int64_t& modified) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(wide_text(name).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        set_errno_from_windows_error(GetLastError());
        return false;
    }
    size = std::uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow;
    const std::uint64_t ticks = std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32 |
                                data.ftLastWriteTime.dwLowDateTime;
    modified = static_cast<std::int64_t>(ticks) * 100;
    return true;
}

int close_file(int descriptor) {
    return ::_close(descriptor);
}

std::int64_t write_some(int descriptor, const void* data, std::size_t size) {
    // Straight to WriteFile: the C library's _write reports a write that the file took only in
    // part as a failure (the bytes taken unknown) and guesses an errno; WriteFile says how many
    // bytes went and, when none did, Windows' own reason. Blocks above 1 GiB go in several calls.
    const HANDLE file = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
    if (file == INVALID_HANDLE_VALUE) return -1;  // errno EBADF
    const auto chunk = static_cast<DWORD>(size < (1u << 30) ? size : (1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, data, chunk, &written, nullptr) && written == 0) {
        set_errno_from_windows_error(GetLastError());
        return -1;
    }
    return written;
}

// ReadFile at an offset given in an OVERLAPPED, the Windows form of pread: the descriptor's own
// position is not used, so two threads may read one file.
std::int64_t read_some_at(int descriptor, void* data, std::size_t size, std::uint64_t offset) {
    const HANDLE file = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
    if (file == INVALID_HANDLE_VALUE) return -1;  // errno EBADF
    const auto chunk = static_cast<DWORD>(size < (1u << 30) ? size : (1u << 30));
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!ReadFile(file, data, chunk, &got, &at)) {
        const DWORD code = GetLastError();
        if (code == ERROR_HANDLE_EOF) return 0;
        set_errno_from_windows_error(code);
        return -1;
    }
    return got;
}

bool regular_file_size(int descriptor, std::uint64_t& size) {
    struct _stati64 status {};
    if (::_fstati64(descriptor, &status) != 0) return false;
    if ((status.st_mode & _S_IFMT) != _S_IFREG) {
        errno = (status.st_mode & _S_IFMT) == _S_IFDIR ? EISDIR : 0;
        return false;
    }
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

// WriteFile at an offset given in an OVERLAPPED, the Windows form of pwrite.
bool write_at(int descriptor, const void* data, std::size_t size, std::uint64_t offset) {
    const HANDLE file = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
    if (file == INVALID_HANDLE_VALUE) return false;  // errno EBADF
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const std::size_t left = size - done;
        const auto chunk = static_cast<DWORD>(left < (1u << 30) ? left : (1u << 30));
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset + done);
        at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
        DWORD written = 0;
        if (!WriteFile(file, bytes + done, chunk, &written, &at) || written == 0) {
            set_errno_from_windows_error(GetLastError());
            return false;
        }
        done += written;
    }
    return true;
}

bool seekable(int descriptor) {
    return ::_lseeki64(descriptor, 0, SEEK_CUR) >= 0;
}

// No space is reserved on Windows: the writes take it as they go.
bool reserving_space_pays(int) {
    return false;
}
void reserve_file_space(int, std::uint64_t) {}
void reserve_space_ahead(int, std::uint64_t, std::uint64_t) {}

bool truncate_to(int descriptor, std::uint64_t length) {
    const errno_t failed = ::_chsize_s(descriptor, static_cast<__int64>(length));
    if (failed == 0) return true;
    errno = failed;
    return false;
}

bool truncate_to_start(int descriptor) {
    const errno_t failed = ::_chsize_s(descriptor, 0);
    if (failed != 0) {
        errno = failed;
        return false;
    }
    return ::_lseeki64(descriptor, 0, SEEK_SET) == 0;
}

bool is_regular_file(const std::string& name) {
    struct _stati64 status {};
    return ::_wstati64(wide_text(name).c_str(), &status) == 0 &&
           (status.st_mode & _S_IFMT) == _S_IFREG;
}

bool file_size(const std::string& name, std::uint64_t& size) {
    struct _stati64 status {};
    if (::_wstati64(wide_text(name).c_str(), &status) != 0) return false;
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

// Windows opens a name without regard to letter case, so "1001.SGY" finds 1001.sgy and gets its
// identity.
bool identify_file(const std::string& name, file_id& id) {
    HANDLE file = CreateFileW(wide_text(name).c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    if (!known) return false;
    id = {info.dwVolumeSerialNumber,
          static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
    return true;
}

std::FILE* open_stream(const std::string& name, const char* mode) {
    return ::_wfopen(wide_text(name).c_str(), wide_text(mode).c_str());
}

}  // namespace trimbora::platform
