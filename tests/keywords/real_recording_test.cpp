// The strings of a real Geometrics recording through a dictionary, in a whole run.
#include <gtest/gtest.h>

#include <filesystem>

#include "segy/segy_reader.h"
#include "support/test_files.h"

namespace trimbora::testing {
namespace {

constexpr std::size_t reel_bytes = segy::reel_header_bytes;

// 0-based offset of trace header word k of the first trace.
std::size_t trace_word(std::size_t k) {
    return reel_bytes + 2 * (k - 1);
}
std::size_t reel_word(std::size_t k) {
    return 2 * (k - 1);
}

TEST(RealRecording, GeometricsStringsReachTheirWords) {
    const std::filesystem::path source =
        std::filesystem::path(TRIMBORA_REALDATA_DIR) / "20180307_031245000.0.seg2";
    if (!std::filesystem::exists(source)) GTEST_SKIP() << "no " << source;
    temp_dir dir;
    std::filesystem::copy_file(source, dir / "1001.dat");
    write_text(dir / "segykeyw.ord",
               "SAMPLE_INTERVAL 1 59 1000000\n"
               "DELAY 1 55 1000\n"
               "ACQUISITION_DATE 6 79\n"
               "ACQUISITION_TIME 5 0 1 81 82 83\n"
               "TRACE_SORT 2 1615\n"
               "UNITS 2 1628\n"
               "STACK 1 16 1\n");
    const run_result r = run_trimbora(dir.path, {"1001", "1"});
    ASSERT_EQ(r.status, 0) << r.output;
    const auto out = read_bytes(dir / "1001.sgy");
    // The file string list: date and time in words 71-120, codes in the reel header.
    EXPECT_EQ(word_at_byte(out, trace_word(79)), 2018);
    EXPECT_EQ(word_at_byte(out, trace_word(80)), 66);  // 7 March, not a leap year
    EXPECT_EQ(word_at_byte(out, trace_word(81)), 3);   // "ACQUISITION_TIME  3:12:45"
    EXPECT_EQ(word_at_byte(out, trace_word(82)), 12);
    EXPECT_EQ(word_at_byte(out, trace_word(83)), 45);
    EXPECT_EQ(word_at_byte(out, reel_word(1615)), 1);  // AS_ACQUIRED
    EXPECT_EQ(word_at_byte(out, reel_word(1628)), 1);  // METERS
    // The trace's strings.
    EXPECT_EQ(word_at_byte(out, trace_word(59)), 125);
    EXPECT_EQ(word_at_byte(out, trace_word(55)), -10);  // DELAY -0.010 s
    EXPECT_EQ(word_at_byte(out, trace_word(16)), 8);
    EXPECT_NE(r.output.find("No match found for SKEW -0.00001796\n"), std::string::npos);
}

}  // namespace
}  // namespace trimbora::testing
