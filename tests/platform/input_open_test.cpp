// An input open for reading stands in no writer's way: while a program reads it, another may
// still write to it, rename it and delete it, as a recorder does with the file a watch reads.
// On Windows this is the sharing the open asks for; elsewhere it is how files are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "platform/input_open.h"
#include "support/test_files.h"

namespace trimbora::platform {
namespace {

namespace fs = std::filesystem;

TEST(InputOpen, AnOpenInputLetsOthersWriteRenameAndDeleteIt) {
    testing::temp_dir dir;
    testing::write_text(dir / "1001.dat", "first part");
    const opened_file opened = open_regular_file(testing::utf8_of(dir / "1001.dat"));
    ASSERT_GE(opened.descriptor, 0) << opened.error_number;
    EXPECT_EQ(opened.size, 10u);
    {
        std::ofstream more(dir / "1001.dat", std::ios::binary | std::ios::app);
        more << ", second part";
        EXPECT_TRUE(more.flush().good());
    }
    std::error_code error;
    fs::rename(dir / "1001.dat", dir / "1001.tmp", error);
    EXPECT_FALSE(error) << error.message();
    char first[5] = {};
    EXPECT_TRUE(read_at(opened.descriptor, first, 5, 0));
    EXPECT_EQ(std::string(first, 5), "first");
    fs::remove(dir / "1001.tmp", error);
    EXPECT_FALSE(error) << error.message();
    EXPECT_EQ(close_file(opened.descriptor), 0);
}

TEST(InputOpen, AMissingInputSaysSo) {
    testing::temp_dir dir;
    const opened_file opened = open_regular_file(testing::utf8_of(dir / "none.dat"));
    EXPECT_LT(opened.descriptor, 0);
    EXPECT_EQ(opened.error_number, ENOENT);
}

}  // namespace
}  // namespace trimbora::platform
