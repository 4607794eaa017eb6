/*
 * Checks how dictionary text turns into keyword rows at three levels: parsing a string, loading a
 * file and running the whole program beside a dictionary. One list of text cases feeds three
 * parameterized tests, so each text is parsed with either line end, parsed behind a byte-order
 * mark, and streamed from a file against what split_dictionary_lines gives. Refused dictionaries
 * are checked through the fields of the thrown dictionary_error, then as the exit status and
 * printed lines of a run. Loads without a path depend on the process-wide current directory, which
 * in_temp_dir switches and puts back.
 */
#include "keywords/dictionary.h"
#include "keywords/dictionary_error.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>

#include <filesystem>
#include <string>
#include <vector>

#include "support/seg2_writer.h"
#include "support/test_files.h"

namespace trimbora::keywords {
namespace {

using testing::captured_console;

// The expected side of one keyword_entry. It holds no line number, so expect_rows doesn't check
// that field; the streaming tests do.
struct row {
    std::string name;
    int code;
    int index;
    std::vector<double> parameters;  // those written; the rest must be 0
};

// Compares row by row in load order, so rows that are right but swapped fail. The size assertion
// comes first because the loop indexes both lists by the same i; when it fails, it leaves this
// helper only, not the calling test.
void expect_rows(const keyword_table& table, const std::vector<row>& rows) {
    ASSERT_EQ(table.entries.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        const keyword_entry& got = table.entries[i];
        EXPECT_EQ(got.name, rows[i].name);
        EXPECT_EQ(got.function_code, rows[i].code);
        EXPECT_EQ(got.index, rows[i].index);
        // Padding to max_parameters makes the comparison cover the unwritten slots too: for a row
        // written with {7}, a stray nonzero in any later slot fails. A case that lists more than
        // max_parameters values would be cut here without notice.
        std::vector<double> expected = rows[i].parameters;
        expected.resize(max_parameters, 0.0);
        EXPECT_EQ(std::vector<double>(got.parameters.begin(), got.parameters.end()), expected);
    }
}

std::string repeat(char c, std::size_t n) {
    return std::string(n, c);
}

// Puts a CR before each LF and changes nothing else, so "A 1 59\nB 2 3" gains one CR and its
// unterminated last line none. The input must have LF ends only; an existing CRLF would come out
// as CR CR LF.
std::string crlf_twin(const std::string& lf) {
    std::string crlf;
    for (char c : lf) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return crlf;
}

// One dictionary text and the rows it must yield. The text is written with LF ends, since the
// tests derive the CRLF and byte-order-mark variants from it and expect the same rows from each.
struct text_case {
    const char* about;
    std::string text;
    std::vector<row> rows;
};

class ParseTest : public ::testing::TestWithParam<text_case> {};

// Every case also loads unchanged when written with CRLF line ends.
TEST_P(ParseTest, YieldsTheRowsInFileOrderAndSoDoesItsCrlfTwin) {
    const text_case& c = GetParam();
    // A text without a newline equals its twin, so both passes then carry the trace "LF".
    for (const std::string& text : {c.text, crlf_twin(c.text)}) {
        SCOPED_TRACE(text == c.text ? "LF" : "CRLF");
        // A fresh capture for each variant: loading a good dictionary must print nothing, and
        // output from the first pass can't be charged to the second.
        captured_console console;
        expect_rows(parse_keyword_table(text), c.rows);
        EXPECT_EQ(console.text(), "");
    }
}

// Notepad's UTF-8 begins with a byte-order mark: not part of the first line, with either line end.
TEST_P(ParseTest, LoadsTheSameBehindAUtf8ByteOrderMark) {
    const text_case& c = GetParam();
    for (const std::string& text : {c.text, crlf_twin(c.text)}) {
        SCOPED_TRACE(text == c.text ? "LF" : "CRLF");
        // The mark is put on after the CR insertion, so it stands once, ahead of the first line.
        // For the empty-file case the text is the three mark bytes alone and must still give no
        // rows.
        expect_rows(parse_keyword_table("\xEF\xBB\xBF" + text), c.rows);
    }
}

// What a look at the streamed lines saw: each line's number and fields, copied while they are
// valid, and the row handed with it.
struct seen_line {
    std::size_t number;
    std::vector<std::string> fields;
    std::string row_name;
    std::size_t row_line;
};

// Loads through the callback form and returns what the callback saw; the loaded table goes out
// through the parameter. The table is assigned only once the load has returned, so the callback
// must rely on the entry it is handed, not on table.
std::vector<seen_line> stream_file(const std::filesystem::path& path, keyword_table& table) {
    std::vector<seen_line> seen;
    table = load_keyword_table(path.string(),
                               [&](const dictionary_line_view& line, const keyword_entry& entry) {
                                   // Builds owned strings from the line's fields during the call,
                                   // since the view's fields can't be used after the callback
                                   // returns.
                                   seen.push_back({line.line_number,
                                                   {line.fields.begin(), line.fields.end()},
                                                   entry.name,
                                                   entry.line_number});
                               });
    return seen;
}

// The one pass over a file shows every entry line as split_dictionary_lines splits its text, in
// load order and with the very row it loads.
void expect_streamed_as_split(const std::string& text) {
    // Writes the text to a file of its own and compares three results: the lines the callback saw,
    // the rows loaded, and the split of the same text in memory. Comparing with the split rather
    // than with written-out rows lets large generated texts be checked as well.
    testing::temp_dir dir;
    testing::write_text(dir / "segykeyw.ord", text);
    keyword_table table;
    const std::vector<seen_line> seen = stream_file(dir / "segykeyw.ord", table);
    const std::vector<dictionary_line> split = split_dictionary_lines(text);
    // Both sizes must match before the loop, which uses one index for all three lists. A skipped
    // comment or blank line that reached the callback would already show here.
    ASSERT_EQ(seen.size(), split.size());
    ASSERT_EQ(table.entries.size(), split.size());
    for (std::size_t i = 0; i < split.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(split[i].line_number));
        EXPECT_EQ(seen[i].number, split[i].line_number);
        EXPECT_EQ(seen[i].fields, split[i].fields);
        const keyword_entry loaded = table.entries[i];
        EXPECT_EQ(seen[i].row_name, loaded.name);
        EXPECT_EQ(seen[i].row_line, loaded.line_number);
        // With the check above it, this ties all three line numbers together: callback entry,
        // stored row and split line. Numbers count lines of the file, not entries, so comments and
        // blank lines before a row must be included.
        EXPECT_EQ(loaded.line_number, split[i].line_number);
    }
}

TEST_P(ParseTest, StreamedFromAFileShowsEachLineWithItsRow) {
    const text_case& c = GetParam();
    for (const std::string& text : {c.text, crlf_twin(c.text), "\xEF\xBB\xBF" + c.text}) {
        // The whole-text comparison has to come first: an empty case is labelled "LF" before its
        // first character is looked at.
        SCOPED_TRACE(text == c.text ? "LF" : text[0] == '\xEF' ? "BOM" : "CRLF");
        expect_streamed_as_split(text);
    }
}

// The file is read in pieces of 64 KiB: lines that cross a piece's end, a CRLF split between two
// pieces and a line longer than a piece are shown whole.
TEST(Stream, LinesAcrossThePiecesOfAFileAreShownWhole) {
    std::string text;
    // Builds over 200000 bytes of entry lines. The i % 97 padding varies the line lengths so that
    // piece ends fall at different places within lines, and both line ends occur: i = 0 gives "K0
    // 5 0 1.5 0" with LF, i = 1 gives "K1x 5 1 1.5 1" with CRLF.
    for (int i = 0; text.size() < 200000; ++i) {
        text += "K" + std::to_string(i) + repeat('x', static_cast<std::size_t>(i % 97)) + " 5 " +
                std::to_string(i % 4) + " 1.5 " + std::to_string(i) + (i % 3 ? "\r\n" : "\n");
        // A 70000-character name is longer than the 65536-byte piece, so wherever this line
        // starts, it can't fit in a single one.
        if (i == 700) text += repeat('L', 70000) + " 1 5\n";
    }
    const std::size_t piece = std::size_t{1} << 16;
    // Three pieces are 196608 bytes, which is why the loop runs to 200000; a smaller bound would
    // fail here rather than quietly test fewer boundaries.
    ASSERT_GT(text.size(), 3 * piece);
    expect_streamed_as_split(text);
    // The same text with a CRLF whose CR ends the first piece.
    const std::size_t cr = text.rfind("\r\n", piece - 2);
    // The insertion length below is computed from cr, so a failed search must stop the test before
    // that subtraction.
    ASSERT_NE(cr, std::string::npos);
    // Moves the CR to index 65535, the last byte of the first piece, which leaves its LF to open
    // the second. The filler joins the number that ends the line, as in "12yyy", so no field or
    // line is added and the text still loads.
    text.insert(cr, repeat('y', piece - 1 - cr));
    ASSERT_EQ(text.substr(piece - 1, 2), "\r\n");
    expect_streamed_as_split(text);
}

// With " 1 23" after it, this name makes a line of exactly 99 characters before the newline.
const std::string name_94 = repeat('N', 94);

// How some expected values come about: 70000 keeps its low 16 bits as 70000 - 65536 = 4464, and
// -70000 likewise gives -4464. "-3.9" read as an integer stops at the point and gives -3. In the
// real-parameter case "x" and "-" hold no number and read as 0, "3abc" stops at 3, "0x10" is
// hexadecimal 16, and "1,5" stops at the comma. A lone name keeps "\n" even in the CRLF twin, so
// the CR must be dropped before the line is split.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseTest,
    ::testing::Values(
        text_case{"worked example",
                  "* keyword, function code, index, parameters\n"
                  "SAMPLE_INTERVAL 1 59 1000000\n"
                  "ACQUISITION_DATE 6 79\n"
                  "TRACE_TYPE 4 15\n"
                  "ACQUISITION_TIME 5 0 1 81 82 83\n"
                  "NOTE 3 1\n",
                  {{"SAMPLE_INTERVAL", 1, 59, {1000000}},
                   {"ACQUISITION_DATE", 6, 79, {}},
                   {"TRACE_TYPE", 4, 15, {}},
                   {"ACQUISITION_TIME", 5, 0, {1, 81, 82, 83}},
                   {"NOTE", 3, 1, {}}}},
        text_case{"nothing but comments and empty lines", "* one\n\n*two\n\n", {}},
        text_case{"an empty file", "", {}},
        text_case{"runs of spaces and leading spaces",
                  "   SAMPLE_INTERVAL  1  59  1000000\n",
                  {{"SAMPLE_INTERVAL", 1, 59, {1000000}}}},
        // A tab glued 4 and 15 into one field, which lost the index.
        text_case{"a tab separates as a space does",
                  "TRACE_TYPE 4\t15 1\n",
                  {{"TRACE_TYPE", 4, 15, {1}}}},
        text_case{"a tab-separated dictionary",
                  "* keyword\tcode\tindex\tparameters\n"
                  "SAMPLE_INTERVAL\t1\t59\t1000000\n"
                  "\tSOURCE_LOCATION\t\t5 \t2\t100\t37\t39\n"
                  "\t*TAB 1 2\n",
                  {{"SAMPLE_INTERVAL", 1, 59, {1000000}},
                   {"SOURCE_LOCATION", 5, 2, {100, 37, 39}},
                   {"*TAB", 1, 2, {}}}},
        text_case{"a space before * is no comment", " *STAR 1 2\n", {{"*STAR", 1, 2, {}}}},
        text_case{
            "the last line needs no newline", "A 1 59\nB 2 3", {{"A", 1, 59, {}}, {"B", 2, 3, {}}}},
        text_case{"real parameters as atof reads them",
                  "P 5 2 1e6 x -2.5e-3 +7 .5 3abc 0x10 1,5 -\n",
                  {{"P", 5, 2, {1e6, 0, -2.5e-3, 7, 0.5, 3, 16, 1, 0}}}},
        text_case{"code and index as atoi reads them", "A +12abc -3.9\n", {{"A", 12, -3, {}}}},
        text_case{
            "code and index keep their low 16 bits", "A 70000 -70000\n", {{"A", 4464, -4464, {}}}},
        text_case{"ten parameters load",
                  "TEN 5 0 1 2 3 4 5 6 7 8 9 10\n",
                  {{"TEN", 5, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}}},
        text_case{"same names all load, undefined codes too",
                  "X 1 5 2\nX 9 -4\nX 0 0\n",
                  {{"X", 1, 5, {2}}, {"X", 9, -4, {}}, {"X", 0, 0, {}}}},
        // The newline belongs to the last field, so a lone name keeps it; a space or a tab
        // before it leaves the newline a field of its own.
        text_case{
            "fewer than three fields read as 0",
            "ONLY\nTWO 3\nSPACE \nTAB\t\n",
            {{"ONLY\n", 0, 0, {}}, {"TWO", 3, 0, {}}, {"SPACE", 0, 0, {}}, {"TAB", 0, 0, {}}}},
        text_case{"a trailing space or tab is one more parameter of 0",
                  "S 5 0 7 \nT 5 0 7\t\nN 5 0 7\n",
                  {{"S", 5, 0, {7, 0}}, {"T", 5, 0, {7, 0}}, {"N", 5, 0, {7}}}},
        text_case{"a line of spaces and tabs is skipped",
                  "A 1 2\n    \n \n\t\n \t \nB 3 4\n \t ",
                  {{"A", 1, 2, {}}, {"B", 3, 4, {}}}},
        // A line is read whole however long: 99 characters are not a piece of a longer one.
        text_case{"a line of 99 characters and its newline: one row",
                  name_94 + " 1 23\nB 3 4\n",
                  {{name_94, 1, 23, {}}, {"B", 3, 4, {}}}},
        text_case{"a long entry line: its further fields are further parameters",
                  "LONG 5 2 100" + repeat(' ', 91) + "37 39\t" + repeat(' ', 40) + "41\n",
                  {{"LONG", 5, 2, {100, 37, 39, 41}}}},
        text_case{"a long name is read whole",
                  repeat('N', 150) + " 1 5\n",
                  {{repeat('N', 150), 1, 5, {}}}},
        // 150 characters ending in an entry: it wrote a text card from the comment's tail.
        text_case{"a comment is a comment to its end",
                  "*" + repeat('c', 140) + "STACK 3 1\n" + "*" + repeat('c', 98) + "*more\nA 1 2\n",
                  {{"A", 1, 2, {}}}}));

