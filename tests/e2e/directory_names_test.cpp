// Whole runs with the first file named inside a directory: every input is read there and the
// output is written there, whatever dots or digits the directory's name holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "segy/segy_reader.h"
#include "support/seg2_writer.h"
#include "support/test_files.h"

namespace trimbora::testing {
namespace {

constexpr std::size_t reel_bytes = segy::reel_header_bytes;
constexpr std::size_t trace_bytes =
    segy::trace_header_bytes + 4 * 2;  // a header and two 4-byte samples

seg2_file one_trace_file() {
    seg2_file file;
    file.traces.push_back(float32_trace({1.0f, 2.0f}));
    return file;
}

struct directory_case {
    const char* directory;  // made in the run's directory, holding 1001.dat and 1002.dat
    const char* first_name;
    const char* output;  // relative to the run's directory
};

class DirectoryNameTest : public ::testing::TestWithParam<directory_case> {};

TEST_P(DirectoryNameTest, ReadsEveryInputAndWritesTheOutputInTheNamedDirectory) {
    const directory_case& c = GetParam();
    temp_dir dir;
    write_text(dir / "segykeyw.ord", "");
    std::filesystem::create_directories(dir / c.directory);
    for (const char* name : {"1001.dat", "1002.dat"})
        write_bytes(dir.path / c.directory / name, build_seg2(one_trace_file()));

    // Three files asked for, two there: the missing one is named with its directory.
    const run_result r = run_trimbora(dir.path, {c.first_name, "3"});
    EXPECT_EQ(r.status, 0);
    const std::string missing = std::string(c.directory) + "/1003.dat";
    EXPECT_EQ(r.output, "\n" + missing + ": No such file or directory\n" +
                            "*** SYSTEM REPORTS ERROR OPENING FILE " + missing +
                            "***\nSkipping to next file number.\n");
    const auto out = read_bytes(dir / c.output);
    ASSERT_EQ(out.size(), reel_bytes + 2 * trace_bytes);
    EXPECT_EQ(int32_at_byte(out, reel_bytes + 8), 1001);  // field record number
    EXPECT_EQ(int32_at_byte(out, reel_bytes + trace_bytes + 8), 1002);
    EXPECT_FALSE(std::filesystem::exists(dir / "1001.sgy"));
}

// Directories whose names hold dots and digits: the rule reads only the file's own name.
INSTANTIATE_TEST_SUITE_P(
    Examples, DirectoryNameTest,
    ::testing::Values(directory_case{"./survey", "./survey/1001", "survey/1001.sgy"},
                      directory_case{"line.7", "line.7/1001.dat", "line.7/1001.sgy"},
                      directory_case{"dir7", "dir7/1001", "dir7/1001.sgy"}));

TEST(DirectoryName, AnEmptyOwnNameIsRefusedWithTheWholeNameShown) {
    temp_dir dir;
    write_text(dir / "segykeyw.ord", "");
    std::filesystem::create_directories(dir / "dir7");
    const run_result r = run_trimbora(dir.path, {"dir7/", "2"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.output, "nom fichier seg2 dir7/.dat invalide\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "dir7"));
}

}  // namespace
}  // namespace trimbora::testing
