// The shipped dictionary, examples/segykeyw.ord, line by line: every row is met by a standard
// SEG-2 string in a survey built here, and each row's effect is checked in the output bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "keywords/dictionary.h"
#include "support/seg2_writer.h"
#include "support/test_files.h"

namespace trimbora::testing {
namespace {

// Checks the shipped dictionary in two ways: its text is parsed in process to compare row names
// with the tables below, and the whole program is run on a built survey to compare output bytes.
// The row_cases table drives both: its rows feed the name check, its strings go into the survey,
// and its fields say what to look for in the resulting 1001.sgy. The silent lists do the same for
// rows that must have no effect. All strings of a survey share one file and one trace, so a new
// case must not write bytes that another case expects, nor change the samples without their
// expected bits being worked out again.
const std::filesystem::path default_dictionary = TRIMBORA_DEFAULT_DICTIONARY;

// Reads the dictionary in one go through the stream buffer. A file that cannot be opened gives an
// empty text here, not an exception.
std::string dictionary_text() {
    std::ifstream in(default_dictionary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Says both how wide the value is and where its byte is counted from: the trace kinds count from
// the start of the trace header, the reel kinds from the start of the output file, and sample_bits
// from the first sample.
enum class field { trace_word, trace_int32, trace_bits32, reel_word, reel_card, sample_bits };

// One value to find in the output. The defaults let number cases leave out the text, while a card
// case gives 0 as a value that is not looked at.
struct expected_field {
    field kind;
    // Kept 1-based so that it reads as in the SEG-Y layout; the check subtracts 1. A card starts
    // at a multiple of 80 plus 1: 161 = 2 * 80 + 1 is the third card.
    std::size_t byte;  // 1-based SEG-Y byte; for sample_bits the 0-based sample index
    // Wide enough for negative words such as -325 and for bit patterns above 0x7FFFFFFF such as
    // 0xC0400000, which must stay positive to be compared as bits.
    long long value = 0;
    std::string text = {};  // reel_card: the card's text, zero-filled to 80 bytes
};

struct row_case {
    // Used only for the name check, not for the conversion. A second name, as with RECEIVER_SPECS
    // and RECEIVER, marks a shorter row that the same string also meets.
    std::vector<std::string> rows;  // the dictionary rows this string meets
    // Chooses whether the string is put among the file's strings or the trace's.
    bool file_level;
    std::string string;
    std::vector<expected_field> fields;
};

using enum field;

// One string per standard keyword, with the bytes its rows must fill.
const std::vector<row_case> row_cases = {
    {{"ACQUISITION_DATE"},
     true,
     "ACQUISITION_DATE 12/MAR/1996",
     {{trace_word, 157, 1996}, {trace_word, 159, 72}}},
    {{"ACQUISITION_TIME"},
     true,
     "ACQUISITION_TIME 10:23:45",
     {{trace_word, 161, 10}, {trace_word, 163, 23}, {trace_word, 165, 45}}},
    {{"TRACE_SORT"}, true, "TRACE_SORT CDP_GATHER", {{reel_word, 3229, 2}}},
    {{"UNITS"}, true, "UNITS FEET", {{reel_word, 3255, 2}}},
    {{"CLIENT"}, true, "CLIENT Acme Exploration", {{reel_card, 1, 0, "CLIENT Acme Exploration"}}},
    {{"COMPANY"},
     true,
     "COMPANY Shallow Seismic",
     {{reel_card, 161, 0, "COMPANY Shallow Seismic"}}},
    {{"JOB_ID"}, true, "JOB_ID 2026-117", {{reel_card, 321, 0, "JOB_ID 2026-117"}}},
    {{"OBSERVER"}, true, "OBSERVER A. N. Other", {{reel_card, 641, 0, "OBSERVER A. N. Other"}}},
    {{"INSTRUMENT"}, true, "INSTRUMENT GEODE 24", {{reel_card, 801, 0, "INSTRUMENT GEODE 24"}}},
    {{"PROCESSING_DATE"},
     true,
     "PROCESSING_DATE 14/APR/2026",
     {{reel_card, 961, 0, "PROCESSING_DATE 14/APR/2026"}}},
    {{"PROCESSING_TIME"},
     true,
     "PROCESSING_TIME 16:05:00",
     {{reel_card, 1121, 0, "PROCESSING_TIME 16:05:00"}}},
    {{"GENERAL_CONSTANT"},
     true,
     "GENERAL_CONSTANT 1.5",
     {{reel_card, 1281, 0, "GENERAL_CONSTANT 1.5"}}},
    {{"NOTE"},
     true,
     "NOTE refraction spread, line 7",
     {{reel_card, 1601, 0, "NOTE refraction spread, line 7"}}},
    {{"SAMPLE_INTERVAL"},
     false,
     "SAMPLE_INTERVAL 0.0005",
     {{trace_word, 117, 500}, {reel_word, 3217, 500}}},
    {{"DELAY"}, false, "DELAY -0.010", {{trace_word, 109, -10}}},
    {{"CHANNEL_NUMBER"}, false, "CHANNEL_NUMBER 7", {{trace_int32, 13, 7}}},
    {{"SHOT_SEQUENCE_NUMBER"}, false, "SHOT_SEQUENCE_NUMBER 42", {{trace_int32, 9, 42}}},
    {{"CDP_NUMBER"}, false, "CDP_NUMBER 70001", {{trace_int32, 21, 70001}}},
    {{"CDP_TRACE"}, false, "CDP_TRACE 5", {{trace_int32, 25, 5}}},
    // The samples 8, -2 and 0, times 0.5 and divided by the stack of 4.
    {{"STACK"},
     false,
     "STACK 4",
     {{trace_word, 31, 4}, {sample_bits, 0, 0x41100000}, {sample_bits, 1, 0xC0400000}}},
    {{"TRACE_TYPE"}, false, "TRACE_TYPE DEAD", {{trace_word, 29, 2}}},
    {{"DESCALING_FACTOR"},
     false,
     "DESCALING_FACTOR 0.5",
     {{trace_bits32, 237, 0x40800000}, {sample_bits, 2, 0}}},
    // Both rows: z whole at bytes 41-44, then x and y times 100.
    {{"RECEIVER_LOCATION"},
     false,
     "RECEIVER_LOCATION 12.5 -3.25 101.7",
     {{trace_int32, 81, 1250}, {trace_int32, 85, -325}, {trace_int32, 41, 101}}},
    {{"SOURCE_LOCATION"},
     false,
     "SOURCE_LOCATION -5 2 99.9",
     {{trace_int32, 73, -500},
      {trace_int32, 77, 200},
      {trace_int32, 45, 99},
      {trace_int32, 37, 17}}},
    {{"FIXED_GAIN"}, false, "FIXED_GAIN 36", {{trace_word, 121, 36}}},
    {{"ALIAS_FILTER"},
     false,
     "ALIAS_FILTER 1500 48",
     {{trace_word, 141, 1500}, {trace_word, 143, 48}}},
    {{"NOTCH_FREQUENCY"}, false, "NOTCH_FREQUENCY 50", {{trace_word, 145, 50}}},
    {{"LOW_CUT_FILTER"},
     false,
     "LOW_CUT_FILTER 10 12",
     {{trace_word, 149, 10}, {trace_word, 153, 12}}},
    {{"HIGH_CUT_FILTER"},
     false,
     "HIGH_CUT_FILTER 250 24",
     {{trace_word, 151, 250}, {trace_word, 155, 24}}},
    {{"LINE_ID"}, false, "LINE_ID L07-NORTH", {{reel_card, 481, 0, "LINE_ID L07-NORTH"}}},
    {{"RECEIVER_SPECS", "RECEIVER"},
     false,
     "RECEIVER_SPECS GS-20DX 10 HZ",
     {{reel_card, 1441, 0, "RECEIVER_SPECS GS-20DX 10 HZ"}}},
    {{"SOURCE_STATION_NUMBER", "SOURCE"},
     false,
     "SOURCE_STATION_NUMBER 99",
     {{trace_int32, 197, 99}}},
};

// Strings of the rows with code 0, and of the keywords their comments say they silence: they
// must change no byte and print nothing.
const std::vector<std::string> silent_rows = {"RECEIVER",
                                              "SOURCE",
                                              "RECEIVER_STATION_NUMBER",
                                              "RECEIVER_LINE_NUMBER",
                                              "SOURCE_LINE_NUMBER",
                                              "RECEIVER_GEOMETRY",
                                              "SOURCE_GEOMETRY",
                                              "AMPLITUDE_RECOVERY",
                                              "BAND_REJECT_FILTER",
                                              "DATUM",
                                              "DIGITAL_BAND_REJECT_FILTER",
                                              "DIGITAL_HIGH_CUT_FILTER",
                                              "DIGITAL_LOW_CUT_FILTER",
                                              "END_OF_GROUP",
                                              "POLARITY",
                                              "RAW_RECORD",
                                              "SKEW",
                                              "STATIC_CORRECTIONS",
                                              "ACQUISITION_SOFTWARE",
                                              "RU_ADDRESS_NUMBER",
                                              "SERIAL_PORT_NUMBER",
                                              "SERIAL_STRING"};
// Holds one string for each name in silent_rows, in another order. The two lists are kept in step
// by hand: a name added only to silent_rows passes the name check without its silence being tried
// in a conversion.
const std::vector<string_entry> silent_strings = {"RECEIVER GEOPHONE_10_HZ",
                                                  "RECEIVER_GEOMETRY 0 0 0",
                                                  "RECEIVER_STATION_NUMBER 101",
                                                  "SOURCE SLEDGEHAMMER_8_KG",
                                                  "SOURCE_GEOMETRY 0 0 0",
                                                  "RECEIVER_LINE_NUMBER 1",
                                                  "SOURCE_LINE_NUMBER 1",
                                                  "ACQUISITION_SOFTWARE Summit_1.8.4",
                                                  "RU_ADDRESS_NUMBER 126 482",
                                                  "SERIAL_PORT_NUMBER 1013",
                                                  "SERIAL_STRING",
                                                  "AMPLITUDE_RECOVERY NONE",
                                                  "BAND_REJECT_FILTER 45 55 24",
                                                  "DATUM 100.0",
                                                  "DIGITAL_LOW_CUT_FILTER 5 12",
                                                  "DIGITAL_HIGH_CUT_FILTER 400 24",
                                                  "DIGITAL_BAND_REJECT_FILTER 45 55 24",
                                                  "END_OF_GROUP 1",
                                                  "POLARITY 1",
                                                  "RAW_RECORD 1068.DAT",
                                                  "SKEW -0.00001796",
                                                  "STATIC_CORRECTIONS 0 0 0"};

// One file: the file-level strings, then one float trace holding every trace-level string.
std::vector<unsigned char> survey_file(bool with_silent_strings) {
    seg2_file file;
    // The samples are picked so that the scaled results are exact in IBM floating point: 8 * 0.5 /
    // 4 = 1.0 is 0x41100000, -2 * 0.5 / 4 = -0.25 is 0xC0400000, and 0 stays 0.
    seg2_trace trace = float32_trace({8.0f, -2.0f, 0.0f});
    for (const row_case& c : row_cases)
        (c.file_level ? file.strings : trace.strings).push_back(c.string);
    // Appended after the strings of row_cases, so the two kinds of survey differ in nothing but
    // these extra strings.
    if (with_silent_strings)
        trace.strings.insert(trace.strings.end(), silent_strings.begin(), silent_strings.end());
    // The file takes a copy of the trace, so every string has to be in it by now.
    file.traces.push_back(trace);
    return build_seg2(file);
}

// Sets up the folder and runs the program in it, asking for one file starting at 1001. The output
// stays in the folder as 1001.sgy, so the caller must keep its temp_dir alive until it has read
// it.
run_result convert(const temp_dir& dir, bool with_silent_strings) {
    std::filesystem::copy_file(default_dictionary, dir / "segykeyw.ord",
                               std::filesystem::copy_options::overwrite_existing);
    write_bytes(dir / "1001.dat", survey_file(with_silent_strings));
    return run_trimbora(dir.path, {"1001", "1"});
}

// Compares names in both directions: a row added to the dictionary without a case fails, and so
// does a case whose row was removed or renamed.
TEST(DefaultDictionary, EveryRowIsMetByAStandardString) {
    // Must exist before the parse, so that anything the parser prints is caught for the last
    // check.
    captured_console console;
    const keywords::keyword_table table = keywords::parse_keyword_table(dictionary_text());
    // RECEIVER and SOURCE come in here and again through row_cases; the set keeps each once.
    std::set<std::string> covered(silent_rows.begin(), silent_rows.end());
    for (const row_case& c : row_cases)
        covered.insert(c.rows.begin(), c.rows.end());
    // A set, because a keyword may have several rows, as RECEIVER_LOCATION does; the name check
    // needs each name only once.
    std::set<std::string> rows;
    for (const keywords::keyword_entry& row : table.entries) {
        rows.insert(row.name);
        EXPECT_TRUE(covered.count(row.name)) << row.name << " has no case in this test";
        // A silent name must have code 0 in every one of its rows, so giving such a row a function
        // means moving it to row_cases with its expected bytes.
        if (std::find(silent_rows.begin(), silent_rows.end(), row.name) != silent_rows.end()) {
            EXPECT_EQ(row.function_code, 0) << row.name;
        }
    }
    for (const std::string& name : covered)
        EXPECT_TRUE(rows.count(name)) << name << " is not a row of the dictionary";
    EXPECT_EQ(console.text(), "");
}

TEST(DefaultDictionary, NoLineEndsInASpaceOrTab) {
    std::istringstream lines(dictionary_text());
    std::string line;
    // Counted from 1, to match the line numbers an editor shows.
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Either would give the row one more parameter.
        EXPECT_TRUE(line.empty() || (line.back() != ' ' && line.back() != '\t'))
            << "line " << number;
    }
}

// Converts one survey with all strings, silent ones included, then looks up every expected field.
// The checks inside the loop do not stop the test, so one run shows all the wrong fields.
TEST(DefaultDictionary, EachRowFillsItsBytes) {
    temp_dir dir;
    const run_result run = convert(dir, true);
    ASSERT_EQ(run.status, 0);
    // Every string met a row: nothing is reported.
    EXPECT_EQ(run.output, "");
    const std::vector<unsigned char> out = read_bytes(dir / "1001.sgy");
    // 3600 bytes of reel headers, a 240-byte trace header and three 4-byte samples make 3852. It
    // has to stop the test on a mismatch, because the reads below index up to the last of these
    // bytes.
    ASSERT_EQ(out.size(), 3600u + 240u + 3u * 4u);
    const std::size_t trace = 3600;
    for (const row_case& c : row_cases) {
        for (const expected_field& f : c.fields) {
            // Names the string and byte in any failure of this round, since the same comparison
            // lines serve all cases.
            SCOPED_TRACE(c.string + ", byte " + std::to_string(f.byte));
            switch (f.kind) {
                case trace_word:
                    // Byte 157 of the trace header is index 3600 + 157 - 1 = 3756 of the file.
                    EXPECT_EQ(word_at_byte(out, trace + f.byte - 1), f.value);
                    break;
                case trace_int32:
                    EXPECT_EQ(int32_at_byte(out, trace + f.byte - 1), f.value);
                    break;
                case trace_bits32:
                    EXPECT_EQ(bits32_at_byte(out, trace + f.byte - 1), f.value);
                    break;
                case reel_word:
                    // No trace offset here: reel bytes are counted from the start of the file, so
                    // byte 3217 is index 3216.
                    EXPECT_EQ(word_at_byte(out, f.byte - 1), f.value);
                    break;
                case reel_card: {
                    // Comparing all 80 bytes also proves that nothing follows the text on its
                    // card. An expected text must fit in 80 characters; a longer one would
                    // lengthen this string and could not match.
                    std::string card(80, '\0');
                    card.replace(0, f.text.size(), f.text);
                    EXPECT_EQ(std::string(out.begin() + f.byte - 1, out.begin() + f.byte - 1 + 80),
                              card);
                    break;
                }
                case sample_bits:
                    // The index is 0-based, so nothing is subtracted: sample 2 starts at 3600 +
                    // 240 + 8 = 3848, the last four bytes of the file.
                    EXPECT_EQ(bits32_at_byte(out, trace + 240 + 4 * f.byte), f.value);
                    break;
            }
        }
    }
}

// Converts the same survey with and without the silent strings, in separate folders because both
// outputs are named 1001.sgy. Comparing whole files catches a change in any byte, including those
// no row case looks at.
TEST(DefaultDictionary, SilentRowsChangeNoByteAndPrintNothing) {
    temp_dir with, without;
    const run_result loud = convert(with, true);
    const run_result quiet = convert(without, false);
    ASSERT_EQ(loud.status, 0);
    ASSERT_EQ(quiet.status, 0);
    EXPECT_EQ(loud.output, "");
    EXPECT_EQ(read_bytes(with / "1001.sgy"), read_bytes(without / "1001.sgy"));
}

// Centimetre coordinates, which the double products truncated to the centimetre below (28,
// 114, -114, 56); bytes 41-48 take the elevations in whole units.
TEST(DefaultDictionary, CoordinatesKeepTheirCentimetres) {
    temp_dir dir;
    std::filesystem::copy_file(default_dictionary, dir / "segykeyw.ord");
    seg2_file file;
    file.traces.push_back(float32_trace({1.0f}));
    // Set on the trace already stored in the file, and in place of any strings it had.
    file.traces[0].strings = {"RECEIVER_LOCATION 0.29 1.15 4.35",
                              "SOURCE_LOCATION -1.15 0.57 -0.5"};
    write_bytes(dir / "1001.dat", build_seg2(file));
    const run_result run = run_trimbora(dir.path, {"1001", "1"});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
    const std::vector<unsigned char> out = read_bytes(dir / "1001.sgy");
    ASSERT_EQ(out.size(), 3600u + 240u + 4u);
    // Horizontal values are hundredths: 0.29 gives 29 at byte 81 and -1.15 gives -115 at byte 73.
    // The elevations lose their fraction toward zero, so 4.35 gives 4 and -0.5 gives 0, not -1.
    const struct {
        std::size_t byte;
        int value;
    } fields[] = {{81, 29}, {85, 115}, {41, 4}, {73, -115}, {77, 57}, {45, 0}};
    for (const auto& f : fields)
        EXPECT_EQ(int32_at_byte(out, 3600 + f.byte - 1), f.value) << "byte " << f.byte;
}

}  // namespace
}  // namespace trimbora::testing