TEST(Parse, LoadsMoreThanAHundredEntryLinesInFileOrder) {
    std::string text;
    std::vector<row> rows;
    // The index repeats the number in the name, so a lost, doubled or reordered line shows up in
    // two fields of the row.
    for (int i = 1; i <= 150; ++i) {
        const std::string number = std::to_string(i);
        text.append("K").append(number).append(" 1 ").append(number).append("\n");
        rows.push_back({std::string("K").append(number), 1, i, {}});
    }
    captured_console console;
    expect_rows(parse_keyword_table(text), rows);
}

struct too_many_case {
    std::string text;
    std::string name;
};

class TooManyParametersTest : public ::testing::TestWithParam<too_many_case> {};

// Also pins the error's data, from which a caller can build a message: the keyword as written and
// the limit. FAIL covers a load that succeeds; an exception of another type isn't caught here and
// fails the test by itself.
TEST_P(TooManyParametersTest, AreRefusedNamingTheKeywordAndTheTenAllowed) {
    try {
        parse_keyword_table(GetParam().text);
        FAIL() << "loaded";
    } catch (const dictionary_error& error) {
        EXPECT_EQ(error.fault, dictionary_fault::too_many_parameters);
        EXPECT_EQ(error.keyword, GetParam().name);
        EXPECT_EQ(error.allowed, 10);
    }
}

