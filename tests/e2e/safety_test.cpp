// The user's files are safe from ordinary mistakes: no run destroys a file it should not, and no
// failure reads as success.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/version.h"
#include "support/conversion_folder.h"
#include "support/seg2_writer.h"
#include "support/test_files.h"

namespace trimbora::testing {
namespace {

namespace fs = std::filesystem;

// Closes the expected output of a refused run, after the line naming the output that is also an
// input. The comparison covers the whole text, so an extra or missing message fails the test.
constexpr const char* open_failure = "**OUTPUT FILE OPEN FAILURE**\n     **ABORTING**\n";

// Builds a SEG-2 file in memory whose samples are all 7. The tests here depend on sizes and trace
// counts rather than on values, so the two arguments are what matters.
seg2_file traces_of(std::size_t traces, std::size_t samples) {
    seg2_file file;
    for (std::size_t t = 0; t < traces; ++t)
        file.traces.push_back(int16_trace(std::vector<std::int16_t>(samples, 7)));
    return file;
}

class SafetyTest : public ConversionFolderTest {};

// The output name comes from the stem of the first argument, and status 3 means it collided with
// an input. The cases reach that collision by equal names, by a name with nothing on disk, and by
// two kinds of link, so comparing names alone or existing files alone would miss some of them.
TEST_F(SafetyTest, AnOutputThatIsAnInputIsRefusedAndTheFilesStayAsTheyWere) {
    struct refusal {
        const char* about;
        std::vector<std::string> args;
        // A plain function pointer, so the lambdas below cannot capture. The folder is passed in
        // because each case gets its own.
        void (*prepare)(const fs::path& dir);
    };
    const refusal cases[] = {
        // A SEG-2 file that happens to end in .sgy is its own output's name.
        {"named like an input",
         {"1001.sgy", "2"},
         [](const fs::path& d) { write_bytes(d / "1001.sgy", build_seg2(traces_of(2, 10))); }},
        // Named like a later input of the sequence, which does not exist yet.
        {"named like a missing input", {"1000.sgy", "3"}, [](const fs::path&) {}},
        {"a symbolic link to an input",
         {"1001", "2"},
         [](const fs::path& d) {
             // With a first name of 1001 and a count of 2, the inputs are 1001.dat and 1002.dat.
             // The link therefore leads to the second input, and checking the output against the
             // first one would not catch it.
             write_bytes(d / "1002.dat", build_seg2(traces_of(2, 10)));
             fs::create_symlink("1002.dat", d / "1001.sgy");
         }},
        {"a hard link to an input",
         {"1001", "2"},
         [](const fs::path& d) {
             write_bytes(d / "1001.dat", build_seg2(traces_of(2, 10)));
             // Both names belong to one file and neither is a link to follow, so resolving paths
             // would still give two different names.
             fs::create_hard_link(d / "1001.dat", d / "1001.sgy");
         }},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.about);
        temp_dir here;
        write_text(here / "segykeyw.ord", "* none\n");
        c.prepare(here.path);
        // Taken after prepare and before the run, so it holds the dictionary and whatever the case
        // made. Reading through the symbolic link records the content of its target.
        std::vector<std::pair<fs::path, std::vector<unsigned char>>> before;
        for (const auto& entry : fs::directory_iterator(here.path))
            before.emplace_back(entry.path(), read_bytes(entry.path()));
        const run_result r = run_trimbora(here.path, c.args);
        EXPECT_EQ(r.status, 3);
        // Both spellings of the argument lead to the same kind of name: "1001.sgy" and "1001" each
        // have the stem 1001 and give 1001.sgy.
        const std::string output = fs::path(c.args[0]).stem().string() + ".sgy";
        EXPECT_EQ(r.output, "Output file " + output + " is also an input file\n" + open_failure);
        for (const auto& [path, bytes] : before)
            EXPECT_EQ(read_bytes(path), bytes) << path;
    }
}

TEST_F(SafetyTest, ARunThatWritesNoTraceLeavesAnExistingOutputAsItWas) {
    struct outcome_case {
        const char* about;
        std::vector<std::string> args;
        // Also picks the folder: true uses a fresh one with a dictionary, false uses here_without,
        // which has none.
        bool with_dictionary;
        int status;
        std::string output;
    };
    const std::string missing_1001 =
        "\n1001.dat: No such file or directory\n*** SYSTEM REPORTS ERROR OPENING FILE "
        "1001.dat***\nSkipping to next file number.\n";
    // Has to be declared before the table, because the first case's expected text is built from
    // its path while the table is initialised.
    temp_dir here_without;  // the folder of the first case, whose path its message gives
    const outcome_case cases[] = {
        {"no dictionary",
         {"1001", "2"},
         false,
         7,
         missing_dictionary_lines(here_without.path, "1001", "2")},
        {"a count of 0", {"1001", "0"}, true, 8, "No trace was converted to 1001.sgy\n"},
        {"a count that is not a number",
         {"1001", "abc"},
         true,
         8,
         "No trace was converted to 1001.sgy\n"},
        {"no such files",
         {"1001", "1"},
         true,
         8,
         missing_1001 + "No trace was converted to 1001.sgy\n"},
        {"the wrong case",
         {"1001.DAT", "1"},
         true,
         8,
         "\n1001.DAT: No such file or directory\n*** SYSTEM REPORTS ERROR OPENING FILE "
         "1001.DAT***\nSkipping to next file number.\n"
         "No trace was converted to 1001.sgy\n"},
    };
    for (const outcome_case& c : cases) {
        SCOPED_TRACE(c.about);
        temp_dir fresh;
        const fs::path& here = c.with_dictionary ? fresh.path : here_without.path;
        if (c.with_dictionary) write_text(here / "segykeyw.ord", "* none\n");
        // The old output is put in place before the run, so the last check shows that a run ending
        // in status 7 or 8 neither emptied nor replaced it.
        write_bytes(here / "1001.sgy", yesterday);
        const run_result r = run_trimbora(here, c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.output, c.output);
        EXPECT_EQ(read_bytes(here / "1001.sgy"), yesterday);
    }
}

// The 100 zero bytes fail at the two-byte id. The count is 2 and there is no 1002.dat, yet the
// expected text has no line about it: the run stops at the first file.
TEST_F(SafetyTest, AFatalErrorOnTheFirstFileLeavesAnExistingOutputAsItWas) {
    write_bytes(dir / "1001.dat", std::vector<unsigned char>(100, 0));
    write_bytes(dir / "1001.sgy", yesterday);
    const run_result r = run({"1001", "2"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output,
              "1001.dat: first two bytes 00 00, not 55 3A or 3A 55\n"
              "Not SEG-2 data can not continue\n");
    EXPECT_EQ(read_bytes(dir / "1001.sgy"), yesterday);
}

TEST_F(SafetyTest, ALongerOldOutputEndsExactlyWhereTheNewOneDoes) {
    seg2("1001.dat", traces_of(1, 10));
    write_bytes(dir / "1001.sgy", std::vector<unsigned char>(100000, 0x42));
    ASSERT_EQ(run({"1001", "1"}).status, 0);
    // Reel header 3600, one trace header 240, and 10 samples of 4 bytes each, 3880 in all. Writing
    // over the old 100000 bytes without cutting them off would leave a tail that reads as further
    // traces.
    EXPECT_EQ(fs::file_size(dir / "1001.sgy"), 3600u + 240 + 40);
}

struct write_failure_case {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters and digits.
    const char* about;
    std::size_t traces;
    std::size_t samples;
    // Largest size in bytes a file may reach in the child. Bytes [0, limit) can be written, so the
    // first one refused is at offset limit.
    std::uint64_t limit;
    const char* message;
};

class WriteFailureRunTest : public SafetyTest,
                            public ::testing::WithParamInterface<write_failure_case> {};

// Two traces of 100 samples: the reel header is bytes [0, 3600), trace 1's header [3600, 3840)
// and samples [3840, 4240), trace 2's header [4240, 4480) and samples [4480, 4880). All but the
// reel header sit in the output buffer until the run's final flush. Traces of 60000 samples fill
// the buffer within five traces, so their failure shows while later traces are appended.
// Whatever record the failure meets, the temporary goes and an existing output stays as it was;
// with none, none is made. SIGXFSZ is at its default in the child: the converter ignores it.
TEST_P(WriteFailureRunTest, SaysWhichWriteFailedWithTheReasonAndStatus6) {
    const write_failure_case& c = GetParam();
    seg2("1001.dat", traces_of(c.traces, c.samples));
    run_options options;
    options.file_size_limit = c.limit;
    // Runs before any 1001.sgy exists, so the last line says "not written". The second run, over
    // an existing output, must say "left as it was" instead.
    const run_result fresh = run({"1001", "1"}, options);
    EXPECT_EQ(fresh.status, 6);
    EXPECT_EQ(fresh.output,
              std::string("1001.sgy: File too large\n") + c.message + "1001.sgy not written\n");
    EXPECT_FALSE(fs::exists(dir / "1001.sgy"));

    write_bytes(dir / "1001.sgy", yesterday);
    const run_result over = run({"1001", "1"}, options);
    EXPECT_EQ(over.status, 6);
    EXPECT_EQ(over.output,
              std::string("1001.sgy: File too large\n") + c.message + "1001.sgy left as it was\n");
    EXPECT_EQ(read_bytes(dir / "1001.sgy"), yesterday);
    // The whole folder is compared, so a temporary left by either run would show as a fourth name.
    EXPECT_EQ(names_in(dir.path),
              (std::vector<std::string>{"1001.dat", "1001.sgy", "segykeyw.ord"}));
}

// Each limit falls in the record its message names. At 3840 trace 1's header just fits and its
// first sample fails; at 4240 trace 1 is complete and trace 2's header fails; 4879 is one byte
// short of the full 4880. A trace of 60000 samples takes 240 + 240000 bytes, so the last limit
// lies 1000 bytes into trace 2, past its header and among its samples.
INSTANTIATE_TEST_SUITE_P(
    Points, WriteFailureRunTest,
    ::testing::Values(
        write_failure_case{"ReelHeader", 2, 100, 1000, "Write failure during header write\n"},
        write_failure_case{"TraceHeader", 2, 100, 3700, "Write failure during header write\n"},
        write_failure_case{"Samples", 2, 100, 3840, "Write failure during trace write\n"},
        write_failure_case{"RecordBoundary", 2, 100, 4240, "Write failure during header write\n"},
        write_failure_case{"HeaderEnd", 2, 100, 4480, "Write failure during trace write\n"},
        write_failure_case{"FinalFlushLastByte", 2, 100, 4879,
                           "Write failure during trace write\n"},
        write_failure_case{"BeforeTheBufferFilled", 6, 60000, 3600 + 240240 + 1000,
                           "Write failure during trace write\n"}),
    [](const auto& info) { return std::string(info.param.about); });

TEST_F(SafetyTest, HelpAndVersionAnswerWithStatus0) {
    const run_result help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(
        help.output.rfind("Usage: trimbora first_seg2file number_of_files [shot_number]\n", 0), 0u);
    // The usage line is 61 characters long, so passing 100 requires help text after it.
    EXPECT_GT(help.output.size(), 100u);
    const run_result version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "trimbora " + std::string(platform::version) + "\n");
    // Another spelling is a wrong argument count; not alone, it is a file name.
    for (const auto& args : std::vector<std::vector<std::string>>{{"-h"}, {"--Help"}}) {
        const run_result r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.output, "Usage: trimbora first_seg2file number_of_files [shot_number]\n");
    }
    // With a second argument, --help is taken as the first file name and gets .dat added, which
    // ends in status 2 rather than the help text.
    const run_result named = run({"--help", "2"});
    EXPECT_EQ(named.status, 2);
    EXPECT_EQ(named.output, "nom fichier seg2 --help.dat invalide\n");
}

