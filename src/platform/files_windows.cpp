#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "platform/files.h"
#include "platform/path_names.h"
#include "platform/windows_text.h"

namespace trimbora::platform {

int open_for_reading(const std::string& name) {
    return ::_wopen(wide_text(name).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int open_for_writing(const std::string& name) {
    return ::_wopen(wide_text(name).c_str(), _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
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

bool read_at(int descriptor, void* data, std::size_t size, std::uint64_t offset) {
    if (::_lseeki64(descriptor, static_cast<__int64>(offset), SEEK_SET) < 0) return false;
    auto* bytes = static_cast<unsigned char*>(data);
    std::size_t got = 0;
    while (got < size) {
        const std::size_t left = size - got;
        const auto chunk = static_cast<unsigned>(left < (1u << 30) ? left : (1u << 30));
        const int n = ::_read(descriptor, bytes + got, chunk);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool write_at(int descriptor, const void* data, std::size_t size, std::uint64_t offset) {
    if (::_lseeki64(descriptor, static_cast<__int64>(offset), SEEK_SET) < 0) return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const std::int64_t n = write_some(descriptor, bytes + done, size - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool regular_file_size(int descriptor, std::uint64_t& size) {
    struct _stati64 status {};
    if (::_fstati64(descriptor, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG)
        return false;
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

bool truncate_to_start(int descriptor) {
    const errno_t failed = ::_chsize_s(descriptor, 0);
    if (failed != 0) {
        errno = failed;
        return false;
    }
    return ::_lseeki64(descriptor, 0, SEEK_SET) == 0;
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

bool same_file(const std::string& a, const std::string& b) {
    file_id first;
    file_id second;
    return identify_file(a, first) && identify_file(b, second) && first == second;
}

int create_temporary_beside(const std::string& target, std::string& name) {
    const std::size_t own = own_name_start(target);
    const std::string start = target.substr(0, own) + "." + target.substr(own) + ".";
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    unsigned long long seed =
        GetTickCount64() ^ (static_cast<unsigned long long>(GetCurrentProcessId()) << 32);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = start;
        for (int i = 0; i < 6; ++i) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            candidate.push_back(digits[(seed >> 33) % 36]);
        }
        const int descriptor =
            ::_wopen(wide_text(candidate).c_str(),
                     _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
        if (descriptor >= 0) {
            name = candidate;
            return descriptor;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

bool replace_file(const std::string& from, const std::string& to) {
    if (MoveFileExW(wide_text(from).c_str(), wide_text(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DWORD code = GetLastError();
    // A file that another program holds open cannot be replaced; Windows calls that access
    // denied, which would send the user looking at permissions.
    if (code == ERROR_ACCESS_DENIED || code == ERROR_LOCK_VIOLATION) {
        const DWORD attributes = GetFileAttributesW(wide_text(to).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY) &&
            !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            code = ERROR_SHARING_VIOLATION;
    }
    set_errno_from_windows_error(code);
    return false;
}

bool remove_file(const std::string& name) {
    return ::_wunlink(wide_text(name).c_str()) == 0;
}

std::FILE* open_stream(const std::string& name, const char* mode) {
    return ::_wfopen(wide_text(name).c_str(), wide_text(mode).c_str());
}

bool seek_stream(std::FILE* stream, std::uint64_t offset) {
    return ::_fseeki64(stream, static_cast<__int64>(offset), SEEK_SET) == 0;
}

bool stream_end(std::FILE* stream, std::uint64_t& size) {
    if (::_fseeki64(stream, 0, SEEK_END) != 0) return false;
    const __int64 end = ::_ftelli64(stream);
    if (end < 0) return false;
    size = static_cast<std::uint64_t>(end);
    return true;
}

}  // namespace trimbora::platform
