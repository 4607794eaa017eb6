// trimbora-strings --suggest on small surveys: rows it gives the recorders' strings, and that the
// survey checked against its own suggestion draws no warning about the dictionary.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "strings_runs.h"

namespace trimbora::testing {
namespace {

// Each survey suggests a dictionary for its own file and then lives with it: the constructor saves
// the suggestion as segykeyw.ord beside 1001.dat, and the later runs in warnings() and converted()
// work in that same folder. A test can thus check the rows as text and also what they do.
struct suggested_survey {
    temp_dir dir;
    std::string dictionary;
    explicit suggested_survey(const seg2_file& file) {
        write_bytes(dir / "1001.dat", build_seg2(file));
        // This run must come before segykeyw.ord is written below, so that the suggestion is not
        // made with its own result already in the folder.
        const run_result r = run_strings(dir.path, {"--suggest", "1001", "1"});
        // EXPECT rather than ASSERT, as GoogleTest's ASSERT macros return from the function and do
        // not compile in a constructor.
        EXPECT_EQ(r.status, 0) << r.errors;
        dictionary = r.output;
        write_text(dir / "segykeyw.ord", dictionary);
    }
    bool has_row(const std::string& row) const {
        // The line breaks on both sides make this a whole-line match: "UNITS 0 0" is not found
        // inside "UNITS 0 0 1". A row on the very first line of the output would not be found
        // either, having no break before it.
        return dictionary.find("\n" + row + "\n") != std::string::npos;
    }
    std::vector<std::string> warnings() const {
        const run_result r = run_strings(dir.path, {"--csv", "1001", "1"});
        EXPECT_EQ(r.status, 0) << r.errors;
        std::vector<std::string> found;
        // Field 5 is read below, so a record needs at least six fields to count.
        for (const auto& w : records_of(csv_records(r.output), "warning"))
            if (w.size() > 5) found.push_back(w[1] + ": " + w[5]);
        return found;
    }
    std::vector<unsigned char> converted() const {
        const run_result r = run_trimbora(dir.path, {"1001", "1"});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output, "");
        return read_bytes(dir / "1001.sgy");
    }
};

TEST(Suggest, AValueThatIsNoListedWordGetsCodeZero) {
    suggested_survey centimetres(survey_file({"UNITS CENTIMETERS", "TRACE_SORT AS_ACQUIRED"},
                                             {{"SAMPLE_INTERVAL 0.001", "TRACE_TYPE SEISMIC"}}));
    EXPECT_TRUE(centimetres.has_row("UNITS 0 0")) << centimetres.dictionary;
    EXPECT_TRUE(centimetres.has_row("TRACE_TYPE 0 0")) << centimetres.dictionary;
    EXPECT_TRUE(centimetres.has_row("TRACE_SORT 2 1615")) << centimetres.dictionary;
    // METERS earns this row in the second survey; CENTIMETERS must not borrow it.
    EXPECT_FALSE(centimetres.has_row("UNITS 2 1628")) << centimetres.dictionary;
    EXPECT_EQ(centimetres.warnings(), std::vector<std::string>{});

    suggested_survey metres(survey_file({"UNITS METERS"}, {{"SAMPLE_INTERVAL 0.001"}}));
    EXPECT_TRUE(metres.has_row("UNITS 2 1628")) << metres.dictionary;
    // Offsets count from 0, so 3254 is bytes 3255-3256 of the file, the SEG-Y measurement system,
    // where 1 means metres.
    EXPECT_EQ(word_at_byte(metres.converted(), 3254), 1);
}

TEST(Suggest, ValueListsAreCutToTheValuesTheStringsHold) {
    // Geometrics writes x alone: one row, x times 100 in bytes 81-84 and 73-76.
    suggested_survey x_only(survey_file(
        {}, {{"SAMPLE_INTERVAL 0.001", "RECEIVER_LOCATION 12.5", "SOURCE_LOCATION -3"},
             {"SAMPLE_INTERVAL 0.001", "RECEIVER_LOCATION 14.5", "SOURCE_LOCATION -3"}}));
    // The last number counts 16-bit words from 1: word 41 starts at byte 2 * 40 + 1 = 81, and word
    // 37 at byte 73.
    EXPECT_TRUE(x_only.has_row("RECEIVER_LOCATION 5 2 100 41")) << x_only.dictionary;
    EXPECT_TRUE(x_only.has_row("SOURCE_LOCATION 5 2 100 37")) << x_only.dictionary;
    // The closing space keeps this from matching the row with factor 100, so only a row with
    // factor 1 would fail it.
    EXPECT_EQ(x_only.dictionary.find("RECEIVER_LOCATION 5 2 1 "), std::string::npos);
    // The rows are right; what is left is the offsets 15.5 and 17.5, which 37-40 cannot hold.
    EXPECT_EQ(x_only.warnings(),
              std::vector<std::string>{
                  "offset_not_whole: source-receiver offsets are no whole number of units in 2 "
                  "trace(s) of 1 file(s) (1001.dat): trace 37-40 holds whole units, cut toward "
                  "zero (the first, 15.5, is written as 15), in SEG-Y rev 1 and rev 2.1 alike; "
                  "the coordinates in 73-88 (scalar -100) keep the hundredths: take the offsets "
                  "from them"});
    const auto out = x_only.converted();
    EXPECT_EQ(int32_at_byte(out, 3600 + 80), 1250);
    EXPECT_EQ(int32_at_byte(out, 3600 + 72), -300);
    // The second trace starts 256 bytes after the first: a 240-byte header and four samples of 4
    // bytes. Its 14.5 times 100 gives 1450.
    EXPECT_EQ(int32_at_byte(out, 3600 + 256 + 80), 1450);

    // x, y and z keep both rows of the default dictionary whole.
    suggested_survey xyz(survey_file({}, {{"SAMPLE_INTERVAL 0.001", "RECEIVER_LOCATION 1 2 3"}}));
    // Three values fill three words: 41, 43 and 21 start at bytes 81, 85 and 41. The row with
    // factor 100 takes only the first two.
    EXPECT_TRUE(xyz.has_row("RECEIVER_LOCATION 5 2 1 41 43 21")) << xyz.dictionary;
    EXPECT_TRUE(xyz.has_row("RECEIVER_LOCATION 5 2 100 41 43")) << xyz.dictionary;
    EXPECT_EQ(xyz.warnings(), std::vector<std::string>{});
}

TEST(Suggest, StationNumbersOfDmtSummit) {
    suggested_survey summit(survey_file(
        {}, {{"SAMPLE_INTERVAL 0.00025", "SOURCE_STATION_NUMBER 7", "RECEIVER_STATION_NUMBER 12",
              "SOURCE_LINE_NUMBER 1", "RECEIVER_LINE_NUMBER 1"}}));
    EXPECT_TRUE(summit.has_row("SOURCE_STATION_NUMBER 5 1 1 100")) << summit.dictionary;
    for (const char* row :
         {"RECEIVER_STATION_NUMBER 0 0", "SOURCE_LINE_NUMBER 0 0", "RECEIVER_LINE_NUMBER 0 0"})
        EXPECT_TRUE(summit.has_row(row)) << row << "\n" << summit.dictionary;
    EXPECT_EQ(summit.warnings(), std::vector<std::string>{});
    EXPECT_EQ(int32_at_byte(summit.converted(), 3600 + 196), 7);  // shot point, bytes 197-200
}

}  // namespace
}  // namespace trimbora::testing
