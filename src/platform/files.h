#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Files as the layers above use them, the same on every system: names are UTF-8, every file is
// opened in binary (no newline translation), descriptors are not inherited by child programs,
// and a failure leaves its reason in errno (platform::error_text turns it into words).
namespace trimbora::platform {

// Created when missing (read-write for all, less the umask), never truncated here.
int open_for_writing(const std::string& name);
int close_file(int descriptor);

// One write(2): how many bytes the file took, -1 on failure with errno (EINTR when a signal broke
// it off; the caller decides whether to go on).
std::int64_t write_some(int descriptor, const void* data, std::size_t size);
// Like pread(2), with an interrupted read retried: how many bytes were read from `offset`, fewer
// only where the file ends, 0 at its end, -1 on failure with errno.
std::int64_t read_some_at(int descriptor, void* data, std::size_t size, std::uint64_t offset);
// The whole `size` bytes at `offset`, or false.
bool read_at(int descriptor, void* data, std::size_t size, std::uint64_t offset);

// The whole `size` bytes written at `offset`, or false.
bool write_at(int descriptor, const void* data, std::size_t size, std::uint64_t offset);

// A regular file: its size in bytes. False for a folder (errno EISDIR), a device or a pipe (errno
// 0), or when it cannot be asked (errno says why).
bool regular_file_size(int descriptor, std::uint64_t& size);
// The descriptor can be positioned (a file, not a pipe or a terminal).
bool seekable(int descriptor);
// Taking blocks ahead of the writes spares a file system on a disk finding room page by page, but
// a file system in memory (tmpfs) zero-fills every page it reserves, which the writes then fill
// again: true for a regular file that is not in memory.
bool reserving_space_pays(int descriptor);
// Takes the blocks for a regular file of `size` bytes at once, where the file system can and
// reserving_space_pays; a hint only (the writes find room as they go where it cannot).
void reserve_file_space(int descriptor, std::uint64_t size);
// Takes the blocks for the `length` bytes from `offset` ahead of the writes that will fill them,
// leaving the file's size as it is, where the file system can; a hint only. The blocks that end
// up beyond the file's end are given back by truncate_to(its size).
void reserve_space_ahead(int descriptor, std::uint64_t offset, std::uint64_t length);
// Drops every byte of the file and writes on from its start.
bool truncate_to_start(int descriptor);
// Cuts the file to `length` bytes; the position is left where it was.
bool truncate_to(int descriptor, std::uint64_t length);
// The named file exists and is a regular file (a symbolic link followed).
bool is_regular_file(const std::string& name);
// The size of the named file; false when it does not exist or cannot be asked.
bool file_size(const std::string& name, std::uint64_t& size);
// The named regular file's size and last modification time (in nanoseconds since the system's
// file time epoch, whatever the file system's own resolution: a network share's may be seconds);
// false when it is no regular file or cannot be asked.
bool file_stamp(const std::string& name, std::uint64_t& size, std::int64_t& modified);
// What tells one existing file from every other, whatever the spelling or letter case of its
// name: the device and inode, on Windows the volume serial number and the file index (stat's
// st_ino is always 0 there).
struct file_id {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    friend bool operator==(const file_id&, const file_id&) = default;
};
// False when the file does not exist or cannot be asked.
bool identify_file(const std::string& name, file_id& id);
// Both names exist and are one file.
bool same_file(const std::string& a, const std::string& b);

// std::fopen for a UTF-8 name; mode as fopen's, always with "b". 64-bit positions in the stream:
// platform/file_position.h.
std::FILE* open_stream(const std::string& name, const char* mode);

// A folder by its UTF-8 name, as std::filesystem names it on every system (wide on Windows).
bool is_folder(const std::string& name);
// The own names, in UTF-8, of the entries of a folder, in no order; 0, or errno when it cannot
// be read.
int folder_entries(const std::string& folder, std::vector<std::string>& names);
// Creates the folder and those above it that are missing; 0, or errno.
int make_folders(const std::string& name);

}  // namespace trimbora::platform
