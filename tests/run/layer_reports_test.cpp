// What the converter says, and the status it ends with, for each condition the layers below it
// report as a typed value. The layers' own tests check that they report the right value for each
// damaged file; these check the words and statuses a run gives it.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "keywords/apply_keyword_string.h"
#include "keywords/dictionary.h"
#include "keywords/dictionary_error.h"
#include "run/messages.h"
#include "seg2/format_error.h"
#include "support/test_files.h"

namespace trimbora::run {
namespace {

using testing::captured_console;

// One row of the table: the error handed to report_fatal, the status it must return and the exact
// text it must print, with the line ends included. The rows fill the members by position, so their
// order matters.
struct format_case {
    seg2::format_error error;
    int status;
    std::string lines;
};

class FormatErrorWords : public ::testing::TestWithParam<format_case> {};

// The whole captured text is compared, so an extra line or a lost line end fails as surely as a
// wrong word. Every row gets a console of its own, which keeps one row's output out of the next.
TEST_P(FormatErrorWords, EndTheRunWithTheirLinesAndStatus) {
    const format_case& c = GetParam();
    captured_console console;
    EXPECT_EQ(report_fatal(console.stream, c.error), c.status);
    EXPECT_EQ(console.text(), c.lines);
}

using seg2::format_fault;

// The status groups the faults: 1 for trouble in the file's opening block, 4 for a bad trace block
// id, 5 for too many samples. The detail is printed for the trace faults but not for
// too_many_samples, whose 65536 is missing from its line. The -8192 comes from a sub-block size of
// 32768, which reads as -32768 in 16 signed bits and gives -8192 when divided by 4.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatErrorWords,
    ::testing::Values(
        format_case{{format_fault::not_seg2}, 1, "Not SEG-2 data can not continue\n"},
        format_case{{format_fault::too_many_traces, 2},
                    1,
                    "Number of traces greater than number of trace pointers.\n"
                    "Number of pointers = 2\n"
                    "Due to this inconsistency processing must stop\n"},
        // A pointer sub-block above 32767 bytes counts its pointers negative.
        format_case{{format_fault::too_many_traces, -8192},
                    1,
                    "Number of traces greater than number of trace pointers.\n"
                    "Number of pointers = -8192\n"
                    "Due to this inconsistency processing must stop\n"},
        format_case{{format_fault::negative_trace_count, -32768},
                    1,
                    "Number of traces -32768 is negative. Processing must stop\n"},
        // The block id's two bytes as read, least significant first, in lower-case hex.
        format_case{{format_fault::bad_trace_block_id, 0x8000},
                    4,
                    "Not SEG-2 data. Can not process 8000\n"},
        format_case{
            {format_fault::bad_trace_block_id, 0}, 4, "Not SEG-2 data. Can not process 0\n"},
        format_case{{format_fault::bad_trace_block_id, 0xC284},
                    4,
                    "Not SEG-2 data. Can not process c284\n"},
        format_case{{format_fault::too_many_samples, 65536},
                    5,
                    "I'm sorry. Your data contains more samples than I can handle\n"}));

// Both the keyword and the limit are taken from the error itself: SHOT_OFFSET and 10 turn up in
// the printed lines. Status 9 keeps this fault apart from a missing dictionary, which ends with 7.
TEST(DictionaryErrorWords, TooManyParametersEndTheRunWithStatus9NamingTheKeyword) {
    captured_console console;
    const keywords::dictionary_error error{keywords::dictionary_fault::too_many_parameters,
                                           "SHOT_OFFSET", 10, "", 0};
    EXPECT_EQ(report_fatal(console.stream, error), 9);
    EXPECT_EQ(console.text(),
              "Too many parameters in SHOT_OFFSET keyword\nNo more than 10 allowed per function\n");
}

TEST(DictionaryErrorWords, AMissingDictionaryEndsWithStatus7AndSaysWhereItLookedAndWhatToDo) {
    testing::temp_dir dir;
    // The table is loaded without a path, so the place searched follows the current directory.
    // That directory belongs to the whole process, hence it is kept here and put back before the
    // text is checked and before dir goes out of scope.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    captured_console console;
    try {
        keywords::load_keyword_table();
        // ADD_FAILURE records the failure and carries on, so the directory is still restored below
        // when the load unexpectedly succeeds.
        ADD_FAILURE() << "loaded";
    } catch (const keywords::dictionary_error& error) {
        EXPECT_EQ(error.error_number, ENOENT);
        EXPECT_EQ(report_fatal(console.stream, error, "1001", "24"), 7);
    }
    std::filesystem::current_path(previous);
    // The expected text is built from the same directory and the same two strings that were given
    // to report_fatal; change them in both places together.
    EXPECT_EQ(console.text(), testing::missing_dictionary_lines(dir.path, "1001", "24"));
}

TEST(KeywordEventWords, OnlyAStringNoRowMatchesAndARowOfNoFunctionArePrinted) {
    // Three strings take three paths through this table. "Y 1" finds the row that names function
    // 8, which does not exist; "CDP 12" finds a usable row and prints nothing; "ANY 1" finds no
    // row.
    const keywords::keyword_table table =
        keywords::parse_keyword_table("Y 8 0\nCDP 1 5 1\ncdp 1 5 1\n");
    segy::headers headers;
    captured_console console;
    for (const char* text : {"Y 1", "CDP 12", "ANY 1"})
        keywords::apply_keyword_string(table, text, headers,
                                       [&](const keywords::keyword_event& event) {
                                           report_keyword_event(console.stream, event);
                                       });
    EXPECT_EQ(console.text(), "Function 8 not defined.\nNo match found for ANY 1\n");
}

TEST(DataFormatWords, AnUnusableDataFormatCodeIsNamed) {
    // The codes lie on both sides of the usable range 1 to 5, and 255 is the largest value one
    // byte can hold.
    for (unsigned code : {0u, 6u, 255u}) {
        captured_console console;
        report_invalid_data_format(console.stream, code);
        EXPECT_EQ(console.text(), "Data type " + std::to_string(code) + " not available/valid\n");
    }
}

}  // namespace
}  // namespace trimbora::run
