// The survey generator's shot times, through a conversion with the default dictionary: each
// file number is shot --interval seconds after the one before, a missing number included, and
// the date and time count up across minutes, hours, days and years.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace trimbora::testing {
namespace {

struct shot_time {
    int year, day, hour, minute, second;
};

struct times_case {
    std::string start;
    int interval;
    int files;
    std::string missing;              // --missing value, or empty
    std::vector<shot_time> expected;  // per written file, in order
};

class MakeSurveyTimes : public ::testing::TestWithParam<times_case> {};

TEST_P(MakeSurveyTimes, CountUpFromTheStartAcrossFiles) {
    const times_case& c = GetParam();
    temp_dir dir;
    std::string command = std::string(TRIMBORA_MAKE_SURVEY) + " --dir " + dir.path.string() +
                          " --traces 1 --samples 4 --start " + c.start + " --interval " +
                          std::to_string(c.interval) + " --files " + std::to_string(c.files);
    if (!c.missing.empty()) command += " --missing " + c.missing;
    ASSERT_EQ(std::system((command + " >/dev/null").c_str()), 0) << command;
    std::filesystem::copy_file(TRIMBORA_DEFAULT_DICTIONARY, dir / "segykeyw.ord");
    const run_result run = run_trimbora(dir.path, {"1001", std::to_string(c.files)});
    const std::vector<unsigned char> out = read_bytes(dir / "1001.sgy");
    const std::size_t trace_size = 240 + 4 * 4;
    ASSERT_EQ(out.size(), 3600 + c.expected.size() * trace_size) << run.output;
    for (std::size_t k = 0; k < c.expected.size(); ++k) {
        const std::size_t header = 3600 + k * trace_size;
        const shot_time& e = c.expected[k];
        const shot_time got{word_at_byte(out, header + 156), word_at_byte(out, header + 158),
                            word_at_byte(out, header + 160), word_at_byte(out, header + 162),
                            word_at_byte(out, header + 164)};
        EXPECT_EQ(std::vector<int>({got.year, got.day, got.hour, got.minute, got.second}),
                  std::vector<int>({e.year, e.day, e.hour, e.minute, e.second}))
            << "file " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    StartsAndIntervals, MakeSurveyTimes,
    ::testing::Values(
        // The default start, five seconds apart, over a minute's end.
        times_case{"12/MAR/1996,10:23:50",
                   5,
                   3,
                   "",
                   {{1996, 72, 10, 23, 50}, {1996, 72, 10, 23, 55}, {1996, 72, 10, 24, 0}}},
        // A missing number still takes its interval; an hour, a day and a month carry
        // over.
        times_case{
            "30/APR/1997,23:59:00", 40, 3, "1002", {{1997, 120, 23, 59, 0}, {1997, 121, 0, 0, 20}}},
        // A leap year's last day into the next year.
        times_case{
            "31/DEC/1996,23:59:59", 1, 2, "", {{1996, 366, 23, 59, 59}, {1997, 1, 0, 0, 0}}}));

}  // namespace
}  // namespace trimbora::testing
