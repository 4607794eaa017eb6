// trimbora-strings run on surveys built by the fixture writer: its predictions against a real
// conversion, each warning on the smallest survey that shows it, and bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "strings/report.h"
#include "strings_runs.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#ifndef TRIMBORA_DEFAULT_DICTIONARY
#error "TRIMBORA_DEFAULT_DICTIONARY must name examples/segykeyw.ord"
#endif

namespace trimbora::testing {
namespace {

// CSV columns of a "store" record.
enum store_column {
    // Column 0 holds the record's type, the word records_of selects by, so the fields start at 1.
    s_keyword = 1,
    s_line = 2,
    s_header = 5,
    // Header bytes are counted from 1 and both ends are included, as in the SEG-Y tables: a word
    // at 115-116 has first byte 115 and last byte 116.
    s_first_byte = 6,
    s_last_byte = 7,
    s_form = 8,
    s_output_trace = 10,
    // Counted from 0 in the whole output file, unlike the header bytes above, so it can index the
    // converted file directly. Empty when the value has no place in the output.
    s_output_offset = 11,
    // The stored bits in hexadecimal. Comparing bits rather than printed numbers keeps the check
    // exact for integers and floating-point fields alike.
    s_output_bits = 12,
    s_output = 13,
    s_note = 14,
};
// CSV columns of a "warning" record.
enum warning_column { w_kind = 1, w_keyword = 2, w_line = 3, w_count = 4, w_message = 5 };

// The name is the bare number with .dat, so files written with consecutive numbers form the
// sequence that a first name and a count ask for.
void write_survey_file(const temp_dir& dir, int number, const seg2_file& file) {
    write_bytes(dir / (std::to_string(number) + ".dat"), build_seg2(file));
}

// All four keywords begin with ACQUISITION_TIME, so a row of that name meets each of them. The
// order matters: the string met last wins the shared bytes, here the microseconds of the UTC time,
// whose 0 replaces the hour in the first word.
const std::vector<string_entry> dmt_times = {
    "ACQUISITION_TIME 10:30:41", "ACQUISITION_TIME_MICROSECONDS 0", "ACQUISITION_TIME_UTC 09:30:41",
    "ACQUISITION_TIME_MICROSECONDS_UTC 0"};

// Runs the report and then the converter on the same folder, and holds each value the report says
// will land against the bytes found at the predicted offset. The lines the converter prints for
// strings without a row are then counted per keyword and compared with the report's no_match
// warnings. A change to the converter that the report does not follow shows up here.
TEST(StringsReport, ConversionHoldsEveryPredictedValueAndEveryNoMatch) {
    temp_dir dir;
    std::filesystem::copy_file(TRIMBORA_DEFAULT_DICTIONARY, dir / "segykeyw.ord");
    std::vector<string_entry> first_strings = dmt_times;
    // The NOTE holds line breaks on purpose: they reach the text card as control characters and
    // exercise the "?" replacement in the comparison below.
    for (const char* s : {"ACQUISITION_DATE 12/MAR/1996", "CLIENT Field Geophysics Ltd",
                          "UNITS FEET", "TRACE_SORT CDP_GATHER", "NOTE \n LINE 7 \n SHOT 3 ",
                          "DEVICE_NAME VIPA 15", "LOW_CUT_FILTER 10 12"})
        first_strings.emplace_back(s);
    std::vector<std::vector<string_entry>> traces;
    // Channel number and receiver position change with the trace (10.29, 20.29, 30.29), so a
    // prediction checked against the wrong trace would not match. The zeros for shot number and
    // stack are there to be filled in by the converter's completion step.
    for (int t = 1; t <= 3; ++t)
        traces.push_back({"CHANNEL_NUMBER " + std::to_string(t), "SAMPLE_INTERVAL 0.00025",
                          "DESCALING_FACTOR 2.17378e-05", "SOURCE_LOCATION 12.5 -3.25 7",
                          "RECEIVER_LOCATION " + std::to_string(10 * t) + ".29 4 2",
                          "SHOT_SEQUENCE_NUMBER 0", "TRACE_TYPE DEAD", "STACK 0",
                          "ALIAS_FILTER 250 24", "SENSOR_FC 4.5", "LINE_ID 00-00"});
    write_survey_file(dir, 1001, survey_file(first_strings, traces));
    // Its file strings arrive after the reel header has gone out with the first trace of 1001.dat,
    // so its NOTE cannot reach a card. That gives the report the "not in the output" remark looked
    // for further down.
    write_survey_file(dir, 1002,
                      survey_file({"NOTE second file", "COMPANY Other"},
                                  {{"DELAY -0.010", "SAMPLE_INTERVAL 0.0005", "CDP_NUMBER 40"},
                                   {"SENSOR_FC 2", "CDP_NUMBER 41", "FIXED_GAIN 24"}}));

    const run_result report = run_strings(dir.path, {"--csv", "1001", "2"});
    ASSERT_EQ(report.status, 0) << report.errors;
    const run_result conversion = run_trimbora(dir.path, {"1001", "2"});
    ASSERT_EQ(conversion.status, 0) << conversion.output;
    const auto output = read_bytes(dir / "1001.sgy");

    const auto records = csv_records(report.output);
    // Counts the values actually compared. Without the lower bound after the loop, a report whose
    // offsets were all empty would pass without a single check.
    std::size_t landed = 0;
    for (const auto& store : records_of(records, "store")) {
        // Guards the fixed column numbers used below, the highest of which is 14. It stops the
        // test at once, as a changed record layout would make every later comparison meaningless.
        ASSERT_EQ(store.size(), 15u) << report.output;
        // A value that does not reach the output has nothing to be compared with, and std::stoul
        // throws on an empty string, so the skip must come before the conversion.
        if (store[s_output_offset].empty()) continue;
        ++landed;
        const std::size_t offset = std::stoul(store[s_output_offset]);
        const std::string where = store[s_keyword] + " line " + store[s_line] + " at " +
                                  store[s_header] + " byte " + store[s_first_byte];
        if (store[s_form] == "text") {
            // The card up to its first zero, control characters shown as "?".
            const char* card = reinterpret_cast<const char*>(output.data() + offset);
            // A card filled to its last byte has no terminating zero, so the length is capped at
            // 80; a plain strlen would run on into the next card.
            std::string shown(card, strnlen(card, 80));
            // The cast matters where char is signed: a byte of 0x80 or more would be negative,
            // hence below 0x20, and an accented letter would wrongly turn into "?".
            for (char& c : shown)
                if (static_cast<unsigned char>(c) < 0x20) c = '?';
            EXPECT_EQ(shown, store[s_output]) << where;
            continue;
        }
        // Both ends are included, hence the + 1: bytes 115 to 116 give 2, bytes 73 to 76 give 4. A
        // width of 2 selects the 16-bit read below, and any other width is read as 32 bits.
        const std::size_t width =
            std::stoul(store[s_last_byte]) - std::stoul(store[s_first_byte]) + 1;
        const std::uint32_t expected =
            static_cast<std::uint32_t>(std::stoul(store[s_output_bits], nullptr, 16));
        // Going through an unsigned 16-bit type stops the sign from spreading: a word of -1
        // becomes FFFF, as two bytes hold it, and not FFFFFFFF, which would never equal the
        // predicted bits.
        const std::uint32_t held = width == 2
                                       ? static_cast<std::uint16_t>(word_at_byte(output, offset))
                                       : bits32_at_byte(output, offset);
        EXPECT_EQ(held, expected) << where;
    }
    // Every kind of landing was met: cards, trace words of the file and of the traces, written
    // over, completed and IBM fields.
    EXPECT_GE(landed, 25u);
    const std::string& text = report.output;
    // Remarks the survey above was put together to provoke. If a string is taken out of it, the
    // remark that depends on it vanishes and this loop names the phrase that is missing.
    for (const char* seen :
         {"written over by ACQUISITION_TIME_MICROSECONDS_UTC", "converted to its IBM form",
          "0 is filled with 1 (one trace summed)", "0 is filled with the input file number",
          "float32_ibm", "not in the output: the reel header went out with the first trace"})
        EXPECT_NE(text.find(seen), std::string::npos) << seen;

    // "No match found" lines, per keyword, against the no-match warnings.
    std::map<std::string, std::uint64_t> printed;
    std::istringstream lines(conversion.output);
    std::string line;
    const std::string prefix = "No match found for ";
    // A string with line breaks in it is printed over several lines. The keyword stands on the
    // line with the prefix, so the lines that follow are skipped and the string still counts once.
    while (std::getline(lines, line)) {
        if (!line.starts_with(prefix)) continue;
        const std::string string = line.substr(prefix.size());
        // The keyword ends at the first blank or control character. Where there is none,
        // find_first_of gives npos and substr takes the whole string, so a keyword without a value
        // is counted too.
        ++printed[string.substr(0, string.find_first_of(" \t\r\n\f\v"))];
    }
    std::map<std::string, std::uint64_t> warned;
    for (const auto& w : records_of(records, "warning"))
        if (w[w_kind] == "no_match") warned[w[w_keyword]] = std::stoull(w[w_count]);
    // Two empty maps are equal, so the comparison proves something only if the converter has
    // printed at least one such line.
    EXPECT_FALSE(printed.empty());
    EXPECT_EQ(printed, warned);
}

// Completion sets trace bytes 115-116 after the strings, as it does the shot number: the report
// says so of a row that writes there, for a trace row and for a value list alike.
TEST(StringsReport, ARowWritingTheSampleCountIsReplacedByTheTracesOwnCount) {
    // Trace header word n covers bytes 2n - 1 and 2n, so word 58 is bytes 115-116. The first row
    // would store 0.00025 x 1000000 = 250 there, the second the channel number 7.
    for (const char* row : {"SAMPLE_INTERVAL 1 58 1000000\n", "CHANNEL_NUMBER 5 1 1 58\n"}) {
        SCOPED_TRACE(row);
        temp_dir dir;
        write_text(dir / "segykeyw.ord", row);
        write_survey_file(dir, 1001,
                          survey_file({}, {{"SAMPLE_INTERVAL 0.00025", "CHANNEL_NUMBER 7"}}));
        const run_result report = run_strings(dir.path, {"--csv", "1001", "1"});
        ASSERT_EQ(report.status, 0) << report.errors;
        std::vector<std::string> notes;
        // Accepts any store whose byte range covers 115, so a four-byte field would be caught as
        // well. The header test keeps out stores to the reel header, whose bytes use the same
        // numbers.
        for (const auto& store : records_of(csv_records(report.output), "store"))
            if (store[s_header] == "trace" && std::stoi(store[s_first_byte]) <= 115 &&
                std::stoi(store[s_last_byte]) >= 115)
                notes.push_back(store[s_note]);
        // Comparing the whole list also demands that exactly one store covers the byte; a second
        // one, or none, fails even if its note were right.
        EXPECT_EQ(notes, std::vector<std::string>{"replaced by the trace's own sample count"})
            << report.output;
    }
}

// A case needs one warning that fits its kind, keyword, line and part of the message. Unlike the
// table of whole messages in the recording tests, further warnings are tolerated.
struct warning_case {
    const char* name;
    const char* dictionary;
    std::vector<string_entry> file_strings;
    // Given to both traces of the file, which is why the expected messages speak of "2 trace(s)"
    // and "2 of 2 trace(s)".
    std::vector<string_entry> trace_strings;
    const char* kind;
    const char* keyword;
    // 0 leaves the line unchecked, for warnings such as an overlap that concern several rows or
    // none. Where it is set, lines are counted from 1.
    int line;  // 0: none
    // A fragment searched for in both the CSV message and the text report, so it has to be worded
    // the same in the two forms.
    const char* message_part;
};

class StringsWarning : public ::testing::TestWithParam<warning_case> {};

// Runs the report twice on the same folder: the CSV form ties kind, keyword, line and message to
// one record, and the text form then has to contain the kind and the same words.
TEST_P(StringsWarning, IsReportedWithItsKeywordAndLine) {
    const warning_case& c = GetParam();
    temp_dir dir;
    write_text(dir / "segykeyw.ord", c.dictionary);
    write_survey_file(dir, 1001, survey_file(c.file_strings, {c.trace_strings, c.trace_strings}));
    const run_result r = run_strings(dir.path, {"--csv", "1001", "1"});
    ASSERT_EQ(r.status, 0) << r.errors;
    bool found = false;
    for (const auto& w : records_of(csv_records(r.output), "warning")) {
        // The conditions are tested on one record at a time. Searching the whole output for each
        // of them separately would let a keyword from one warning and a message from another add
        // up to a false match.
        if (w[w_kind] != c.kind || w[w_keyword] != c.keyword) continue;
        if (c.line != 0 && w[w_line] != std::to_string(c.line)) continue;
        if (w[w_message].find(c.message_part) == std::string::npos) continue;
        found = true;
    }
    EXPECT_TRUE(found) << r.output;
    // The text report says the same.
    const run_result text = run_strings(dir.path, {"1001", "1"});
    // The text form has no columns to match, so this shows no more than that the kind occurs as a
    // label; the next check looks for the message on its own.
    EXPECT_NE(text.output.find(std::string(c.kind) + ": "), std::string::npos) << text.output;
    EXPECT_NE(text.output.find(c.message_part), std::string::npos) << text.output;
}

// Stored by the usual row as 0.00025 x 1000000 = 250 us. It gives the cases about other rows a
// valid interval, so they do not also stand for a survey without one.
const std::vector<string_entry> good_interval = {"SAMPLE_INTERVAL 0.00025"};

// The byte numbers follow from the rows. Word n is trace bytes 2n - 1 and 2n: word 55 is 109-110,
// word 75 is 149-150, and word 121 would begin at 241, past the 240 bytes of the header. Text
// index n begins at reel byte (n - 1) x 160 + 1: index 22 fills 3361-3440, and index 24 would
// begin at 3681, past the 3600 bytes of the reel header. Several faults have two cases, one for
// the faulty row and one for what it leaves behind in the output.
INSTANTIATE_TEST_SUITE_P(
    EachWarning, StringsWarning,
    ::testing::Values(
        warning_case{"NoMatch",
                     "SAMPLE_INTERVAL 1 59 1000000\n",
                     {"DEVICE_NAME VIPA 15"},
                     good_interval,
                     "no_match",
                     "DEVICE_NAME",
                     0,
                     "the conversion prints \"No match found for DEVICE_NAME VIPA 15\""},
        warning_case{"PrefixTrap",
                     "SAMPLE_INTERVAL 1 59 1000000\nACQUISITION_TIME 5 0 1 81 82 83\n", dmt_times,
                     good_interval, "prefix_trap", "ACQUISITION_TIME_UTC", 2,
                     "also meets ACQUISITION_TIME_UTC"},
        warning_case{"PrefixTrapWinner",
                     "SAMPLE_INTERVAL 1 59 1000000\nACQUISITION_TIME 5 0 1 81 82 83\n", dmt_times,
                     good_interval, "overlap", "ACQUISITION_TIME_MICROSECONDS_UTC", 0,
                     "trace 161-162 is written by ACQUISITION_TIME, ACQUISITION_TIME_MICROSECONDS, "
                     "ACQUISITION_TIME_UTC and ACQUISITION_TIME_MICROSECONDS_UTC within one trace; "
                     "ACQUISITION_TIME_MICROSECONDS_UTC wins, in 2 trace(s)"},
        warning_case{"SameBytesTwoKeywords",
                     "SAMPLE_INTERVAL 1 59 1000000\nDELAY 1 55 1000\nFIXED_GAIN 1 55 1\n",
                     {},
                     {"SAMPLE_INTERVAL 0.00025", "DELAY 0.01", "FIXED_GAIN 24"},
                     "overlap",
                     "FIXED_GAIN",
                     0,
                     "trace 109-110 is written by DELAY and FIXED_GAIN"},
        // Words the file's strings write: those of the file's start are set again for every
        // trace, those behind them (from word 71) are left from one trace to the next.
        warning_case{"SameBytesTwoFileKeywords",
                     "SAMPLE_INTERVAL 1 59 1000000\nDELAY 1 55 1000\nFIXED_GAIN 1 55 1\n",
                     {"DELAY 0.01", "FIXED_GAIN 24"},
                     good_interval,
                     "overlap",
                     "FIXED_GAIN",
                     0,
                     "trace 109-110 is written by DELAY and FIXED_GAIN within one trace; "
                     "FIXED_GAIN wins, in 2 trace(s)"},
        warning_case{"SameBytesTwoFileKeywordsPastTheFileStart",
                     "SAMPLE_INTERVAL 1 59 1000000\nLOW_CUT 1 75 1\nLOW_CUT_SLOPE 1 75 1\n",
                     {"LOW_CUT 10", "LOW_CUT_SLOPE 24"},
                     good_interval,
                     "overlap",
                     "LOW_CUT_SLOPE",
                     0,
                     "trace 149-150 is written by LOW_CUT and LOW_CUT_SLOPE within one trace; "
                     "LOW_CUT_SLOPE wins, in 2 trace(s)"},
        warning_case{"MisspeltRowMeetsNothing",
                     "SAMPLE_INTERVL 1 59 1000000\n",
                     {},
                     good_interval,
                     "unmet_row",
                     "SAMPLE_INTERVL",
                     1,
                     "no string of the survey meets it (the survey has SAMPLE_INTERVAL)"},
        warning_case{"MisspeltRowLeavesNoInterval",
                     "SAMPLE_INTERVL 1 59 1000000\n",
                     {},
                     good_interval,
                     "no_sample_interval",
                     "SAMPLE_INTERVAL",
                     0,
                     "2 of 2 trace(s) have no sample interval"},
        warning_case{"CodeNotANumber",
                     "SAMPLE_INTERVAL l 59 1000000\n",
                     {},
                     good_interval,
                     "dictionary",
                     "SAMPLE_INTERVAL",
                     1,
                     "code \"l\" is not a whole number: read as 0"},
        warning_case{"CodeNotANumberLeavesNoInterval",
                     "SAMPLE_INTERVAL l 59 1000000\n",
                     {},
                     good_interval,
                     "no_sample_interval",
                     "SAMPLE_INTERVAL",
                     0,
                     "trace 117-118 is 0, and so is reel 3217-3220"},
        warning_case{"IndexNotANumber",
                     "SAMPLE_INTERVAL 1 5x 1000000\n",
                     {},
                     good_interval,
                     "dictionary",
                     "SAMPLE_INTERVAL",
                     1,
                     "index \"5x\" is not a whole number: read as 5"},
        warning_case{"CodeUndefined",
                     "SAMPLE_INTERVAL 1 59 1000000\nDELAY 7 55 1000\n",
                     {},
                     {"SAMPLE_INTERVAL 0.00025", "DELAY 0.01"},
                     "dictionary",
                     "DELAY",
                     2,
                     "code 7 is not defined"},
        warning_case{"TargetOutsideTraceHeader",
                     "SAMPLE_INTERVAL 1 121 1000000\n",
                     {},
                     good_interval,
                     "dictionary",
                     "SAMPLE_INTERVAL",
                     1,
                     "target word 121 lies outside the trace header"},
        warning_case{"CardOutsideReelHeader",
                     "SAMPLE_INTERVAL 1 59 1000000\nCLIENT 3 24\n",
                     {"CLIENT X"},
                     good_interval,
                     "dictionary",
                     "CLIENT",
                     2,
                     "text card index 24 lies outside the reel header (index 1-23)"},
        warning_case{"CardInTheBinaryPart",
                     "SAMPLE_INTERVAL 1 59 1000000\nCLIENT 3 22\n",
                     {"CLIENT X"},
                     good_interval,
                     "dictionary",
                     "CLIENT",
                     2,
                     "text card index 22 fills reel 3361-3440, inside the binary part"},
        warning_case{"FactorZero",
                     "SAMPLE_INTERVAL 1 59 0\n",
                     {},
                     good_interval,
                     "dictionary",
                     "SAMPLE_INTERVAL",
                     1,
                     "factor 0: every value is stored as 0"},
        warning_case{"ModeOutside",
                     "SAMPLE_INTERVAL 1 59 1000000\nSOURCE_LOCATION 5 4 100 37 39\n",
                     {},
                     {"SAMPLE_INTERVAL 0.00025", "SOURCE_LOCATION 1 2"},
                     "dictionary",
                     "SOURCE_LOCATION",
                     2,
                     "mode 4 of code 5 is not 0 to 3"},
        warning_case{"PositionsNeverFilled",
                     "SAMPLE_INTERVAL 1 59 1000000\nSOURCE_LOCATION 5 2 100 37 39 23\n",
                     {},
                     {"SAMPLE_INTERVAL 0.00025", "SOURCE_LOCATION 12.5 -3.25"},
                     "dictionary",
                     "SOURCE_LOCATION",
                     2,
                     "positions 3 to 3 are never filled: the strings it meets hold at most 2"},
        warning_case{"PositionOutside",
                     "SAMPLE_INTERVAL 1 59 1000000\nCDP_NUMBER 5 1 1 121\n",
                     {},
                     {"SAMPLE_INTERVAL 0.00025", "CDP_NUMBER 4"},
                     "dictionary",
                     "CDP_NUMBER",
                     2,
                     "position 1 (\"121\") lies outside the trace header"},
        warning_case{"IndentedStarIsARow",
                     "SAMPLE_INTERVAL 1 59 1000000\n  *SKEW 0 0\n",
                     {},
                     good_interval,
                     "dictionary",
                     "*SKEW",
                     2,
                     "it is a row, not a comment"}),
    [](const ::testing::TestParamInfo<warning_case>& info) { return info.param.name; });

// The counterpart of the table above: without it, a report that raised warnings on every survey
// would pass all of those cases. The second value times the factor is -325, a whole number, so
// nothing is lost in storing it.
TEST(StringsReport, ACorrectRowDrawsNoWarning) {
    temp_dir dir;
    write_text(dir / "segykeyw.ord",
               "SAMPLE_INTERVAL 1 59 1000000\nSOURCE_LOCATION 5 2 100 37 39\n");
    // x whole: the offset from it is one too (12.5 would be written as 12).
    write_survey_file(dir, 1001,
                      survey_file({}, {{"SAMPLE_INTERVAL 0.00025", "SOURCE_LOCATION 12 -3.25"}}));
    const run_result r = run_strings(dir.path, {"--csv", "1001", "1"});
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(records_of(csv_records(r.output), "warning").empty()) << r.output;
}

// No dictionary is written, so this is a plain inventory. It covers three things at once: counts
// over two files, the cap on distinct values, and the way a value of several lines is shown.
TEST(StringsReport, CountsFilesTracesAndDistinctValuesUpToTheCap) {
    temp_dir dir;
    std::vector<std::vector<string_entry>> traces;
    // 25 channel numbers pass the cap of 20 distinct values, while the unit stays the same in
    // every trace and must still count as 1 distinct value in 25 strings.
    for (int t = 1; t <= 25; ++t)
        traces.push_back({"CHANNEL_NUMBER " + std::to_string(t), "SCALE_UNIT mm/s"});
    write_survey_file(dir, 1001,
                      survey_file({"NOTE \r\n first line \r\n\r\n second line "}, traces));
    // Comes after the cap has been reached, so the expected maximum of 99 shows that the range
    // goes on being updated once distinct values are no longer counted.
    write_survey_file(dir, 1002, survey_file({}, {{"CHANNEL_NUMBER 99"}}));
    const run_result r = run_strings(dir.path, {"--csv", "1001", "2"});
    ASSERT_EQ(r.status, 0) << r.errors;
    std::map<std::string, std::vector<std::string>> keywords;
    // Keyed by name, so the order of the records does not matter. A keyword the report leaves out
    // yields an empty vector from operator[] below, which fails the comparison instead of reading
    // out of bounds.
    for (const auto& k : records_of(csv_records(r.output), "keyword"))
        keywords[k[1]] = k;
    // keyword, name, where, files, traces, strings, distinct, first value, place, min, max
    EXPECT_EQ(keywords["CHANNEL_NUMBER"],
              (std::vector<std::string>{"keyword", "CHANNEL_NUMBER", "trace", "2", "26", "26",
                                        "more than 20", "1", "1001.dat trace 1", "1", "99"}));
    // The last two columns are empty because "mm/s" is not a number, so the keyword has no range.
    EXPECT_EQ(keywords["SCALE_UNIT"],
              (std::vector<std::string>{"keyword", "SCALE_UNIT", "trace", "1", "25", "25", "1",
                                        "mm/s", "1001.dat trace 1", "", ""}));
    // A file string counts no traces, hence the 0. Each line of the note loses its surrounding
    // blanks, the empty line between them is dropped, and the rest is joined with " | ".
    EXPECT_EQ(keywords["NOTE"],
              (std::vector<std::string>{"keyword", "NOTE", "file", "1", "0", "1", "1",
                                        "first line | second line", "1001.dat", "", ""}));
}

// A keyword's values are numbers as strtod reads them, every one whole: the range covers them
// all, and one that is no number, or one out of a double's range, leaves no range.
struct numeric_case {
    const char* name;
    // Each value becomes the READING string of a trace of its own, in this order.
    std::vector<std::string> values;
    // The text expected in the CSV. An empty string in both fields means that the keyword has no
    // range at all.
    const char* minimum;
    const char* maximum;
};

class StringsNumericValues : public ::testing::TestWithParam<numeric_case> {};

// Writes one trace per value and reads the range back from the keyword's record. There is no
// dictionary in the folder, so nothing but the inventory takes part.
TEST_P(StringsNumericValues, GiveTheRangeOfWhatStrtodReads) {
    const numeric_case& c = GetParam();
    temp_dir dir;
    std::vector<std::vector<string_entry>> traces;
    for (const std::string& value : c.values)
        traces.push_back({"READING " + value});
    write_survey_file(dir, 1001, survey_file({}, traces));
    const run_result r = run_strings(dir.path, {"--csv", "1001", "1"});
    ASSERT_EQ(r.status, 0) << r.errors;
    std::vector<std::string> reading;
    for (const auto& k : records_of(csv_records(r.output), "keyword"))
        if (k[1] == "READING") reading = k;
    // Also catches a missing record: the vector is then empty, and reading columns 9 and 10 would
    // run past its end.
    ASSERT_EQ(reading.size(), 11u) << r.output;
    EXPECT_EQ(reading[9], c.minimum) << r.output;
    EXPECT_EQ(reading[10], c.maximum) << r.output;
}

// The range is shown as plain numbers, whatever the spelling: 1.5e3 as 1500, +5 as 5, 0x10 as 16,
// and a negative zero as 0. One bad value spoils the range for the whole keyword, even beside a
// good one. strtod stops at the slash of 12/03/1996 and at the x of 4x, and text left over means
// no number. 1e-400 and 1e999 are too small and too large for a double.
INSTANTIATE_TEST_SUITE_P(
    Values, StringsNumericValues,
    ::testing::Values(numeric_case{"Decimals", {"1.5e3", "-0.25", "7"}, "-0.25", "1500"},
                      numeric_case{"LeadingPlus", {"+5", "7"}, "5", "7"},
                      numeric_case{"Hexadecimal", {"0x10", "1"}, "1", "16"},
                      numeric_case{"Zeros", {"0", "-0.000", "2"}, "0", "2"},
                      numeric_case{"BlanksAround", {"\t4 ", "  9"}, "4", "9"},
                      numeric_case{"Underflow", {"1", "1e-400"}, "", ""},
                      numeric_case{"Overflow", {"1", "1e999"}, "", ""},
                      numeric_case{"Infinity", {"1", "inf"}, "", ""},
                      numeric_case{"NotANumber", {"1", "nan"}, "", ""},
                      numeric_case{"TwoNumbers", {"1", "2 3"}, "", ""},
                      numeric_case{"ADateFirst", {"12/03/1996", "3"}, "", ""},
                      numeric_case{"TrailingLetter", {"3", "4x"}, "", ""}),
    [](const ::testing::TestParamInfo<numeric_case>& info) { return info.param.name; });

// Five numbers with three different troubles among them: 1002 is absent, 1003 ends early and 1004
// is no SEG-2 file. The sound files at both ends show that the report neither gives up at the
// first trouble nor stops where a conversion would.
TEST(StringsReport, BadInputIsNamedAndTheRestIsRead) {
    temp_dir dir;
    write_text(dir / "segykeyw.ord", "SAMPLE_INTERVAL 1 59 1000000\n");
    write_survey_file(dir, 1001, survey_file({}, {{"SAMPLE_INTERVAL 0.00025"}}));
    // 1002 is missing.
    seg2_layout layout;
    // The layout filled in here tells where the second trace's strings begin, so the cut can be
    // placed exactly and the expected offset computed rather than written down as a number.
    auto cut = build_seg2(survey_file({}, {{"SAMPLE_INTERVAL 0.0005"}, {"CUT_KEYWORD 1"}}), layout);
    // Leaves the first trace whole and 3 bytes of the second one's strings: the two-byte entry
    // size and a single letter. The entry needs 16 bytes, so its last byte, at start + 15, is the
    // offset the message names.
    cut.resize(layout.traces[1].strings + 3);
    write_bytes(dir / "1003.dat", cut);
    // Starts with "pl", bytes 70 6C in hexadecimal, which the expected message quotes.
    write_text(dir / "1004.dat", "plain text, no SEG-2 here");
    // LAST_FILE occurs nowhere else in the survey, so finding it in the output proves that reading
    // went on after the file at which a conversion stops.
    write_survey_file(dir, 1005, survey_file({}, {{"SAMPLE_INTERVAL 0.001", "LAST_FILE 1"}}));

    const run_result r = run_strings(dir.path, {"1001", "5"});
    ASSERT_EQ(r.status, 0) << r.errors;
    // Each with the converter's reason: "CUT_KEYWORD 1" is an entry of 2 + 14 bytes.
    const std::string cut_reason = "1003.dat: cut short or damaged in trace 2 strings: offset " +
                                   std::to_string(layout.traces[1].strings + 15) +
                                   " lies past the end of the file (" + std::to_string(cut.size()) +
                                   " bytes); a conversion skips the rest of the file";
    // "3 files of 5 read" counts 1001, 1003 and 1005: a file that is cut short still counts as
    // read, while a missing one and one that is not SEG-2 do not.
    for (const std::string& said :
         {std::string("1002.dat: No such file or directory; a conversion skips the file"),
          cut_reason,
          std::string("1004.dat: not SEG-2 data (no file descriptor block id): first two bytes "
                      "70 6C, not 55 3A or 3A 55; a conversion stops with status 1"),
          std::string("A conversion would stop at 1004.dat with status 1"),
          std::string("3 files of 5 read"), std::string("LAST_FILE ")})
        EXPECT_NE(r.output.find(said), std::string::npos) << said << "\n" << r.output;

    const run_result csv = run_strings(dir.path, {"--csv", "1001", "5"});
    const auto files = records_of(csv_records(csv.output), "file");
    // File records are given for the files with trouble, here 1002, 1003 and 1004 in sequence
    // order; the two sound ones have none. The size is asserted because the lines below index the
    // list.
    ASSERT_EQ(files.size(), 3u) << csv.output;
    EXPECT_EQ(files[0], (std::vector<std::string>{"file", "1002.dat", "missing", "0", "0",
                                                  "skips the file"}));
    EXPECT_EQ(files[1][2], "cut_short");
    EXPECT_EQ(files[2], (std::vector<std::string>{"file", "1004.dat", "not_seg2", "0", "0",
                                                  "stops with status 1"}));
}

struct status_case {
    const char* name;
    std::vector<std::string> args;
    // False leaves the folder empty, for the case in which no file of the sequence can be read.
    bool with_file;
    int status;
    // A fragment, not the whole output. On failure both streams are printed, so a message sent to
    // the wrong one is easy to spot.
    const char* said;  // on standard error, or standard output for status 0
};

class StringsStatus : public ::testing::TestWithParam<status_case> {};

// No dictionary is ever written to the folder, so the case with status 0 has to be an inventory,
// and the one that names a dictionary has to fail on it.
TEST_P(StringsStatus, EndsWithItsStatusAndOneClearLine) {
    const status_case& c = GetParam();
    temp_dir dir;
    if (c.with_file) write_survey_file(dir, 1001, survey_file({"UNITS METERS"}, {{}}));
    const run_result r = run_strings(dir.path, c.args);
    EXPECT_EQ(r.status, c.status);
    const std::string& where = c.status == 0 ? r.output : r.errors;
    EXPECT_NE(where.find(c.said), std::string::npos) << r.output << r.errors;
}

// Statuses tell the troubles apart: 0 for a report, even without a dictionary, 1 for a named
// dictionary that cannot be read, 2 for arguments that do not fit, and 3 when none of the files
// can be read.
INSTANTIATE_TEST_SUITE_P(
    Statuses, StringsStatus,
    ::testing::Values(
        status_case{"InventoryWithoutDictionary",
                    {"1001", "1"},
                    true,
                    0,
                    "No dictionary (no segykeyw.ord in the current directory): an inventory"},
        status_case{"NoInputRead",
                    {"1001", "3"},
                    false,
                    3,
                    "trimbora-strings: no file of the sequence could be read"},
        status_case{"DictionaryUnreadable",
                    {"--dictionary", "absent.ord", "1001", "1"},
                    true,
                    1,
                    "trimbora-strings: cannot read the dictionary absent.ord"},
        status_case{
            "NameRefused", {"survey", "1"}, true, 2, "does not fit the converter's pattern"},
        status_case{"CountMissing", {"1001"}, true, 2, "Usage: trimbora-strings"}),
    [](const ::testing::TestParamInfo<status_case>& info) { return info.param.name; });

// The row carries twelve numbers after its code, more than the converter takes. The report quotes
// the converter's message and its status 9, yet ends with 0 itself, because the inventory can
// still be given.
TEST(StringsReport, DictionaryTheConverterRefusesLeavesAnInventory) {
    temp_dir dir;
    write_text(dir / "segykeyw.ord", "SOURCE_LOCATION 5 2 1 2 3 4 5 6 7 8 9 10 11\n");
    write_survey_file(dir, 1001, survey_file({}, {{"SOURCE_LOCATION 1"}}));
    const run_result r = run_strings(dir.path, {"1001", "1"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("Too many parameters in SOURCE_LOCATION keyword\", status 9"),
              std::string::npos)
        << r.output;
}

// The refusal names the file read, also where the converter's lookup fell back to SEGYKEYW.ORD.
// Windows' names ignore letter case: there the lookup's first name, segykeyw.ord, opens it.
TEST(StringsReport, ARefusedDictionaryIsNamedAsTheFileRead) {
    temp_dir dir;
    // The first row is sound and the second is not. The whole dictionary is set aside, not just
    // the bad row, which is why the output below is expected to be an inventory only.
    write_text(dir / "SEGYKEYW.ORD", "NOTE 3 1\nSOURCE_LOCATION 5 2 1 2 3 4 5 6 7 8 9 10 11\n");
    write_survey_file(dir, 1001, survey_file({}, {{"SOURCE_LOCATION 1"}}));
    const run_result r = run_strings(dir.path, {"1001", "1"});
    EXPECT_EQ(r.status, 0);
#ifdef _WIN32
    const std::string read = "segykeyw.ord";
#else
    const std::string read = "SEGYKEYW.ORD";
#endif
    EXPECT_NE(r.output.find("No dictionary (" + read + " (refused)): an inventory only.\n" +
                            "The converter refuses " + read +
                            ": the SOURCE_LOCATION line holds more than 10 parameters"),
              std::string::npos)
        << r.output;
    // With no dictionary in force there are no rows to check, so not even the heading of the
    // warnings may appear.
    EXPECT_EQ(r.output.find("Warnings:"), std::string::npos) << r.output;
}

// The dictionary's lines in load order, a value list's unfilled positions after what its own line
// says wrong and before the next line's, then the rows no string meets; the text report counts
// and lists the same warnings in the same order.
TEST(StringsReport, WarningsStandInLineOrderAndTheCountIsTheirs) {
    temp_dir dir;
    write_text(dir / "segykeyw.ord",
               "SAMPLE_INTERVAL 1 59 1000000\n"
               "SOURCE_LOCATION 5 2 100 37 39 23 121\n"
               "UNMET_ONE 1 2x 1\n"
               "UNMET_LIST 5 2 100 37 39 23\n"
               "CLIENT 3 22\n");
    write_survey_file(dir, 1001,
                      survey_file({}, {{"SAMPLE_INTERVAL 0.00025", "SOURCE_LOCATION 12 -3.25"}}));
    const run_result csv = run_strings(dir.path, {"--csv", "1001", "1"});
    ASSERT_EQ(csv.status, 0) << csv.errors;
    std::vector<std::string> order;
    std::vector<std::string> messages;
    for (const auto& w : records_of(csv_records(csv.output), "warning")) {
        // Kind and line joined by a blank; the loop at the end cuts at that blank to get the kind
        // back.
        order.push_back(w[w_kind] + " " + w[w_line]);
        messages.push_back(w[w_message]);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"dictionary 2", "dictionary 2", "dictionary 3",
                                               "dictionary 5", "unmet_row 3", "unmet_row 4",
                                               "unmet_row 5"}))
        << csv.output;
    // The two lines below index the list, and the comparison of the order above lets the test run
    // on after a mismatch.
    ASSERT_EQ(messages.size(), 7u);
    EXPECT_NE(messages[0].find("position 4 (\"121\") lies outside the trace header"),
              std::string::npos);
    EXPECT_NE(messages[1].find("positions 3 to 4 are never filled"), std::string::npos);

