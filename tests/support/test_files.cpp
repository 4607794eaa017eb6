/*
 * Gives the tests their platform-neutral helpers: whole-file reads and writes, folder listings,
 * the expected text of a missing-dictionary message, and little-endian fields picked out of output
 * bytes. Files are opened in binary mode, so a comparison sees the bytes as stored. File helpers
 * report trouble by throwing, which ends the test that called them, while write_whole records a
 * GoogleTest failure instead.
 */
#include "support/test_files.h"
#include "platform/version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "platform/files.h"

namespace trimbora::testing {

temp_dir::~temp_dir() {
    std::error_code ignored;
    // A destructor must not throw, so the error code takes a failed removal and the folder then
    // stays behind.
    std::filesystem::remove_all(path, ignored);
}

void write_text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

std::vector<unsigned char> read_bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string text_of(const std::filesystem::path& path) {
    const std::vector<unsigned char> bytes = read_bytes(path);
    return {bytes.begin(), bytes.end()};
}

std::vector<std::string> names_in(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(utf8_of(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

std::string utf8_of(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return {utf8.begin(), utf8.end()};
}

bool realdata_required() {
    const char* ci = std::getenv("CI");
    const char* required = std::getenv("TRIMBORA_REQUIRE_REALDATA");
    // CI counts only when it is exactly "true"; the other variable counts with any non-empty
    // value, even "0".
    return (ci && std::string_view(ci) == "true") || (required && *required);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void write_whole(int descriptor, const std::string& text) {
    // A failed ASSERT_EQ returns from this function only, so the caller's next statements still
    // run.
    ASSERT_EQ(platform::write_some(descriptor, text.data(), text.size()),
              static_cast<std::int64_t>(text.size()));
}

void link_or_copy(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code refused;
    // The link stores `from` as given, and a relative one is resolved from the link's own folder,
    // not the working directory.
    std::filesystem::create_symlink(from, to, refused);
    if (refused) std::filesystem::copy_file(from, to);
}

std::string missing_dictionary_lines(const std::filesystem::path& dir, const std::string& first,
                                     const std::string& count, const std::string& name,
                                     const std::string& reason) {
    std::string installed;
    const std::string places(platform::installed_dictionaries);
    // Walks a colon-separated list up to the first regular file. For "a:bc" the pieces start at 0
    // and 2; the second search finds no colon, is clipped to 4, and start becomes 5, past the
    // size, which ends the loop.
    for (std::size_t start = 0; start <= places.size() && installed.empty();) {
        const std::size_t end = std::min(places.find(':', start), places.size());
        const std::string path = places.substr(start, end - start);
        if (std::filesystem::is_regular_file(path)) installed = path;
        start = end + 1;
    }
    // Only the folder is made canonical, since that call throws for a path that does not exist, as
    // the dictionary may not.
    return (std::filesystem::canonical(dir) / name).string() + ": " + reason +
           "\n"
           "segy keyword file  SEGYKEYW.ORD  not found. Can not continue\n" +
           (installed.empty() ? "Write" : "Copy " + installed + " here, or write") +
           " one with: trimbora-strings " + first + " " + count + " --suggest > segykeyw.ord\n";
}

std::int16_t word_at_byte(const std::vector<unsigned char>& bytes, std::size_t offset) {
    // Bytes FE FF join to 65534 as an int, and the cast makes that -2; at() throws past the end.
    return static_cast<std::int16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}
std::uint32_t bits32_at_byte(const std::vector<unsigned char>& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    // Goes from the highest byte down, so 01 02 00 00 gives 513 whatever the host's byte order.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | bytes.at(offset + static_cast<std::size_t>(i));
    return value;
}
std::int32_t int32_at_byte(const std::vector<unsigned char>& bytes, std::size_t offset) {
    return static_cast<std::int32_t>(bits32_at_byte(bytes, offset));
}

}  // namespace trimbora::testing
