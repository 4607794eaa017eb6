// Starts PROGRAM ARGS... on this console, its standard output and error written to OUTPUT, waits
// until a file matching PATTERN exists (the run's temporary output, so that the run is under
// way), then presses Ctrl-C on the console as a user would, and adds "status N" to OUTPUT with
// the program's exit code as %ERRORLEVEL% shows it. Ctrl-C reaches every program on the console;
// this one lets it pass. Ends with 3 without a console to send it on.
//
//   send_ctrl_c OUTPUT PATTERN PROGRAM [ARG...]
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

BOOL WINAPI let_pass(DWORD event) {
    return event == CTRL_C_EVENT;
}

std::wstring wide(const char* utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text.data(), n);
    text.pop_back();
    return text;
}

bool exists(const std::wstring& pattern) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    if (!GetConsoleWindow()) {
        std::fputs("send_ctrl_c: no console to press Ctrl-C on\n", stderr);
        return 3;
    }
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE output = CreateFileW(wide(argv[1]).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                      &inherit, CREATE_ALWAYS, 0, nullptr);
    if (output == INVALID_HANDLE_VALUE) return 1;
    SetConsoleCtrlHandler(let_pass, TRUE);
    std::wstring command = L"\"" + wide(argv[3]) + L"\"";
    for (int i = 4; i < argc; ++i)
        command += L" \"" + wide(argv[i]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "send_ctrl_c: cannot start %s\n", argv[3]);
        return 1;
    }
    const std::wstring pattern = wide(argv[2]);
    bool running = true;
    while (!exists(pattern) && running)
        running = WaitForSingleObject(process.hProcess, 1) == WAIT_TIMEOUT;
    std::string note;
    if (!running)
        note = "the program ended before Ctrl-C\n";
    else if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0))
        note = "cannot press Ctrl-C: error " + std::to_string(GetLastError()) + "\n";
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    note += "status " + std::to_string(static_cast<int>(code)) + "\n";
    DWORD written = 0;
    SetFilePointer(output, 0, nullptr, FILE_END);
    WriteFile(output, note.data(), static_cast<DWORD>(note.size()), &written, nullptr);
    CloseHandle(output);
    return 0;
}
