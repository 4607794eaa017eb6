/*
 * Checks how the program's arguments become file names, a range of file numbers and a shot number,
 * and how bad arguments are refused. A first name is split into prefix, number, digit width and
 * extension; the count then gives the last file number, and each number in between is composed
 * back into an input name. Refusals write their message to the given stream and throw fatal_error
 * with an exit status, so the tests capture the stream and compare both. The last test works on
 * real files and looks up names that differ only in letter case, through an index that is kept
 * between look-ups.
 */
#include "run/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run/messages.h"
#include "support/test_files.h"

namespace trimbora::run {
namespace {

using testing::captured_console;

// One command line, in its first two fields, and everything expected from it in the others.
struct naming_case {
    const char* argument;
    // Kept as text, as it arrives on the command line, so that rows can hold counts such as "many"
    // or "  +2files".
    const char* number_of_files;
    // Everything before the digits, folder included: "./survey/1001" gives "./survey/".
    const char* prefix;
    // Starts at the first "." of the file's own name, so "1001.dat.bak" gives ".dat.bak". A name
    // without a "." gets ".dat".
    const char* extension;
    int first_number;
    // The number of digits as typed, leading zeros included. It is a minimum when names are
    // composed: width 3 gives "f007" and "f010", while width 2 lets "r99" go on to "r100".
    std::size_t digit_width;
    // The first name up to and including its digits, with ".sgy" in place of the whole extension.
    const char* output_name;
    std::vector<std::string> inputs;
};

// Adds nothing to the gtest base; it gives the suites of rows a common test to run, the general
// ones and those for one system's paths.
class NamingTest : public ::testing::TestWithParam<naming_case> {};

TEST_P(NamingTest, TakesTheFirstNameApartAndComposesEveryInputName) {
    const naming_case& c = GetParam();
    captured_console console;
    const sequence_names names = split_first_name(c.argument, console.stream);
    EXPECT_EQ(names.name_prefix, c.prefix);
    EXPECT_EQ(names.name_extension, c.extension);
    EXPECT_EQ(names.first_number, c.first_number);
    EXPECT_EQ(names.digit_width, c.digit_width);
    EXPECT_EQ(names.output_name, c.output_name);

    // The split result feeds the sequence: 998 with a count of "4" ends at 998 + 4 - 1 = 1001.
    const file_sequence sequence =
        derive_file_sequence(names.first_number, c.number_of_files, console.stream);
    std::vector<std::string> inputs;
    // The counter is an int because the last number may be 32767: it has to reach 32768 for the
    // loop to end, which 16 bits cannot hold. For a count of 0 or less the last number must lie
    // below the first, so the loop adds no name.
    for (int number = sequence.first_number; number <= sequence.last_file_number; ++number)
        inputs.push_back(build_input_name(names, number));
    EXPECT_EQ(inputs, c.inputs);
    // An accepted name and count write nothing, not even for a count that converts no file.
    EXPECT_EQ(console.text(), "");
}

// In the first row "shot0998.sg2" splits into "shot", 998 at width 4, and ".sg2". Its four names
// run from 0998 to 1001, with padding needed only below 1000.
INSTANTIATE_TEST_SUITE_P(
    Examples, NamingTest,
    ::testing::Values(
        naming_case{"shot0998.sg2",
                    "4",
                    "shot",
                    ".sg2",
                    998,
                    4,
                    "shot0998.sgy",
                    {"shot0998.sg2", "shot0999.sg2", "shot1000.sg2", "shot1001.sg2"}},
        naming_case{
            "1001", "3", "", ".dat", 1001, 4, "1001.sgy", {"1001.dat", "1002.dat", "1003.dat"}},
        naming_case{"r98.dat",
                    "4",
                    "r",
                    ".dat",
                    98,
                    2,
                    "r98.sgy",
                    {"r98.dat", "r99.dat", "r100.dat", "r101.dat"}},
        naming_case{"f007.dat",
                    "5",
                    "f",
                    ".dat",
                    7,
                    3,
                    "f007.sgy",
                    {"f007.dat", "f008.dat", "f009.dat", "f010.dat", "f011.dat"}},
        naming_case{"1001.dat.bak",
                    "2",
                    "",
                    ".dat.bak",
                    1001,
                    4,
                    "1001.sgy",
                    {"1001.dat.bak", "1002.dat.bak"}},
        naming_case{
            "data/1001.dat", "1", "data/", ".dat", 1001, 4, "data/1001.sgy", {"data/1001.dat"}},
        // The rule reads the file's own name, after the last "/"; the directory stays as
        // written, dots and digits included.
        naming_case{"./survey/1001",
                    "2",
                    "./survey/",
                    ".dat",
                    1001,
                    4,
                    "./survey/1001.sgy",
                    {"./survey/1001.dat", "./survey/1002.dat"}},
        naming_case{"line.7/1001.dat",
                    "2",
                    "line.7/",
                    ".dat",
                    1001,
                    4,
                    "line.7/1001.sgy",
                    {"line.7/1001.dat", "line.7/1002.dat"}},
        naming_case{"dir7/1001",
                    "2",
                    "dir7/",
                    ".dat",
                    1001,
                    4,
                    "dir7/1001.sgy",
                    {"dir7/1001.dat", "dir7/1002.dat"}},
        naming_case{"run1/0001.dat",
                    "2",
                    "run1/",
                    ".dat",
                    1,
                    4,
                    "run1/0001.sgy",
                    {"run1/0001.dat", "run1/0002.dat"}},
        naming_case{"old.runs/1001.dat",
                    "1",
                    "old.runs/",
                    ".dat",
                    1001,
                    4,
                    "old.runs/1001.sgy",
                    {"old.runs/1001.dat"}},
        naming_case{"/srv/a.b/c9/shot0998.sg2.bak",
                    "3",
                    "/srv/a.b/c9/shot",
                    ".sg2.bak",
                    998,
                    4,
                    "/srv/a.b/c9/shot0998.sgy",
                    {"/srv/a.b/c9/shot0998.sg2.bak", "/srv/a.b/c9/shot0999.sg2.bak",
                     "/srv/a.b/c9/shot1000.sg2.bak"}},
        naming_case{
            "a//r98", "2", "a//r", ".dat", 98, 2, "a//r98.sgy", {"a//r98.dat", "a//r99.dat"}},
        // Names longer than the classic 19-character buffers are accepted.
        naming_case{"a_rather_long_survey_prefix_00001.segtwo",
                    "2",
                    "a_rather_long_survey_prefix_",
                    ".segtwo",
                    1,
                    5,
                    "a_rather_long_survey_prefix_00001.sgy",
                    {"a_rather_long_survey_prefix_00001.segtwo",
                     "a_rather_long_survey_prefix_00002.segtwo"}},
        // Counts of 0, below 0 and not a number convert nothing.
        naming_case{"1001.dat", "0", "", ".dat", 1001, 4, "1001.sgy", {}},
        naming_case{"1001.dat", "-3", "", ".dat", 1001, 4, "1001.sgy", {}},
        naming_case{"1001.dat", "-70000", "", ".dat", 1001, 4, "1001.sgy", {}},
        naming_case{"1001.dat", "many", "", ".dat", 1001, 4, "1001.sgy", {}},
        // The count is read as atoi reads it.
        naming_case{
            "1001.dat", "  +2files", "", ".dat", 1001, 4, "1001.sgy", {"1001.dat", "1002.dat"}},
        naming_case{
            "32766.dat", "2", "", ".dat", 32766, 5, "32766.sgy", {"32766.dat", "32767.dat"}}));

// Folders and drives as the system writes them. On Windows the own name follows the last "/" or
// "\" or a drive's colon, and what comes before is kept; elsewhere a backslash is an ordinary
// character of the name (a drive-like "C:" too).
#ifdef _WIN32
INSTANTIATE_TEST_SUITE_P(
    WindowsPaths, NamingTest,
    ::testing::Values(
        naming_case{
            "C:1001", "2", "C:", ".dat", 1001, 4, "C:1001.sgy", {"C:1001.dat", "C:1002.dat"}},
        naming_case{"D:\\line07\\1001",
                    "1",
                    "D:\\line07\\",
                    ".dat",
                    1001,
                    4,
                    "D:\\line07\\1001.sgy",
                    {"D:\\line07\\1001.dat"}},
        naming_case{"line.7\\1001.dat",
                    "1",
                    "line.7\\",
                    ".dat",
                    1001,
                    4,
                    "line.7\\1001.sgy",
                    {"line.7\\1001.dat"}},
        naming_case{"a.b\\c9/shot0998.sg2",
                    "1",
                    "a.b\\c9/shot",
                    ".sg2",
                    998,
                    4,
                    "a.b\\c9/shot0998.sgy",
                    {"a.b\\c9/shot0998.sg2"}},
        naming_case{"x/y.7\\1001",
                    "1",
                    "x/y.7\\",
                    ".dat",
                    1001,
                    4,
                    "x/y.7\\1001.sgy",
                    {"x/y.7\\1001.dat"}}));
#else
// The prefix is whatever stands before the digits. In the second row there is no "/", so the whole
// argument is the file's own name and its backslashes fall into the prefix as letters would.
INSTANTIATE_TEST_SUITE_P(
    PosixPaths, NamingTest,
    ::testing::Values(
        naming_case{"C:1001", "1", "C:", ".dat", 1001, 4, "C:1001.sgy", {"C:1001.dat"}},
        naming_case{
            "a\\b\\1001", "1", "a\\b\\", ".dat", 1001, 4, "a\\b\\1001.sgy", {"a\\b\\1001.dat"}},
        naming_case{
            "x\\y/1001", "1", "x\\y/", ".dat", 1001, 4, "x\\y/1001.sgy", {"x\\y/1001.dat"}}));
#endif

// An argument to refuse and the exact, complete console text expected for it, line end included.
struct invalid_case {
    const char* argument;
    const char* message;
};

class InvalidNameTest : public ::testing::TestWithParam<invalid_case> {};

// The status is 2 here, while a bad argument count or a sequence that runs too far ends with 1.
TEST_P(InvalidNameTest, RefusesWithStatus2NamingTheCompletedName) {
    captured_console console;
    try {
        split_first_name(GetParam().argument, console.stream);
        // Reached only if nothing was thrown. FAIL returns from the test at once, so the console
        // text is not compared as well.
        FAIL() << "accepted " << GetParam().argument;
    } catch (const fatal_error& fatal) {
        EXPECT_EQ(fatal.status, 2);
    }
    // Compared after the exception was caught, so the message must have been written before the
    // throw.
    EXPECT_EQ(console.text(), GetParam().message);
}

// The digits must stand directly before the extension: "a12b" and "12a" end in a letter. Digits in
// a folder's name do not count, so "1001/.dat" has none. 32768 is the first number too large, and
// the long run of nines would not even fit in 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Examples, InvalidNameTest,
    ::testing::Values(invalid_case{"abc", "nom fichier seg2 abc.dat invalide\n"},
                      invalid_case{"a12b.dat", "nom fichier seg2 a12b.dat invalide\n"},
                      invalid_case{"12a.dat", "nom fichier seg2 12a.dat invalide\n"},
                      invalid_case{".dat", "nom fichier seg2 .dat invalide\n"},
                      // With a directory the message shows the whole name, ".dat" added to
                      // an own name without a "."; an empty own name has no digit run.
                      invalid_case{"dir7/abc", "nom fichier seg2 dir7/abc.dat invalide\n"},
                      invalid_case{"line.7/12a.dat", "nom fichier seg2 line.7/12a.dat invalide\n"},
                      invalid_case{"run1/", "nom fichier seg2 run1/.dat invalide\n"},
                      invalid_case{"survey.7/", "nom fichier seg2 survey.7/.dat invalide\n"},
                      invalid_case{"/", "nom fichier seg2 /.dat invalide\n"},
                      invalid_case{"1001/.dat", "nom fichier seg2 1001/.dat invalide\n"},
                      invalid_case{"data/40000.dat", "nom fichier seg2 data/40000.dat invalide\n"},
                      // A digit run beyond the 16-bit file numbers.
                      invalid_case{"32768.dat", "nom fichier seg2 32768.dat invalide\n"},
                      invalid_case{"r99999999999999999999.dat",
                                   "nom fichier seg2 r99999999999999999999.dat invalide\n"}));

#ifndef _WIN32
// A backslash is no folder here: "line.7\1001.dat" has its extension after "line" and no digit.
INSTANTIATE_TEST_SUITE_P(PosixPaths, InvalidNameTest,
                         ::testing::Values(invalid_case{
                             "line.7\\1001.dat", "nom fichier seg2 line.7\\1001.dat invalide\n"}));
#endif

// The last number is first + count - 1: 32767 + 2 - 1 and 1001 + 31768 - 1 both give 32768, one
// too many. The third count is too large for 64 bits and is taken as 9223372036854775807; with a
// first number of 1 the last number equals it.
TEST(FileSequence, RefusesASequenceThatPasses32767) {
    struct {
        int first;
        const char* count;
        const char* message;
    } cases[] = {
        {32767, "2", "Last file number 32768 is greater than 32767. Can not continue\n"},
        {1001, "31768", "Last file number 32768 is greater than 32767. Can not continue\n"},
        {1, "99999999999999999999999",
         "Last file number 9223372036854775807 is greater than 32767. Can not continue\n"},
    };
    // Each row gets its own console, so a message is never compared together with that of the row
    // before. ADD_FAILURE does not leave the test, so the remaining rows still run.
    for (const auto& c : cases) {
        captured_console console;
        try {
            derive_file_sequence(static_cast<std::int16_t>(c.first), c.count, console.stream);
            ADD_FAILURE() << c.count;
        } catch (const fatal_error& fatal) {
            EXPECT_EQ(fatal.status, 1);
        }
        EXPECT_EQ(console.text(), c.message);
    }
    captured_console console;
    // The largest count that fits after 1001: 1001 + 31767 - 1 = 32767, exactly the limit.
    EXPECT_EQ(derive_file_sequence(1001, "31767", console.stream).last_file_number, 32767);
}

// Values outside 16 bits are not refused but reduced by 65536: 32768 becomes -32768 and 65537
// becomes 1.
TEST(ShotNumber, IsOneWithoutAThirdArgumentAndWrapsAt16Bits) {
    // A null pointer stands for the argument that was not given.
    EXPECT_EQ(derive_shot_number(nullptr), 1);
    EXPECT_EQ(derive_shot_number("101"), 101);
    // Text without a number gives 0, not the default of 1, which is kept for a missing argument.
    EXPECT_EQ(derive_shot_number("x"), 0);
    EXPECT_EQ(derive_shot_number("32768"), -32768);
    EXPECT_EQ(derive_shot_number("65537"), 1);
    EXPECT_EQ(derive_shot_number("-5"), -5);
}

// The counts are argc values and include the program's name, so 3 and 4 mean two and three
// arguments.
TEST(ArgumentCount, AcceptsTwoOrThreeArguments) {
    for (int count : {3, 4}) {
        captured_console console;
        EXPECT_NO_THROW(check_argument_count(count, console.stream));
    }
    for (int count : {0, 1, 2, 5, 9}) {
        captured_console console;
        try {
            check_argument_count(count, console.stream);
            ADD_FAILURE() << count;
        } catch (const fatal_error& fatal) {
            EXPECT_EQ(fatal.status, 1);
        }
        // Too few and too many arguments get the same usage line.
        EXPECT_EQ(console.text(), "Usage: trimbora first_seg2file number_of_files [shot_number]\n");
    }
}

}  // namespace
}  // namespace trimbora::run

