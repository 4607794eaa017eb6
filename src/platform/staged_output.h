#pragma once

#include <cstdint>
#include <string>

// Writing a file so that a run which does not end well loses nothing: the bytes go to a new
// temporary beside the file, which takes the file's name only when the program commits it. A
// reader of the name sees the old file or the whole new one, never a mix or a part; two programs
// writing one name at once leave one of them's whole file.
//
// The temporary stands in the folder of the file (for a symbolic link, of the file it names, so
// the link stays a link), is created with O_CREAT | O_EXCL and mode 0666 less the umask, and is
// named "NAME.trimbora-PID.part" ("NAME.trimbora-PID-2.part", ... when that exists), which no
// program takes for an output. An existing file's mode, and its owner and group where the process
// may set them, are given to it. A file that is not a regular file (a device, a FIFO), that has
// more than one hard link (the other names would lose it), or whose folder allows no new file is
// written in place, as an ordinary open would.
//
// Nothing here prints or ends a process: failures come back as errno values. The file is not
// synced, as cp and cat do not sync. This describes the POSIX form (staged_output_posix.cpp);
// the Windows form (staged_output_windows.cpp) stages beside the name given (no links to follow,
// no owner to hand over), refuses a read-only file, writes a device in place, and replaces the
// file with MoveFileExW, whose failure over a file another program holds open is a sharing
// violation. Both are steps under one logic, staged_output.cpp.
namespace trimbora::platform {

struct staged_output {
    int descriptor = -1;         // open for writing; -1 once closed or handed on
    std::string final_path;      // the name asked for
    std::string target_path;     // the file the name stands for: final_path, or where its links end
    std::string temporary_path;  // empty when written in place
    bool in_place = false;
    bool existed = false;  // the file existed when it was opened
    int error_number = 0;  // of the failed open; 0 when open
    bool temporary_exists() const { return !temporary_path.empty(); }
};

// Opens `path` for writing as above. On failure `descriptor` is -1 and `error_number` says why:
// an existing file that may not be written is refused (EACCES, EISDIR, ...), never replaced. A
// FIFO written in place blocks in the open until a reader comes; EINTR when a signal ends that.
staged_output open_staged_output(const std::string& path);

// Which step of finishing failed.
enum class staged_step : std::uint8_t { none, close, rename, create };

struct staged_result {
    staged_step failed = staged_step::none;
    int error_number = 0;
    explicit operator bool() const { return failed == staged_step::none; }
};

// Closes the descriptor when it is still open (a close failure is reported with the temporary
// removed), then renames the temporary over the target. When the rename fails the temporary is
// kept, holding the whole conversion, and `temporary_path` still names it. Written in place, only
// the close happens.
staged_result commit_staged_output(staged_output& out);

// Closes the descriptor when it is still open and removes the temporary: the file keeps what it
// held before. Written in place, only the close happens (the file keeps what was written to it).
void discard_staged_output(staged_output& out);

// For an output that got no record: discards the temporary, and where no file of the name exists
// creates an empty one, without truncating a file that appeared since the open.
staged_result commit_empty_staged_output(staged_output& out);

}  // namespace trimbora::platform
