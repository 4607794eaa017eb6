/*
 * Runs a built program to its end and returns its two output streams and exit status, and makes
 * the temporary folders and files the tests use. run_program quotes the arguments into one command
 * line, adds an environment block if variables were asked for, and gives the child the write ends
 * of two pipes. One extra thread reads the error pipe while the caller reads the output pipe, and
 * another enforces a time limit if there is one. The threads are joined before the handles they
 * use are closed.
 */
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <random>
#include <stdexcept>
#include <thread>

#include "platform/windows_text.h"
#include "support/test_files.h"

#ifndef TRIMBORA_BINARY
#error "TRIMBORA_BINARY must name the built converter"
#endif

// The Windows side of the test support: the built .exe programs started with CreateProcessW,
// their standard output and error read through pipes, CR LF read as LF.
namespace trimbora::testing {

temp_dir::temp_dir()
    : path([] {
          std::random_device random;
          for (int attempt = 0; attempt < 100; ++attempt) {
              const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                                 ("trimbora-test-" + std::to_string(random()));
              // create_directory returns false when the folder already exists, so a name taken by
              // another test leads to a new number, not to a shared folder.
              if (std::filesystem::create_directory(path)) return path;
          }
          throw std::runtime_error("no temporary directory");
      }()) {}

namespace {

// No open_memstream on Windows: a temporary file of its own, read back and removed when closed.
// tmpfile() names its files in the drive's root, where tests running side by side can meet on
// one name and get none.
std::FILE* private_temporary_file() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           ("trimbora-console-" + std::to_string(random()));
        // _O_EXCL makes the open fail on a name that exists, _O_BINARY keeps line ends as printed,
        // and _O_TEMPORARY deletes the file when its descriptor is closed.
        const int descriptor =
            _wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_TEMPORARY,
                   _S_IREAD | _S_IWRITE);
        if (descriptor < 0) continue;
        // From here the stream owns the descriptor, and fclose closes both; only when _fdopen
        // fails must the descriptor be closed by hand.
        if (std::FILE* stream = _fdopen(descriptor, "w+b")) return stream;
        _close(descriptor);
    }
    throw std::runtime_error("no temporary file for a captured console");
}

}  // namespace

captured_console::captured_console() : stream(private_temporary_file()) {}
captured_console::~captured_console() {
    if (stream) std::fclose(stream);
}
std::string captured_console::text() {
    std::fflush(stream);
    std::string text;
    // A stream open for update needs a positioning call between writing and reading, so it is
    // rewound here and put back at its end below, where later prints continue.
    std::rewind(stream);
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0)
        text.append(chunk, got);
    std::fseek(stream, 0, SEEK_END);
    return text;
}

namespace {

// One argument as the C runtime's command-line parser takes it apart again.
std::wstring quoted(const std::wstring& arg) {
    // Backslashes are literal when no quote follows, so C:\a\b passes as it is. An empty argument
    // needs its quotes, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes only before a quote: there n of them become 2n + 1, so a\"b
        // is written a\\\"b inside the quotes. Before other characters they stay n.
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out.push_back(c);
    }
    // The closing quote follows these, so they are doubled: "a b\" would otherwise escape that
    // quote and run into the next argument.
    out.append(backslashes * 2, L'\\');
    out.push_back(L'"');
    return out;
}

std::string read_all(HANDLE pipe) {
    std::string text;
    char chunk[4096];
    DWORD got = 0;
    // ReadFile fails once the last write handle of the pipe is closed and the pipe is empty, which
    // is the normal end of this loop.
    while (ReadFile(pipe, chunk, sizeof chunk, &got, nullptr) && got > 0)
        text.append(chunk, got);
    return text;
}

