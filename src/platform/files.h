#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Files as the layers above use them, the same on every system: names are UTF-8, every file is
// opened in binary (no newline translation), descriptors are not inherited by child programs,
// and a failure leaves its reason in errno (platform::error_text turns it into words).
namespace trimbora::platform {

// -1 when the file cannot be opened.
int open_for_reading(const std::string& name);
// Created when missing (read-write for all, less the umask), never truncated here.
int open_for_writing(const std::string& name);
int close_file(int descriptor);

// Like write(2): how many bytes the file took, -1 on failure; an interrupted write is retried.
std::int64_t write_some(int descriptor, const void* data, std::size_t size);
// The whole `size` bytes at `offset`, or false.
bool read_at(int descriptor, void* data, std::size_t size, std::uint64_t offset);
bool write_at(int descriptor, const void* data, std::size_t size, std::uint64_t offset);

// A regular file: its size in bytes. False for a device or a pipe, or when it cannot be asked.
bool regular_file_size(int descriptor, std::uint64_t& size);
// Drops every byte of the file and writes on from its start.
bool truncate_to_start(int descriptor);

// The size of the named file; false when it does not exist or cannot be asked.
bool file_size(const std::string& name, std::uint64_t& size);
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

// Creates a new file beside `target`, in its folder, named "." plus target's own name, "." and
// random characters, for writing, with the permissions a new file gets; `name` gets its name.
// -1 when none can be made.
int create_temporary_beside(const std::string& target, std::string& name);
// Renames `from` to `to`, replacing a file of that name.
bool replace_file(const std::string& from, const std::string& to);
bool remove_file(const std::string& name);

// std::fopen for a UTF-8 name; mode as fopen's, always with "b".
std::FILE* open_stream(const std::string& name, const char* mode);
// fseek/ftell over the whole 64-bit range.
bool seek_stream(std::FILE* stream, std::uint64_t offset);
bool stream_end(std::FILE* stream, std::uint64_t& size);

}  // namespace trimbora::platform
