// The Windows form of the staged output (src/platform/staged_output_windows.cpp), under wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/error_text.h"
#include "platform/files.h"
#include "platform/staged_output.h"
#include "platform/windows_text.h"
#include "support/test_files.h"

namespace trimbora::platform {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::temp_dir;
using testing::write_text;

std::string text_of(const fs::path& path) {
    const std::vector<unsigned char> bytes = read_bytes(path);
    return {bytes.begin(), bytes.end()};
}

void write_to(staged_output& out, const std::string& text) {
    ASSERT_EQ(write_some(out.descriptor, text.data(), text.size()),
              static_cast<std::int64_t>(text.size()));
}

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(reinterpret_cast<const char*>(entry.path().filename().u8string().c_str()));
    std::sort(names.begin(), names.end());
    return names;
}

std::string utf8_of(const fs::path& path) {
    return reinterpret_cast<const char*>(path.u8string().c_str());
}

TEST(StagedOutputWindows, ANewFileAppearsWholeOnlyAtTheCommitWithLineEndsUntouched) {
    temp_dir dir;
    const std::string name = utf8_of(dir / "1001.sgy");
    staged_output out = open_staged_output(name);
    ASSERT_GE(out.descriptor, 0) << error_text(out.error_number);
    EXPECT_FALSE(out.in_place);
    write_to(out, "line\nend\r\n");
    EXPECT_FALSE(fs::exists(dir / "1001.sgy"));
    EXPECT_EQ(fs::path(out.temporary_path).filename().string(),
              "1001.sgy.trimbora-" + std::to_string(GetCurrentProcessId()) + ".part");
    EXPECT_TRUE(commit_staged_output(out));
    EXPECT_EQ(text_of(dir / "1001.sgy"), "line\nend\r\n");
    EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"1001.sgy"});
}

// std::rename refuses an existing target on Windows; the commit replaces it.
TEST(StagedOutputWindows, TheCommitReplacesAnExistingFileAndADiscardKeepsIt) {
    temp_dir dir;
    write_text(dir / "1001.sgy", "the previous run");
    const std::string name = utf8_of(dir / "1001.sgy");
    staged_output kept = open_staged_output(name);
    ASSERT_GE(kept.descriptor, 0);
    EXPECT_TRUE(kept.existed);
    write_to(kept, "given up");
    discard_staged_output(kept);
    EXPECT_EQ(text_of(dir / "1001.sgy"), "the previous run");
    EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"1001.sgy"});

    staged_output replaced = open_staged_output(name);
    ASSERT_GE(replaced.descriptor, 0);
    write_to(replaced, "the new run");
    EXPECT_TRUE(commit_staged_output(replaced));
    EXPECT_EQ(text_of(dir / "1001.sgy"), "the new run");
    EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"1001.sgy"});
}

TEST(StagedOutputWindows, ANameOutsideAsciiIsWrittenUnderThatName) {
    temp_dir dir;
    const std::string name = utf8_of(dir.path) +
                             "/S\xC3\xBC"
                             "d.sgy";
    staged_output out = open_staged_output(name);
    ASSERT_GE(out.descriptor, 0) << error_text(out.error_number);
    write_to(out,
             "S\xC3\xBC"
             "d");
    EXPECT_TRUE(commit_staged_output(out));
    EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"S\xC3\xBC"
                                                           "d.sgy"});
}

TEST(StagedOutputWindows, AReadOnlyFileAndAFolderAreRefusedNotReplaced) {
    temp_dir dir;
    write_text(dir / "kept.sgy", "protected");
    ASSERT_TRUE(SetFileAttributesW((dir / "kept.sgy").wstring().c_str(), FILE_ATTRIBUTE_READONLY));
    const staged_output read_only = open_staged_output(utf8_of(dir / "kept.sgy"));
    EXPECT_EQ(read_only.descriptor, -1);
    EXPECT_EQ(read_only.error_number, EACCES);
    SetFileAttributesW((dir / "kept.sgy").wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(text_of(dir / "kept.sgy"), "protected");

    fs::create_directory(dir / "folder.sgy");
    const staged_output folder = open_staged_output(utf8_of(dir / "folder.sgy"));
    EXPECT_EQ(folder.descriptor, -1);
    EXPECT_EQ(folder.error_number, EISDIR);
    EXPECT_EQ(names_in(dir.path), (std::vector<std::string>{"folder.sgy", "kept.sgy"}));
}

// A file another program holds open without letting it be deleted cannot be replaced: the rename
// fails in Windows' words for a sharing violation, and the whole new file stays in the temporary.
TEST(StagedOutputWindows, AFileHeldOpenElsewhereKeepsTheTemporaryAndSaysWhy) {
    temp_dir dir;
    write_text(dir / "1001.sgy", "held");
    const HANDLE held = CreateFileW((dir / "1001.sgy").wstring().c_str(), GENERIC_READ,
                                    FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    staged_output out = open_staged_output(utf8_of(dir / "1001.sgy"));
    ASSERT_GE(out.descriptor, 0);
    write_to(out, "new");
    const staged_result committed = commit_staged_output(out);
    CloseHandle(held);
    EXPECT_EQ(committed.failed, staged_step::rename);
    EXPECT_EQ(committed.error_number, windows_error_base + ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(error_text(committed.error_number).empty());
    ASSERT_TRUE(out.temporary_exists());
    EXPECT_EQ(text_of(out.temporary_path), "new");
    EXPECT_EQ(text_of(dir / "1001.sgy"), "held");
    discard_staged_output(out);
}

TEST(StagedOutputWindows, AnEmptyCommitCreatesAnEmptyFileOnlyWhereNoneExists) {
    temp_dir dir;
    staged_output fresh = open_staged_output(utf8_of(dir / "new.sgy"));
    ASSERT_GE(fresh.descriptor, 0);
    EXPECT_TRUE(commit_empty_staged_output(fresh));
    EXPECT_EQ(fs::file_size(dir / "new.sgy"), 0u);
    write_text(dir / "old.sgy", "kept");
    staged_output old = open_staged_output(utf8_of(dir / "old.sgy"));
    ASSERT_GE(old.descriptor, 0);
    EXPECT_TRUE(commit_empty_staged_output(old));
    EXPECT_EQ(text_of(dir / "old.sgy"), "kept");
    EXPECT_EQ(names_in(dir.path), (std::vector<std::string>{"new.sgy", "old.sgy"}));
}

}  // namespace
}  // namespace trimbora::platform