// Each text holds exactly one line over the limit. In the first, a good row comes before it, so
// the name reported must be that of the offending line, not of the first one. The rows ending in a
// space or tab write only ten numbers; the newline left as a field of its own makes eleven, with
// CRLF as with LF.
INSTANTIATE_TEST_SUITE_P(
    Lines, TooManyParametersTest,
    ::testing::Values(too_many_case{"OK 1 2\nELEVEN 5 0 1 2 3 4 5 6 7 8 9 10 11\n", "ELEVEN"},
                      // The newline after the space is an eleventh field.
                      too_many_case{"TEN 5 0 1 2 3 4 5 6 7 8 9 10 \n", "TEN"},
                      too_many_case{"TEN 5 0 1 2 3 4 5 6 7 8 9 10 \r\n", "TEN"},
                      too_many_case{"TEN 5 0 1 2 3 4 5 6 7 8 9 10\t\n", "TEN"},
                      too_many_case{"TABS\t5\t0\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\n", "TABS"},
                      // Beyond 99 characters, the eleventh still counts.
                      too_many_case{
                          "LONG 5 0" + std::string(100, ' ') + "1 2 3 4 5 6 7 8 9 10 11\n", "LONG"},
                      // The name is printed as it stands, not used as a format.
                      too_many_case{"%s%n 5 0 1 2 3 4 5 6 7 8 9 10 11\n", "%s%n"}));