namespace trimbora::run {
namespace {

// The name of an input in another letter case, and the first name to give for it.
TEST(OtherCase, FindsTheNameInTheInputsFolderAndSpellsTheFirstNameLikeIt) {
    testing::temp_dir dir;
    std::filesystem::create_directory(dir / "Line");
    // R100.DAT and r100.Dat can stand side by side only where the file system tells letter case
    // apart; elsewhere the second write would reach the first file.
    for (const char* name : {"Line/R100.DAT", "Line/r100.Dat", "Line/r101.dat", "Line/x.txt"})
        testing::write_text(dir / name, "");
    captured_console console;
    // The closing "/" makes "r98" a name inside the folder. Without it the text would read as
    // ".../Liner98" in the folder above.
    const std::string folder = (dir / "Line").string() + "/";
    // No r98 file exists in any spelling, and none is needed: the split works on the text alone.
    // The missing extension is completed to ".dat".
    const sequence_names names = split_first_name((folder + "r98").c_str(), console.stream);
    // The same index serves the look-ups that follow, so what the first one read decides the later
    // answers.
    seg2::other_case_index index;
    // The first in name order of those that differ only in letter case.
    const std::string other = seg2::name_in_other_case(index, folder + "r100.dat");
    // Capitals sort before small letters in ASCII, so "R100.DAT" comes ahead of "r100.Dat".
    EXPECT_EQ(other, folder + "R100.DAT");
    // The letters follow the file that was found, the number stays that of the first name: "r" and
    // ".dat" turn into "R" and ".DAT" around 98, not 100.
    EXPECT_EQ(seg2::first_name_spelled_as(names, other), folder + "R98.DAT");
    EXPECT_EQ(seg2::name_in_other_case(index, folder + "r101.dat"), "");  // only itself
    // No file in the folder has this number in any letter case.
    EXPECT_EQ(seg2::name_in_other_case(index, folder + "r102.dat"), "");
    // The folder is read once: a file made after the first look-up is not seen.
    testing::write_text(dir / "Line/R103.DAT", "");
    EXPECT_EQ(seg2::name_in_other_case(index, folder + "r103.dat"), "");
    seg2::other_case_index fresh;
    // A new index reads the folder again and finds the file, so the miss just before came from the
    // kept listing and not from the spelling.
    EXPECT_EQ(seg2::name_in_other_case(fresh, folder + "r103.dat"), folder + "R103.DAT");
    // A folder that cannot be read has no names.
    EXPECT_EQ(seg2::name_in_other_case(fresh, (dir / "none").string() + "/1001.dat"), "");
}

}  // namespace
}  // namespace trimbora::run
