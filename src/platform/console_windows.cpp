#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/console.h"
#include "platform/windows_text.h"

namespace trimbora::platform {

// _isatty is true for any character device (NUL too); only a console has a console mode.
bool standard_error_is_terminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

utf8_arguments program_arguments(int argc, char** argv) {
    utf8_arguments arguments;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide && count == argc) {
        for (int i = 0; i < count; ++i)
            arguments.strings.push_back(utf8_text(wide[i]));
    } else {
        arguments.strings.assign(argv, argv + argc);
    }
    if (wide) LocalFree(wide);
    for (std::string& s : arguments.strings)
        arguments.argv.push_back(s.data());
    arguments.argv.push_back(nullptr);
    // The program prints UTF-8 (names as given); a console shows it as such.
    SetConsoleOutputCP(CP_UTF8);
    return arguments;
}

}  // namespace trimbora::platform