// Runs a body with a fresh temporary directory as the current one.
struct in_temp_dir {
    testing::temp_dir dir;
    // Members are initialized before the constructor body runs, so this records the old directory
    // before the switch.
    std::filesystem::path previous = std::filesystem::current_path();
    in_temp_dir() { std::filesystem::current_path(dir.path); }
    // The destructor body runs before the members are destroyed, so the process has left the
    // temporary directory by the time dir goes.
    ~in_temp_dir() { std::filesystem::current_path(previous); }
};

// Counts the entries of /proc/self/fd, so it needs Linux. Listing the directory takes a descriptor
// itself, which adds the same to every count; compare two results and don't read one as an
// absolute number.
std::size_t open_descriptors() {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

TEST(Load, ReadsSegykeywOrdFromTheCurrentDirectoryAndClosesIt) {
    in_temp_dir here;
    testing::write_text(here.dir / "segykeyw.ord",
                        "* c\r\nSAMPLE_INTERVAL 1 59 1000000\r\n\r\nNOTE 3 1\n");
    captured_console console;
    // Taken after the console capture is set up, so whatever descriptors that holds are in both
    // counts and only one left open by the load can make them differ.
    const std::size_t before = open_descriptors();
    const keyword_table table = load_keyword_table();
    EXPECT_EQ(open_descriptors(), before);
    expect_rows(table, {{"SAMPLE_INTERVAL", 1, 59, {1000000}}, {"NOTE", 3, 1, {}}});
    EXPECT_EQ(console.text(), "");
}

TEST(Load, ClosesTheFileWhenALineHasTooManyParameters) {
    in_temp_dir here;
    testing::write_text(here.dir / "segykeyw.ord", "A 5 0 1 2 3 4 5 6 7 8 9 10 11\n");
    captured_console console;
    const std::size_t before = open_descriptors();
    // The exception leaves the loader in the middle of the file, so the count below checks that
    // the file is closed on that path too.
    EXPECT_THROW(load_keyword_table(), dictionary_error);
    EXPECT_EQ(open_descriptors(), before);
}

// Adds the lower-case file second, so the same directory shows the fallback first and then the
// preference. Needs a case-sensitive file system: elsewhere the two names would be one file.
TEST(Load, SEGYKEYWORDIsReadOnlyWhereNoSegykeywOrdExists) {
    in_temp_dir here;
    testing::write_text(here.dir / "SEGYKEYW.ORD", "A 1 2\n");
    expect_rows(load_keyword_table(), {{"A", 1, 2, {}}});
    EXPECT_EQ(read_current_dictionary().name, "SEGYKEYW.ORD");
    testing::write_text(here.dir / "segykeyw.ord", "B 1 3\n");
    expect_rows(load_keyword_table(), {{"B", 1, 3, {}}});
    EXPECT_EQ(read_current_dictionary().name, "segykeyw.ord");
}

TEST(Load, ASegykeywOrdThatCannotBeReadIsNotPassedOver) {
    in_temp_dir here;
    // A directory under the preferred name exists but can't be read as a file, which gives EISDIR.
    // The load must stop with that error even though a readable SEGYKEYW.ORD lies beside it.
    std::filesystem::create_directory(here.dir / "segykeyw.ord");
    testing::write_text(here.dir / "SEGYKEYW.ORD", "A 1 2\n");
    try {
        load_keyword_table();
        FAIL() << "loaded";
    } catch (const dictionary_error& error) {
        EXPECT_EQ(error.fault, dictionary_fault::missing);
        // The expected path is made canonical because the temporary directory may be reached
        // through a symbolic link, while the reported path is the resolved one.
        EXPECT_EQ(error.path,
                  (std::filesystem::canonical(here.dir.path) / "segykeyw.ord").string());
        EXPECT_EQ(error.error_number, EISDIR);
    }
}

// With neither name present, the path reported is that of the lower-case one, and ENOENT tells
// this case from an unreadable file, which carries the same fault.
TEST(Load, AMissingFileIsRefusedWithThePathLookedFor) {
    in_temp_dir here;
    try {
        load_keyword_table();
        FAIL() << "loaded";
    } catch (const dictionary_error& error) {
        EXPECT_EQ(error.fault, dictionary_fault::missing);
        EXPECT_EQ(error.error_number, ENOENT);
        EXPECT_EQ(error.path,
                  (std::filesystem::canonical(here.dir.path) / "segykeyw.ord").string());
    }
}

struct run_case {
    const char* about;
    const char* dictionary;  // nullptr: no dictionary file
    int status;
    const char* output;
};

class DictionaryRunTest : public ::testing::TestWithParam<run_case> {};

// The dictionary is read before the output is opened, so a run it stops creates no output.
TEST_P(DictionaryRunTest, StopsBeforeAnyInputAndBeforeTheOutput) {
    const run_case& c = GetParam();
    testing::temp_dir dir;
    if (c.dictionary) testing::write_text(dir / "segykeyw.ord", c.dictionary);
    const testing::run_result r = testing::run_trimbora(dir.path, {"1001", "3"});
    EXPECT_EQ(r.status, c.status);
    // The message for a missing dictionary contains the run's directory, so it can't stand in the
    // case table and is built here. No input files are written either, so an output of nothing but
    // the dictionary's message shows that the run ended before looking for them.
    EXPECT_EQ(r.output,
              c.dictionary ? c.output : testing::missing_dictionary_lines(dir.path, "1001", "3"));
    EXPECT_FALSE(std::filesystem::exists(dir / "1001.sgy"));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DictionaryRunTest,
    ::testing::Values(
        run_case{"missing", nullptr, 7, ""},
        run_case{"eleven parameters", "NOTE 3 1\nPOS 5 2 1 2 3 4 5 6 7 8 9 10 11\n", 9,
                 "Too many parameters in POS keyword\nNo more than 10 allowed per function\n"},
        run_case{"ten parameters, a space and the newline", "POS 5 2 1 2 3 4 5 6 7 8 9 10 \n", 9,
                 "Too many parameters in POS keyword\nNo more than 10 allowed per function\n"}));

// UTF-16 text, as Notepad saves "Unicode": both byte orders are refused with a line that says
// so, before any input is read and before the output is opened.
std::string utf16_text(const std::string& ascii, bool little) {
    // Starts with the byte-order mark, then gives each ASCII character a zero byte: after it in
    // little-endian order, before it in big-endian, so 'S' becomes 53 00 or 00 53. The zeros are
    // appended as single characters, since a C string would end at them.
    std::string text = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : ascii) {
        text += little ? c : '\0';
        text += little ? '\0' : c;
    }
    return text;
}

