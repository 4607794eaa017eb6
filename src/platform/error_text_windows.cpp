#include <windows.h>

#include <cstring>

#include "platform/error_text.h"
#include "platform/windows_text.h"

namespace trimbora::platform {

std::string error_text(int error_number) {
    if (error_number < windows_error_base) return std::strerror(error_number);
    const auto code = static_cast<DWORD>(error_number - windows_error_base);
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || !text) return "Windows error " + std::to_string(code);
    std::string words = utf8_text(text);
    LocalFree(text);
    // Windows ends its messages with CR LF (sometimes a space too): the caller ends the line.
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' '))
        words.pop_back();
    return words;
}

}  // namespace trimbora::platform
