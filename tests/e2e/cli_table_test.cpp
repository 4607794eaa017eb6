// Every built program read by the one command-line front end: for each program and argument form,
// the first line of its standard output and of its standard error, and its status. The converter
// keeps its usage line and status 1 for a wrong count, -h among them; every companion answers
// -h, --help and --version on standard output with status 0 and a wrong command line with its
// usage on standard error and status 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/version.h"
#include "support/test_files.h"

namespace trimbora::testing {
namespace {

// One run of one program and what it must answer. The rows below fill these fields by position, so
// a field added or moved here shifts the meaning of every row. Only first lines are compared,
// which leaves the rest of a long help text free to change.
struct cli_case {
    const char* program;
    std::vector<std::string> arguments;
    std::string output_line;  // the first line of standard output ("" for none)
    std::string error_line;   // the first line of standard error ("" for none)
    int status;
};

std::string first_line(const std::string& text) {
    // Without a newline find returns npos, and substr then takes the whole text. Empty text gives
    // "", which is how a row says that a stream stays silent.
    return text.substr(0, text.find('\n'));
}

// This text is expected on standard output even when the status is 1, unlike the companions' usage
// after a wrong command line.
const std::string converter_usage = "Usage: trimbora first_seg2file number_of_files [shot_number]";
// The capital "Usage" here differs from the other companions' "usage", so the search in the test
// below leaves out the first letter.
const std::string strings_usage =
    "Usage: trimbora-strings [--csv | --suggest] [--dictionary FILE] first_seg2file "
    "number_of_files";
const std::string standard_usage =
    "usage: trimbora-standard [--ascii] [--ieee] [--rev2] IN.sgy OUT.sgy";
const std::string show_usage = "usage: trimbora-show [--qc [--qc-THRESHOLD X]...] FILE.sgy";
// The pieces join into one line without a newline, as they must, since it is compared with the
// first line of the output. Each piece has to end in its own space.
const std::string line_usage =
    "usage: trimbora-line [-o DIR] [--dictionary FILE | --suggest] [--rev1] [--ieee] "
    "[--little-endian] "
    "[--plan] [--notes] [--json] [--qc [--qc-THRESHOLD X]...] FOLDER";
// Read only by the rows that are compiled when TRIMBORA_LOOK_BINARY is defined.
const std::string look_usage =
    "usage: trimbora-look FILE.sgy [--record N[,N...]]... [-o DIR] [--gain record|trace]";

std::vector<cli_case> cases() {
    // The version rows take their number from the same constant as the platform library, so a new
    // release needs no edit here.
    const std::string version(platform::version);
    // A lone "--help" prints the converter's usage with status 0, but followed by "6" it is a file
    // name and the run fails on the missing file with status 2. For the companions "--" ends the
    // options: "-1001" after it is a name, and "--help" after it counts as one name too many
    // instead of asking for help. The row with status 3 has a valid command line and fails only
    // because the folder holds no such file.
    std::vector<cli_case> rows = {
        {TRIMBORA_BINARY, {}, converter_usage, "", 1},
        {TRIMBORA_BINARY, {"-h"}, converter_usage, "", 1},
        {TRIMBORA_BINARY, {"--help"}, converter_usage, "", 0},
        {TRIMBORA_BINARY, {"--version"}, "trimbora " + version, "", 0},
        {TRIMBORA_BINARY, {"--"}, converter_usage, "", 1},
        {TRIMBORA_BINARY, {"-x"}, converter_usage, "", 1},
        {TRIMBORA_BINARY, {"1001"}, converter_usage, "", 1},
        {TRIMBORA_BINARY, {"1001", "6", "1", "9"}, converter_usage, "", 1},
        {TRIMBORA_BINARY, {"--", "1001", "6", "1", "9"}, converter_usage, "", 1},
        // Its names are names, a leading "-" or "--help" among others too.
        {TRIMBORA_BINARY, {"--help", "6"}, "nom fichier seg2 --help.dat invalide", "", 2},
        {TRIMBORA_BINARY, {"--", "-x", "6"}, "nom fichier seg2 -x.dat invalide", "", 2},

        {TRIMBORA_STRINGS_BINARY,
         {},
         "",
         "trimbora-strings: missing first_seg2file and number_of_files",
         2},
        {TRIMBORA_STRINGS_BINARY, {"-h"}, strings_usage, "", 0},
        {TRIMBORA_STRINGS_BINARY, {"--help"}, strings_usage, "", 0},
        {TRIMBORA_STRINGS_BINARY, {"--version"}, "trimbora-strings " + version, "", 0},
        {TRIMBORA_STRINGS_BINARY,
         {"--"},
         "",
         "trimbora-strings: missing first_seg2file and number_of_files",
         2},
        {TRIMBORA_STRINGS_BINARY,
         {"--bogus", "1001", "1"},
         "",
         "trimbora-strings: unknown option --bogus",
         2},
        {TRIMBORA_STRINGS_BINARY,
         {"1001", "1", "--dictionary"},
         "",
         "trimbora-strings: --dictionary needs a value",
         2},
        {TRIMBORA_STRINGS_BINARY,
         {"1001", "1", "2"},
         "",
         "trimbora-strings: too many names: first_seg2file and number_of_files only",
         2},
        {TRIMBORA_STRINGS_BINARY,
         {"--", "-1001", "1"},
         "trimbora-strings: -1001.dat, 1 file(s) from number 1001",
         "trimbora-strings: no file of the sequence could be read",
         3},
        {TRIMBORA_STRINGS_BINARY,
         {"1001", "1", "--", "--help"},
         "",
         "trimbora-strings: too many names: first_seg2file and number_of_files only",
         2},

        {TRIMBORA_STANDARD_BINARY, {}, "", "trimbora-standard: missing IN.sgy and OUT.sgy", 2},
        {TRIMBORA_STANDARD_BINARY, {"-h"}, standard_usage, "", 0},
        {TRIMBORA_STANDARD_BINARY, {"--help"}, standard_usage, "", 0},
        {TRIMBORA_STANDARD_BINARY, {"--version"}, "trimbora-standard " + version, "", 0},
        {TRIMBORA_STANDARD_BINARY, {"--"}, "", "trimbora-standard: missing IN.sgy and OUT.sgy", 2},
        {TRIMBORA_STANDARD_BINARY,
         {"--ebcdic", "a.sgy", "b.sgy"},
         "",
         "trimbora-standard: unknown option --ebcdic",
         2},
        {TRIMBORA_STANDARD_BINARY,
         {"a.sgy"},
         "",
         "trimbora-standard: missing IN.sgy and OUT.sgy",
         2},
        {TRIMBORA_STANDARD_BINARY,
         {"a.sgy", "b.sgy", "c.sgy"},
         "",
         "trimbora-standard: too many names: IN.sgy and OUT.sgy only",
         2},

        {TRIMBORA_SHOW_BINARY, {}, "", "trimbora-show: missing FILE.sgy", 2},
        {TRIMBORA_SHOW_BINARY, {"-h"}, show_usage, "", 0},
        {TRIMBORA_SHOW_BINARY, {"--help"}, show_usage, "", 0},
        {TRIMBORA_SHOW_BINARY, {"--version"}, "trimbora-show " + version, "", 0},
        {TRIMBORA_SHOW_BINARY, {"--"}, "", "trimbora-show: missing FILE.sgy", 2},
        {TRIMBORA_SHOW_BINARY, {"-x"}, "", "trimbora-show: unknown option -x", 2},
        {TRIMBORA_SHOW_BINARY,
         {"a.sgy", "b.sgy"},
         "",
         "trimbora-show: too many names: FILE.sgy only",
         2},
        {TRIMBORA_SHOW_BINARY, {"a.sgy", "--help"}, show_usage, "", 0},

        {TRIMBORA_LINE_BINARY, {}, "", "trimbora-line: missing FOLDER or FILE...", 2},
        {TRIMBORA_LINE_BINARY, {"-h"}, line_usage, "", 0},
        {TRIMBORA_LINE_BINARY, {"--help"}, line_usage, "", 0},
        {TRIMBORA_LINE_BINARY, {"--version"}, "trimbora-line " + version, "", 0},
        {TRIMBORA_LINE_BINARY, {"--"}, "", "trimbora-line: missing FOLDER or FILE...", 2},
        {TRIMBORA_LINE_BINARY, {"--bogus", "x"}, "", "trimbora-line: unknown option --bogus", 2},
        {TRIMBORA_LINE_BINARY, {"x", "-o"}, "", "trimbora-line: -o needs a value", 2},
    };
#if defined(TRIMBORA_LOOK_BINARY)
    // The viewer may be left out of a build, and its macro is then undefined; the rows are
    // compiled only with it, so the table still holds for the other programs. The names "a.sgy"
    // and "b.sgy" need no files, as each of these rows must be answered from the command line
    // alone.
    const std::vector<cli_case> look_rows = {
        {TRIMBORA_LOOK_BINARY, {}, "", "trimbora-look: missing FILE.sgy", 2},
        {TRIMBORA_LOOK_BINARY, {"-h"}, look_usage, "", 0},
        {TRIMBORA_LOOK_BINARY, {"--help"}, look_usage, "", 0},
        {TRIMBORA_LOOK_BINARY, {"--version"}, "trimbora-look " + version, "", 0},
        {TRIMBORA_LOOK_BINARY, {"--"}, "", "trimbora-look: missing FILE.sgy", 2},
        {TRIMBORA_LOOK_BINARY,
         {"a.sgy", "--size", "9"},
         "",
         "trimbora-look: unknown option --size",
         2},
        {TRIMBORA_LOOK_BINARY,
         {"a.sgy", "--record"},
         "",
         "trimbora-look: --record needs a value",
         2},
        {TRIMBORA_LOOK_BINARY,
         {"a.sgy", "b.sgy"},
         "",
         "trimbora-look: too many names: FILE.sgy only",
         2},
        // An empty folder name is no folder: never the current one by accident.
        {TRIMBORA_LOOK_BINARY,
         {"a.sgy", "-o", ""},
         "",
         "trimbora-look: -o takes a folder name, not \"\"",
         2},
        {TRIMBORA_LOOK_BINARY,
         {"a.sgy", "--output", ""},
         "",
         "trimbora-look: -o takes a folder name, not \"\"",
         2},
        {TRIMBORA_LOOK_BINARY,
         {"a.sgy", "--qc", "--tmax", "0"},
         "",
         "trimbora-look: --tmax takes a positive number of seconds, not \"0\"",
         2},
    };
    // Appended last, so the rows of the other programs keep their places whether or not the viewer
    // is built.
    rows.insert(rows.end(), look_rows.begin(), look_rows.end());
#endif
    return rows;
}

TEST(CommandLineTable, EveryProgramAnswersEachArgumentFormAsItsTableSays) {
    // One empty folder serves all the runs. The rows that expect a missing file depend on it
    // staying without SEG-2 files, so a row whose program writes some would disturb those after
    // it.
    temp_dir dir;
    for (const cli_case& c : cases()) {
        // The programs run as separate processes, so status and both streams are what a user at a
        // shell would get.
        const run_result run = run_program(c.program, dir.path, c.arguments);
        std::string shown;
        // Each argument is quoted, which keeps an empty one visible in a failure message: -o with
        // no name after it and -o with "" are different rows.
        for (const std::string& a : c.arguments)
            shown += " '" + a + "'";
        const std::string where = std::string(c.program) + shown;
        // These checks are EXPECT and not ASSERT, so a row that fails does not hide the result of
        // the rows after it; the text in where tells which run it was.
        EXPECT_EQ(run.status, c.status) << where;
        EXPECT_EQ(first_line(run.output), c.output_line) << where;
        EXPECT_EQ(first_line(run.errors), c.error_line) << where;
        // A companion's usage error says its usage after the reason.
        if (c.status == 2 && std::string(c.program) != TRIMBORA_BINARY) {
            // The first error line holds the reason, so the usage is looked for in the whole text.
            // The converter is left out because its status 2 means a file it could not open,
            // reported on standard output. Its path is compared as a std::string, since comparing
            // two char pointers would not compare the text.
            EXPECT_NE(run.errors.find("sage: trimbora-"), std::string::npos) << where;
        }
    }
}

}  // namespace
}  // namespace trimbora::testing
