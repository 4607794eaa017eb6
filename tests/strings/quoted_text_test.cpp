// A string of a SEG-2 file quoted by the converter and by trimbora-strings: its control bytes
// (a recorder's line feeds, an escape sequence of a crafted file) are spaces, so that it can
// neither break the line nor forge one of the programs' own; bytes from 0x80 stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "strings_runs.h"

namespace trimbora::testing {
namespace {

// Stored on card 1 by the dictionary's one row; the trace's string meets no row.
const std::string note = "NOTE line one\r\nline two\x1b[2J\x7f caf\xc3\xa9";
const std::string note_shown = "NOTE line one  line two [2J  caf\xc3\xa9";
const std::string comment =
    "COMMENT a\nFile 1002.dat is cut short or damaged. Skipping to next file number.\x1b[31m";
const std::string comment_shown =
    "COMMENT a File 1002.dat is cut short or damaged. Skipping to next file number. [31m";

class QuotedTextTest : public ::testing::Test {
  protected:
    temp_dir dir;
    void SetUp() override {
        write_text(dir / "segykeyw.ord", "NOTE 3 1\n");
        write_bytes(dir / "1001.dat", build_seg2(survey_file({note}, {{comment}})));
    }
};

// Every byte below 0x20 of a report is a line's end.
void expect_only_line_feeds(const std::string& text) {
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '\n' || (byte >= 0x20 && byte != 0x7F);
    })) << text;
}

TEST_F(QuotedTextTest, TheConvertersNoMatchLineIsOneLineWithSpaces) {
    const run_result r = run_trimbora(dir.path, {"1001", "1"});
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.output, "No match found for " + comment_shown + "\n");
    const auto out = read_bytes(dir / "1001.sgy");
    ASSERT_GE(out.size(), note.size());
    EXPECT_EQ(std::string(out.begin(), out.begin() + note_shown.size()), note_shown);
}

TEST_F(QuotedTextTest, TrimboraStringsQuotesTheCardAndTheStringAsTheyAreShown) {
    const run_result text = run_strings(dir.path, {"1001", "1"});
    expect_only_line_feeds(text.output);
    EXPECT_NE(text.output.find("(card 1) = \"" + note_shown + "\" -> reel header: \"" + note_shown +
                               "\""),
              std::string::npos)
        << text.output;
    // A value's lines are joined; the rest of the string is quoted whole.
    EXPECT_NE(text.output.find(" a | File 1002.dat is cut short or damaged. Skipping to next "
                               "file number. [31m\n"),
              std::string::npos)
        << text.output;
    EXPECT_NE(text.output.find("No match found for " + comment_shown + "\""), std::string::npos)
        << text.output;

    const run_result csv = run_strings(dir.path, {"--csv", "1001", "1"});
    expect_only_line_feeds(csv.output);
    const auto stores = records_of(csv_records(csv.output), "store");
    ASSERT_EQ(stores.size(), 1u) << csv.output;
    EXPECT_NE(std::find(stores[0].begin(), stores[0].end(), note_shown), stores[0].end())
        << csv.output;
    const auto warnings = records_of(csv_records(csv.output), "warning");
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(),
                            [](const std::vector<std::string>& w) {
                                return w.size() > 5 &&
                                       w[5].find("No match found for " + comment_shown + "\"") !=
                                           std::string::npos;
                            }))
        << csv.output;
}

}  // namespace
}  // namespace trimbora::testing
