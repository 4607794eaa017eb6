// The Windows staged output's own case (src/platform/staged_output_windows.cpp), under wine. The
// cases every system shares are in staged_output_test.cpp.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/error_text.h"
#include "platform/staged_output.h"
#include "platform/windows_text.h"
#include "support/test_files.h"

namespace trimbora::platform {
namespace {

using testing::temp_dir;
using testing::text_of;
using testing::utf8_of;
using testing::write_text;
using testing::write_whole;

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
    write_whole(out.descriptor, "new");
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

}  // namespace
}  // namespace trimbora::platform