TEST(DictionaryRun, AUtf16DictionaryIsRefusedWithItsReasonAndStatus7) {
    for (const bool little : {true, false}) {
        SCOPED_TRACE(little ? "FF FE" : "FE FF");
        testing::temp_dir dir;
        testing::write_text(dir / "segykeyw.ord",
                            utf16_text("SAMPLE_INTERVAL 1 59 1000000\r\nNOTE 3 1\r\n", little));
        testing::seg2_file file;
        file.traces.push_back(testing::float32_trace({2.0f}));
        // A proper input file is present, so the status and the absent output can only come from
        // the dictionary.
        testing::write_bytes(dir / "1001.dat", testing::build_seg2(file));
        const testing::run_result r = testing::run_trimbora(dir.path, {"1001", "1"});
        EXPECT_EQ(r.status, 7);
        EXPECT_EQ(r.output,
                  "segy keyword file segykeyw.ord is UTF-16 text. Save it as UTF-8 or ANSI text. "
                  "Can not continue\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "1001.sgy"));
    }
}

// A whole run with a tab-separated dictionary behind a 150-character comment: the tabbed rows
// matched nothing before, and the comment's tail "STACK 3 1" wrote the string into reel bytes
// 1-80.
TEST(DictionaryRun, TabsSeparateAndALongCommentStaysAComment) {
    testing::temp_dir dir;
    testing::write_text(dir / "segykeyw.ord", "*" + repeat('-', 140) + "STACK 3 1\n" +
                                                  "SAMPLE_INTERVAL\t1\t59\t1000000\n" +
                                                  "STACK\t1\t16\t1\n");
    testing::seg2_file file;
    file.traces.push_back(testing::float32_trace({2.0f}));
    // Strings for both rows of the dictionary: each must be matched by a name that ends at a tab.
    file.traces[0].strings = {"SAMPLE_INTERVAL 0.00025", "STACK 2"};
    testing::write_bytes(dir / "1001.dat", testing::build_seg2(file));
    const testing::run_result r = testing::run_trimbora(dir.path, {"1001", "1"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "");
    const std::vector<unsigned char> out = testing::read_bytes(dir / "1001.sgy");
    // One trace of one sample: 3600 bytes of reel headers, a 240-byte trace header and a 4-byte
    // sample. The size is asserted first because the checks below read at fixed offsets.
    ASSERT_EQ(out.size(), 3600u + 240u + 4u);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 80), std::string(80, '\0'));
    // Word n of the trace header starts at byte (n - 1) x 2, so word 59 is at 116 and word 16 at
    // 30. The interval is 0.00025 x 1000000 = 250, and the stack count is 2 x 1 = 2.
    EXPECT_EQ(testing::word_at_byte(out, 3600 + 116), 250);
    EXPECT_EQ(testing::word_at_byte(out, 3600 + 30), 2);
}

}  // namespace
}  // namespace trimbora::keywords
