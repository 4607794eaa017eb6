// trimbora-strings on the two real recordings, when they are at hand.
#include <gtest/gtest.h>

#include <filesystem>

#include "strings_runs.h"

namespace trimbora::testing {
namespace {

const std::filesystem::path dmt_recording =
    std::filesystem::path(TRIMBORA_REALDATA_DIR) / "20130107_103041000.CET.3c.cont.0.seg2";
const std::filesystem::path geometrics_recording =
    std::filesystem::path(TRIMBORA_REALDATA_DIR) / "20180307_031245000.0.seg2";

// The DMT recording writes its local time, then the UTC time, both after ACQUISITION_TIME;
// the suggested dictionary puts the UTC time, alone, into trace bytes 161-166.
TEST(StringsRealData, SuggestedDictionaryGivesTheDmtRecordingItsUtcTime) {
    if (!std::filesystem::exists(dmt_recording)) GTEST_SKIP() << "no " << dmt_recording;
    temp_dir dir;
    std::filesystem::copy_file(dmt_recording, dir / "1001.dat");
    const run_result suggested = run_strings(dir.path, {"--suggest", "1001", "1"});
    ASSERT_EQ(suggested.status, 0) << suggested.errors;
    EXPECT_NE(suggested.output.find("\nACQUISITION_TIME_UTC 5 0 1 81 82 83\n"), std::string::npos)
        << suggested.output;
    write_text(dir / "segykeyw.ord", suggested.output);

    const run_result conversion = run_trimbora(dir.path, {"1001", "1"});
    ASSERT_EQ(conversion.status, 0) << conversion.output;
    EXPECT_EQ(conversion.output.find("No match found"), std::string::npos) << conversion.output;
    const auto out = read_bytes(dir / "1001.sgy");
    const std::size_t first_trace = 3600;
    EXPECT_EQ(word_at_byte(out, first_trace + 160), 9);
    EXPECT_EQ(word_at_byte(out, first_trace + 162), 30);
    EXPECT_EQ(word_at_byte(out, first_trace + 164), 41);

    // Checked against its own suggestion, the survey draws no warning.
    const run_result checked = run_strings(dir.path, {"--csv", "1001", "1"});
    EXPECT_TRUE(records_of(csv_records(checked.output), "warning").empty()) << checked.output;
}

TEST(StringsRealData, GeometricsNoteIsOneValue) {
    if (!std::filesystem::exists(geometrics_recording))
        GTEST_SKIP() << "no " << geometrics_recording;
    temp_dir dir;
    std::filesystem::copy_file(geometrics_recording, dir / "1001.dat");
    const run_result r = run_strings(dir.path, {"--csv", "1001", "1"});
    ASSERT_EQ(r.status, 0) << r.errors;
    bool note = false;
    for (const auto& k : records_of(csv_records(r.output), "keyword"))
        if (k[1] == "NOTE" && k[2] == "file+trace")
            note = k[7].starts_with("BASE_INTERVAL 4.00 | SHOT_INCREMENT 1.00 | ");
    EXPECT_TRUE(note) << r.output;
}

}  // namespace
}  // namespace trimbora::testing