    const run_result text = run_strings(dir.path, {"1001", "1"});
    // The line breaks on both sides make this match a complete line, so a count of 70 or a mention
    // inside another line does not fit.
    const std::string count_line = "\nWarnings: 7\n";
    const std::size_t listed = text.output.find(count_line);
    // Has to stop the test: with npos the start position computed on the next line would wrap
    // round and point somewhere meaningless.
    ASSERT_NE(listed, std::string::npos) << text.output;
    std::istringstream lines(text.output.substr(listed + count_line.size()));
    std::vector<std::string> shown;
    for (std::string line; std::getline(lines, line);)
        shown.push_back(line);
    // Takes in every line after the count, so it also demands that nothing follows the list of
    // warnings. It must hold before the loop uses one index for both lists.
    ASSERT_EQ(shown.size(), messages.size()) << text.output;
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], "  " + order[i].substr(0, order[i].find(' ')) + ": " + messages[i]);
}

// The converter's lookup: SEGYKEYW.ORD stands in only where no segykeyw.ord exists.
TEST(StringsReport, FindsTheDictionaryAsTheConverterDoes) {
    // Runs twice in one folder, first with the upper-case name alone and then with both. The
    // dictionaries have one row and two, so the row count in the output confirms which file was
    // read, and not just which name was printed.
    temp_dir dir;
    write_text(dir / "SEGYKEYW.ORD", "SOURCE_LOCATION 5 2 100 37 39\n");
    write_survey_file(dir, 1001, survey_file({}, {{"SOURCE_LOCATION 1"}}));
    const run_result upper = run_strings(dir.path, {"1001", "1"});
    EXPECT_EQ(upper.status, 0);
    EXPECT_NE(upper.output.find("Dictionary SEGYKEYW.ORD, 1 row."), std::string::npos)
        << upper.output;
    write_text(dir / "segykeyw.ord", "SOURCE_LOCATION 5 2 100 37 39\nNOTE 3 1\n");
    const run_result lower = run_strings(dir.path, {"1001", "1"});
    EXPECT_NE(lower.output.find("Dictionary segykeyw.ord, 2 rows"), std::string::npos)
        << lower.output;
}

