#pragma once

// Windows only: the conversions between the UTF-8 the program works in and the UTF-16 of the
// wide Windows calls.
#include <string>

namespace trimbora::platform {

std::wstring wide_text(const std::string& utf8);
std::string utf8_text(const wchar_t* wide);

// errno for a Windows error code (GetLastError), which error_text shows in Windows' own words.
inline constexpr int windows_error_base = 1 << 20;
void set_errno_from_windows_error(unsigned long code);

}  // namespace trimbora::platform
