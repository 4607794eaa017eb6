/*
 * Converts between UTF-8 and UTF-16 by calling Windows twice, first for the length and then for
 * the text, and stores Windows error codes in errno above a fixed base, apart from the C library's
 * own small numbers.
 */
#include "platform/windows_text.h"

#include <windows.h>

#include <cerrno>

namespace trimbora::platform {

std::wstring wide_text(const std::string& utf8) {
    // MultiByteToWideChar treats a length of zero as an error, so empty text is answered here.
    if (utf8.empty()) return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::string utf8_text(const wchar_t* wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    // The -1 makes the count include the terminating zero: 1 is an empty text, 0 a failed
    // conversion.
    if (n <= 1) return {};
    std::string utf8(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), n, nullptr, nullptr);
    utf8.pop_back();  // the terminating zero
    return utf8;
}

void set_errno_from_windows_error(unsigned long code) {
    errno = windows_error_base + static_cast<int>(code);
}

}  // namespace trimbora::platform