TEST_F(SafetyTest, ATerminalOnStandardErrorGetsOneSummaryLineAndStandardOutputIsUnchanged) {
    // The four numbers give one file of each outcome: 1001 whole, 1002 cut, 1003 absent and 1004
    // empty of traces.
    seg2("1001.dat", traces_of(3, 10));
    seg2_file cut = traces_of(3, 10);
    std::vector<unsigned char> bytes = build_seg2(cut);
    // Ten 16-bit samples take 20 bytes, so 15 remain of the third trace. It is dropped whole and
    // 1002 gives two traces, which with 1001's three makes the 5 in the summary and 3600 + 5 * 280
    // = 5000 bytes.
    bytes.resize(bytes.size() - 5);  // the last trace's samples cut short
    write_bytes(dir / "1002.dat", bytes);
    seg2("1004.dat", seg2_file{});  // no traces
    run_options terminal;
    terminal.errors_to_terminal = true;
    const run_result watched = run({"1001", "4"}, terminal);
    // The same run without a terminal is the reference: standard output must match, and the
    // summary must not appear on standard error.
    const run_result piped = run({"1001", "4"});
    EXPECT_EQ(watched.status, 0);
    EXPECT_EQ(watched.output, piped.output);
    EXPECT_EQ(piped.errors, "");
    // The terminal turns each newline into CR LF.
    EXPECT_EQ(watched.errors,
              "trimbora: 1 converted, 1 cut short, 1 missing, 1 skipped with no trace; 5 traces "
              "written to 1001.sgy (" +
                  std::to_string(3600 + 5 * (240 + 40)) + " bytes); status 0\r\n");

    const run_result refused = run({"1001", "x", "1", "2"}, terminal);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.errors, "");  // the argument count is checked before anything is said
    // Without the dictionary the run fails with status 7 before counting any file, hence the
    // zeros. The 1001.sgy of the earlier runs is still there, so the summary says it was left as
    // it was.
    fs::remove(dir / "segykeyw.ord");
    const run_result fatal = run({"1001", "4"}, terminal);
    EXPECT_EQ(fatal.status, 7);
    EXPECT_EQ(fatal.errors,
              "trimbora: 0 converted, 0 cut short, 0 missing, 0 skipped with no trace; 0 traces "
              "written; 1001.sgy left as it was; status 7\r\n");
    // With the old output gone, the same failure has to be worded "not written".
    fs::remove(dir / "1001.sgy");
    EXPECT_EQ(run({"1001", "4"}, terminal).errors,
              "trimbora: 0 converted, 0 cut short, 0 missing, 0 skipped with no trace; 0 traces "
              "written; 1001.sgy not written; status 7\r\n");
}

}  // namespace
}  // namespace trimbora::testing