#ifndef _WIN32
// A dictionary the converter refuses because it is no regular file: a FIFO without a writer holds
// neither program, and the report is an inventory that names it and says why.
TEST(StringsReport, ADictionaryThatIsNoRegularFileLeavesAnInventoryThatSaysWhy) {
    const struct {
        const char* name;
        // True makes a FIFO of the name, false a folder. The two are refused with the same status
        // but with different reasons.
        bool fifo;
        const char* said;
    } cases[] = {
        {"segykeyw.ord", true, "The converter refuses segykeyw.ord: not a regular file (status 7)"},
        {"SEGYKEYW.ORD", true, "The converter refuses SEGYKEYW.ORD: not a regular file (status 7)"},
        {"segykeyw.ord", false, "The converter refuses segykeyw.ord: Is a directory (status 7)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.fifo ? " a FIFO" : " a folder"));
        temp_dir dir;
        if (c.fifo)
            ASSERT_EQ(::mkfifo((dir / c.name).c_str(), 0644), 0);
        else
            std::filesystem::create_directory(dir / c.name);
        write_survey_file(dir, 1001, survey_file({}, {{"SOURCE_LOCATION 1"}}));
        run_options limited;
        // Opening a FIFO for reading normally blocks until a writer appears, and none ever does
        // here. The limit turns such a hang into a failed test instead of a stalled run.
        limited.time_limit_seconds = 10;
        const run_result r = run_program(TRIMBORA_STRINGS_BINARY, dir.path, {"1001", "1"}, limited);
        EXPECT_EQ(r.status, 0) << r.errors;
        EXPECT_NE(r.output.find(std::string("No dictionary (") + c.name + " (refused))"),
                  std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    }
    // The same FIFO given by name is treated differently: a dictionary the user asked for and that
    // cannot be read ends the run with status 1, where one found by the lookup leaves an
    // inventory.
    temp_dir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo.ord").c_str(), 0644), 0);
    write_survey_file(dir, 1001, survey_file({}, {{"SOURCE_LOCATION 1"}}));
    run_options limited;
    limited.time_limit_seconds = 10;
    const run_result named = run_program(TRIMBORA_STRINGS_BINARY, dir.path,
                                         {"--dictionary", "fifo.ord", "1001", "1"}, limited);
    EXPECT_EQ(named.status, 1);
    // Compared in full, so nothing else may be written to standard error.
    EXPECT_EQ(named.errors, "trimbora-strings: cannot read the dictionary fifo.ord\n");
}
#endif

// Notepad's "Unicode" (UTF-16) dictionary: refused by the converter (status 7), so the report is
// an inventory that says why, whether the dictionary is the current folder's or named.
TEST(StringsReport, Utf16DictionaryLeavesAnInventoryThatSaysWhy) {
    // Both ways of reaching the file must end in status 0 with an inventory, unlike a named
    // dictionary that cannot be opened at all, which ends in status 1.
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "--dictionary" : "segykeyw.ord");
        temp_dir dir;
        // FF FE is the byte order mark of little-endian UTF-16. The loop below then writes each
        // ASCII character as its own byte followed by a zero byte, which is its UTF-16 form in
        // that order.
        std::string text = "\xFF\xFE";
        for (char c : std::string("SOURCE_LOCATION 1 2\r\n")) {
            text += c;
            text += '\0';
        }
        // The other name is one the lookup does not try, so in that round the file can be reached
        // through the option alone.
        write_text(dir / (named ? "notepad.ord" : "segykeyw.ord"), text);
        write_survey_file(dir, 1001, survey_file({}, {{"SOURCE_LOCATION 1"}}));
        std::vector<std::string> args = {"1001", "1"};
        if (named) args.insert(args.begin(), {"--dictionary", "notepad.ord"});
        const run_result r = run_strings(dir.path, args);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.output.find("is UTF-16 text (status 7); save it as UTF-8 or ANSI text"),
                  std::string::npos)
            << r.output;
    }
}

}  // namespace
}  // namespace trimbora::testing

namespace trimbora::strings {
namespace {

// The pointer block size is an unsigned 16-bit field: a block of 32816 bytes (read as a signed
// field, -8180 pointers) holds 8204 pointers.
TEST(StringsFaultWords, GiveThePointerCountAsTheUnsignedFieldHoldsIt) {
    file_problem problem;
    problem.fault = file_fault::too_many_traces;
    // A pointer takes 4 bytes, so an unsigned 16-bit size has a span of 65536 / 4 = 16384
    // pointers, and a negative count is put right by adding that: -8180 gives 8204 and -1 gives
    // 16383. Counts from 0 to 8191 come from sizes below 32768, which read the same either way,
    // and must stay as they are.
    for (const auto& [detail, words] : std::vector<std::pair<std::int64_t, std::string>>{
             {-8180, "more traces than its 8204 trace pointers"},
             {-1, "more traces than its 16383 trace pointers"},
             {8191, "more traces than its 8191 trace pointers"},
             {0, "more traces than its 0 trace pointers"}}) {
        problem.detail = detail;
        EXPECT_EQ(fault_words(problem), words) << detail;
    }
}

}  // namespace
}  // namespace trimbora::strings