// The test's own environment with `added` set, as the block CreateProcessW takes.
std::wstring environment_with(const std::vector<std::pair<std::string, std::string>>& added) {
    std::wstring block;
    wchar_t* own = GetEnvironmentStringsW();
    // The block is a row of null-terminated strings ended by an empty one; the + 1 steps over each
    // terminator.
    for (const wchar_t* entry = own; entry && *entry; entry += std::wcslen(entry) + 1) {
        const std::wstring text(entry);
        bool replaced = false;
        // The "=" is part of the comparison, so setting PATH drops the old PATH= entry but keeps
        // PATHEXT=.
        for (const auto& [name, value] : added)
            replaced = replaced || text.starts_with(platform::wide_text(name) + L"=");
        if (!replaced) block += text + L'\0';
    }
    if (own) FreeEnvironmentStringsW(own);
    for (const auto& [name, value] : added)
        block += platform::wide_text(name) + L"=" + platform::wide_text(value) + L'\0';
    block += L'\0';
    return block;
}

std::string without_carriage_returns(const std::string& text) {
    std::string plain;
    // Only a CR directly before an LF is dropped: "a\r\r\n" becomes "a\r\n", and a lone CR stays.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            plain.push_back(text[i]);
    return plain;
}

}  // namespace

run_result run_program(const std::string& program_path, const std::filesystem::path& dir,
                       const std::vector<std::string>& args, const run_options& options) {
    if (options.file_size_limit || options.address_space_limit || options.errors_to_terminal ||
        options.small_output_pipe || options.user || !options.preload.empty() ||
        !options.faults.empty())
        throw std::runtime_error(
            "no limits, terminal, pipe size, user, preloaded library or faults for a program on "
            "Windows");
    std::string program = program_path;
    // CreateProcessW adds no extension to an application name given separately, so "tool" becomes
    // "tool.exe" here.
    if (std::filesystem::path(program).extension() != ".exe") program += ".exe";
    const std::wstring application = platform::wide_text(program);
    std::wstring command = quoted(application);
    for (const std::string& arg : args)
        command += L" " + quoted(platform::wide_text(arg));

    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE out_read = nullptr, out_write = nullptr, err_read = nullptr, err_write = nullptr;
    if (!CreatePipe(&out_read, &out_write, &inherit, 1 << 20) ||
        !CreatePipe(&err_read, &err_write, &inherit, 1 << 20))
        throw std::runtime_error("CreatePipe failed");
    // Both ends were created inheritable; the child is to get the write ends only.
    SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out_write;
    startup.hStdError = err_write;
    PROCESS_INFORMATION process{};
    const std::wstring folder = dir.wstring();
    std::wstring environment;
    if (!options.environment.empty()) environment = environment_with(options.environment);
    // CreateProcessW may write into the command line, hence the mutable buffer. A null environment
    // gives the child this process's own.
    if (!CreateProcessW(
            application.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
            environment.empty() ? nullptr : environment.data(), folder.c_str(), &startup, &process))
        throw std::runtime_error("cannot start " + program);
    // While this process still holds a write end, the pipes never report their end and read_all
    // would not return.
    CloseHandle(out_write);
    CloseHandle(err_write);
    run_result result;
    // The time limit ends the program with the status SIGALRM gives on POSIX systems.
    std::thread watch;
    if (options.time_limit_seconds)
        watch = std::thread([&] {
            // The wait takes milliseconds and returns at once when the program ends by itself;
            // only a timeout kills it.
            if (WaitForSingleObject(process.hProcess, *options.time_limit_seconds * 1000) ==
                WAIT_TIMEOUT)
                TerminateProcess(process.hProcess, 142);
        });
    // Both pipes are drained at the same time, since a program blocked on a full error pipe would
    // never finish its output. The two threads write different members of `result`.
    std::thread errors([&] { result.errors = read_all(err_read); });
    result.output = read_all(out_read);
    errors.join();
    // Closed pipes don't prove that the process has ended, and the exit code is final only after
    // this wait.
    WaitForSingleObject(process.hProcess, INFINITE);
    if (watch.joinable()) watch.join();
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(out_read);
    CloseHandle(err_read);
    result.output = without_carriage_returns(result.output);
    result.errors = without_carriage_returns(result.errors);
    // Only the low byte is kept, so 256 reads as 0 and 0xC0000005 as 5.
    result.status = static_cast<int>(code & 0xFF);
    return result;
}

run_result run_trimbora(const std::filesystem::path& dir, const std::vector<std::string>& args,
                        const run_options& options) {
    return run_program(TRIMBORA_BINARY, dir, args, options);
}

}  // namespace trimbora::testing
