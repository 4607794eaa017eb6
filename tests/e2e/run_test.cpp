// Whole runs of the built converter in a fresh directory: standard output, exit status and the
// bytes of the SEG-Y file.
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "segy/segy_reader.h"
#include "support/seg2_writer.h"
#include "support/test_files.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

namespace trimbora::testing {
namespace {

// Runs the converter as a user would: each test puts a dictionary and SEG-2 files in a temporary
// directory, starts the program there and checks its status, messages and output bytes. Together
// the tests pin the order of a run: arguments first, then the dictionary, then the opening of the
// output, then the input files one after another. Most cases therefore write a dictionary, even an
// empty one, because without it the run ends with status 7 before it reaches what they check.
// Offsets into the output come from the two header sizes and trace_field, which relies on
// four-byte samples.
constexpr std::size_t reel_bytes = segy::reel_header_bytes;
constexpr std::size_t trace_header_bytes = segy::trace_header_bytes;

// Byte offset (0-based) of field `byte` (1-based, as SEG-Y numbers them) of trace header `k`
// when every trace before it holds `samples` samples.
std::size_t trace_field(std::size_t k, std::size_t byte, std::size_t samples) {
    // Only the traces before k count, so `samples` need not match trace k itself. With 240-byte
    // trace headers, trace_field(1, 9, 2) is reel_bytes + 248 + 8. Byte 241 is the first one past
    // the trace header, so it addresses the first sample.
    return reel_bytes + k * (trace_header_bytes + 4 * samples) + byte - 1;
}

// GoogleTest builds a new fixture object for each test, so no test sees another's files. Several
// runs within one test do share the directory, and some tests use that to meet an output or a
// dictionary left by an earlier step.
class RunTest : public ::testing::Test {
  protected:
    temp_dir dir;

    void dictionary(const std::string& text) { write_text(dir / "segykeyw.ord", text); }
    void seg2(const std::string& name, const seg2_file& file) {
        write_bytes(dir / name, build_seg2(file));
    }
    run_result run(const std::vector<std::string>& args) { return run_trimbora(dir.path, args); }
    // The default name fits runs whose first file is 1001, since the output is named after the
    // first file number and not after the first file that could be read.
    std::vector<unsigned char> output(const std::string& name = "1001.sgy") {
        return read_bytes(dir / name);
    }
};

// The smallest useful input: one trace of two samples, which takes a trace header plus 8 bytes in
// the output. The size checks and the `samples` argument of 2 elsewhere depend on that length.
seg2_file one_trace_file(std::vector<string_entry> file_strings = {},
                         std::vector<string_entry> trace_strings = {}) {
    seg2_file file;
    file.strings = std::move(file_strings);
    seg2_trace trace = float32_trace({1.0f, 2.0f});
    trace.strings = std::move(trace_strings);
    file.traces.push_back(trace);
    return file;
}

TEST_F(RunTest, WrongArgumentCountPrintsUsageWithStatus1) {
    // Zero, one and four arguments are refused; two and three are the accepted counts. No
    // dictionary is written, so getting status 1 and not 7 also shows that the count is checked
    // first.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{}, {"1001"}, {"1001", "1", "1", "x"}}) {
        const run_result r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.output, "Usage: trimbora first_seg2file number_of_files [shot_number]\n");
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

TEST_F(RunTest, RefusalsOfTheCommandLineStopBeforeTheOutputIsCreated) {
    // The second case fails on the last number and not the first: 32000 + 800 - 1 = 32799, which
    // is over 32767. The two refusals have different statuses, 2 for a bad name and 1 for the
    // range.
    struct {
        std::vector<std::string> args;
        int status;
        const char* message;
        const char* output;
    } cases[] = {
        {{"a12b.dat", "1"}, 2, "nom fichier seg2 a12b.dat invalide\n", "a12b.sgy"},
        {{"32000", "800"},
         1,
         "Last file number 32799 is greater than 32767. Can not continue\n",
         "32000.sgy"},
    };
    // With a dictionary present, a missing one cannot be what ends these runs.
    dictionary("");
    for (const auto& c : cases) {
        const run_result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_EQ(r.output, c.message);
        EXPECT_FALSE(std::filesystem::exists(dir / c.output));
    }
}

TEST_F(RunTest, MissingDictionaryStopsWithStatus7BeforeTheOutputIsCreated) {
    // The input is there and readable, so the dictionary is the only thing lacking.
    seg2("1001.dat", one_trace_file());
    const run_result r = run({"1001", "1"});
    EXPECT_EQ(r.status, 7);
    EXPECT_EQ(r.output, missing_dictionary_lines(dir.path, "1001", "1"));
    EXPECT_FALSE(std::filesystem::exists(dir / "1001.sgy"));
}

#ifndef _WIN32
// A dictionary that is no regular file is never read, and a FIFO without a writer does not hold
// the run: the name and why, the lines of a missing dictionary, status 7, the old output as it
// was and nothing else made.
TEST_F(RunTest, ADictionaryThatIsNoRegularFileIsRefusedWithStatus7AtOnce) {
    const struct {
        const char* about;
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    } cases[] = {
        {"a FIFO", "segykeyw.ord",
         [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
         "not a regular file"},
        {"a FIFO in capitals", "SEGYKEYW.ORD",
         [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
         "not a regular file"},
        {"the null device", "segykeyw.ord",
         [](const std::filesystem::path& at) {
             ASSERT_EQ(::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
         },
         "not a regular file"},
        {"a folder", "segykeyw.ord",
         [](const std::filesystem::path& at) { std::filesystem::create_directory(at); },
         "Is a directory"},
    };
    const std::vector<unsigned char> old_output = {'o', 'l', 'd'};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.about);
        // Each case gets its own directory, because the check on names below must see only what
        // this case made.
        temp_dir here;
        write_bytes(here / "1001.dat", build_seg2(one_trace_file()));
        write_bytes(here / "1001.sgy", old_output);
        c.make(here / c.name);
        run_options limited;
        // Turns a hang on the FIFO into a failed test instead of a stalled suite.
        limited.time_limit_seconds = 10;
        const run_result r = run_trimbora(here.path, {"1001", "1"}, limited);
        EXPECT_EQ(r.status, 7);
        EXPECT_EQ(r.output, missing_dictionary_lines(here.path, "1001", "1", c.name, c.reason));
        EXPECT_EQ(read_bytes(here / "1001.sgy"), old_output);
        // The exact list also catches a stray temporary file left beside the old output. The
        // dictionary comes last because digits sort before letters of either case.
        EXPECT_EQ(names_in(here.path), (std::vector<std::string>{"1001.dat", "1001.sgy", c.name}));
    }
}
#endif

// The dictionary is loaded before the output is opened: a line with an eleventh parameter
// creates no output, and leaves an existing one byte for byte as it was.
TEST_F(RunTest, TooManyParametersStopWithStatus9BeforeTheOutputIsOpened) {
    seg2("1001.dat", one_trace_file());
    // After the function number 1 and the header word 59 come eleven parameters, 1 to 11, one more
    // than the limit.
    dictionary("SAMPLE_INTERVAL 1 59 1 2 3 4 5 6 7 8 9 10 11\n");
    const std::string lines =
        "Too many parameters in SAMPLE_INTERVAL keyword\nNo more than 10 allowed per function\n";
    run_result r = run({"1001", "1"});
    EXPECT_EQ(r.status, 9);
    EXPECT_EQ(r.output, lines);
    EXPECT_FALSE(std::filesystem::exists(dir / "1001.sgy"));

    const std::vector<unsigned char> old_output = {'o', 'l', 'd'};
    // The second run repeats the first with an output already in place; opening that file for
    // writing too early would truncate these three bytes.
    write_bytes(dir / "1001.sgy", old_output);
    r = run({"1001", "1"});
    EXPECT_EQ(r.status, 9);
    EXPECT_EQ(r.output, lines);
    EXPECT_EQ(output("1001.sgy"), old_output);
}

TEST_F(RunTest, OutputThatCannotBeOpenedStopsWithStatus3AndTheReason) {
    dictionary("");
    // A directory under the output's name makes the open fail whatever the user's rights. No input
    // file exists, yet no message about one is expected, so the output must be opened before the
    // first input.
    std::filesystem::create_directory(dir / "1001.sgy");
    const run_result r = run({"1001", "1"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.output,
              "1001.sgy: Is a directory\n**OUTPUT FILE OPEN FAILURE**\n     **ABORTING**\n");
}

TEST_F(RunTest, NoFilesToConvertStillNeedsTheDictionaryAndEndsWithStatus8) {
    for (const char* count : {"0", "-4", "none"}) {
        // Written anew in each round because the round ends by removing it.
        dictionary("* nothing\n");
        // A count that is not a number ends the same way as zero or a negative one: the output is
        // opened, but no input is looked for.
        const run_result r = run({"1001", count});
        EXPECT_EQ(r.status, 8) << count;
        EXPECT_EQ(r.output, "No trace was converted to 1001.sgy\n");
        EXPECT_EQ(std::filesystem::file_size(dir / "1001.sgy"), 0u);
        std::filesystem::remove(dir / "segykeyw.ord");
        // The same arguments without the dictionary now give 7, so an empty range does not skip
        // the loading step.
        EXPECT_EQ(run({"1001", count}).status, 7) << count;
    }
}

TEST_F(RunTest, AMissingFileInTheMiddleIsReportedAndSkipped) {
    dictionary("");
    for (const char* name : {"1001.dat", "1002.dat", "1004.dat", "1005.dat"})
        seg2(name, one_trace_file());
    const run_result r = run({"1001", "5"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(
        r.output,
        "\n1003.dat: No such file or directory\n*** SYSTEM REPORTS ERROR OPENING FILE 1003.dat***\n"
        "Skipping to next file number.\n");
    const auto out = output();
    // Four traces of 8 sample bytes; the missing file leaves no gap. The assertion is fatal
    // because the reads below rely on this length.
    ASSERT_EQ(out.size(), reel_bytes + 4 * (trace_header_bytes + 8));
    const int field_records[] = {1001, 1002, 1004, 1005};
    for (std::size_t k = 0; k < 4; ++k) {
        // The field record follows the file number while the shot counts only converted files:
        // 1004.dat is trace 2 and has shot 3, not 4.
        EXPECT_EQ(int32_at_byte(out, trace_field(k, 9, 2)), field_records[k]);
        EXPECT_EQ(int32_at_byte(out, trace_field(k, 17, 2)),
                  static_cast<int>(k + 1));  // energy source point
    }
}

TEST_F(RunTest, TheThirdArgumentIsTheFirstShotNumber) {
    dictionary("");
    seg2("1001.dat", one_trace_file());
    seg2("1002.dat", one_trace_file());
    ASSERT_EQ(run({"1001", "2", "101"}).status, 0);
    const auto out = output();
    EXPECT_EQ(int32_at_byte(out, trace_field(0, 17, 2)), 101);
    EXPECT_EQ(int32_at_byte(out, trace_field(1, 17, 2)), 102);
}

TEST_F(RunTest, ALastFileNumberOf32767EndsTheRun) {
    dictionary("");
    seg2("32767.dat", one_trace_file());
    // 32766 + 2 - 1 = 32767, exactly the limit, so the range is accepted. The run must then stop
    // after that file: the expected text reports 32766.dat alone.
    const run_result r = run({"32766", "2"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output,
              "\n32766.dat: No such file or directory\n*** SYSTEM REPORTS ERROR OPENING FILE "
              "32766.dat***\n"
              "Skipping to next file number.\n");
    // The output keeps the name of the first number although that file is missing, and its first
    // trace comes from the second.
    EXPECT_EQ(int32_at_byte(output("32766.sgy"), trace_field(0, 9, 2)), 32767);
}

TEST_F(RunTest, WordsFrom71OnCarryOverWithinAFileAndAreWipedByTheNext) {
    // Word 80 (bytes 159-160) set by the first trace only; words 5-6 set by a file string.
    dictionary("DAY 1 80 1\nFIELD 5 1 1 6\n");
    seg2_file first;
    first.strings = {"FIELD 777"};
    first.traces = {float32_trace({1.0f}), float32_trace({1.0f})};
    first.traces[0].strings = {"DAY 42"};
    seg2("1001.dat", first);
    seg2("1002.dat", one_trace_file());
    ASSERT_EQ(run({"1001", "2"}).status, 0);
    const auto out = output();
    EXPECT_EQ(word_at_byte(out, trace_field(0, 159, 1)), 42);
    // The second trace has no DAY string, so its 42 can only be left over from the trace before.
    EXPECT_EQ(word_at_byte(out, trace_field(1, 159, 1)), 42);
    EXPECT_EQ(word_at_byte(out, trace_field(2, 159, 1)), 0);
    // The file string's field record number reaches every trace of its file, and only those.
    EXPECT_EQ(int32_at_byte(out, trace_field(0, 9, 1)), 777);
    EXPECT_EQ(int32_at_byte(out, trace_field(1, 9, 1)), 777);
    // Without a FIELD string the field record falls back to the file number.
    EXPECT_EQ(int32_at_byte(out, trace_field(2, 9, 1)), 1002);
}

TEST_F(RunTest, AFileWithoutTracesAppliesItsStringsButWritesNothingNorAdvancesTheShot) {
    dictionary("NOTE 3 1\n");
    seg2_file empty;
    empty.strings = {"NOTE from the empty file"};
    seg2("1001.dat", empty);
    seg2("1002.dat", one_trace_file());
    ASSERT_EQ(run({"1001", "2"}).status, 0);
    const auto out = output();
    ASSERT_EQ(out.size(), reel_bytes + trace_header_bytes + 8);
    // The whole string is stored, keyword included, which makes 24 characters.
    EXPECT_EQ(std::string(out.begin(), out.begin() + 24), "NOTE from the empty file");
    // The empty file used up no shot number, so the next file still gets shot 1.
    EXPECT_EQ(int32_at_byte(out, trace_field(0, 17, 2)), 1);
    EXPECT_EQ(int32_at_byte(out, trace_field(0, 9, 2)), 1002);
}

TEST_F(RunTest, TheReelHeaderDescribesTheFirstTraceWrittenAndNothingLater) {
    // SAMPLE_INTERVAL is multiplied by 1000000 to turn seconds into microseconds: 0.0005 becomes
    // 500 and 0.001 becomes 1000. SORT aims at word 1607, which lies at offset 2 * 1606 = 3212,
    // the same place as the traces per record.
    dictionary("SAMPLE_INTERVAL 1 59 1000000\nNOTE 3 2\nSORT 2 1607\n");
    seg2_file first;  // 3 traces of 2 samples
    first.strings = {"NOTE first", "SORT CDP_STACK"};
    for (int t = 0; t < 3; ++t) {
        first.traces.push_back(float32_trace({1.0f, 2.0f}));
        first.traces.back().strings = {"SAMPLE_INTERVAL 0.0005"};
    }
    seg2_file second;  // 1 trace of 4 samples, with strings that change the reel header
    second.strings = {"NOTE second"};
    second.traces.push_back(float32_trace({1.0f, 2.0f, 3.0f, 4.0f}));
    second.traces[0].strings = {"SAMPLE_INTERVAL 0.001"};
    seg2("1001.dat", first);
    seg2("1002.dat", second);
    ASSERT_EQ(run({"1001", "2"}).status, 0);
    const auto out = output();
    ASSERT_EQ(out.size(), reel_bytes + 3 * (trace_header_bytes + 8) + trace_header_bytes + 16);
    EXPECT_EQ(std::string(out.begin() + 160, out.begin() + 170), "NOTE first");
    // "NOTE first" has ten characters and "NOTE second" eleven, so a late overwrite by the second
    // file would leave a letter here.
    EXPECT_EQ(out[170], 0);
    EXPECT_EQ(word_at_byte(out, 3212), 3);    // traces per record replaces the dictionary's 4
    EXPECT_EQ(word_at_byte(out, 3216), 500);  // sample interval, this reel
    EXPECT_EQ(word_at_byte(out, 3218), 500);  // and of the field recording
    EXPECT_EQ(word_at_byte(out, 3220), 2);    // samples per trace
    EXPECT_EQ(word_at_byte(out, 3222), 2);
    EXPECT_EQ(word_at_byte(out, 3224), 1);  // IBM floats
    // The later trace keeps its own sample count and interval.
    EXPECT_EQ(word_at_byte(out, trace_field(3, 115, 2)), 4);
    EXPECT_EQ(word_at_byte(out, trace_field(3, 117, 2)), 1000);
}

TEST_F(RunTest, AScaleFactorStoredOnceScalesEveryTraceOfTheFile) {
    // Word 119 starts at byte 2 * 119 - 1 = 237, and the four-byte factor fills the trace header
    // up to byte 240.
    dictionary("DESCALING_FACTOR 5 3 1 119\n");
    seg2_file file;
    file.strings = {"DESCALING_FACTOR 2.0"};
    for (int t = 0; t < 3; ++t)
        file.traces.push_back(float32_trace({1.0f}));
    seg2("1001.dat", file);
    seg2("1002.dat", one_trace_file());
    ASSERT_EQ(run({"1001", "2"}).status, 0);
    const auto out = output();
    for (std::size_t k = 0; k < 3; ++k) {
        // Each sample is 1.0 * 2.0. Were the factor applied again from trace to trace, the second
        // would read 4.0 and the third 8.0. In IBM form 0x41200000 is 2/16 times 16 to the power
        // 1.
        EXPECT_EQ(bits32_at_byte(out, trace_field(k, 241, 1)), 0x41200000u) << k;  // sample 2.0
        EXPECT_EQ(bits32_at_byte(out, trace_field(k, 237, 1)), 0x41200000u) << k;  // factor 2.0
    }
    // The next file starts from a cleared header: factor 1.0, field left zero.
    EXPECT_EQ(bits32_at_byte(out, trace_field(3, 241, 1)), 0x41100000u);
    EXPECT_EQ(bits32_at_byte(out, trace_field(3, 237, 1)), 0u);
}

TEST_F(RunTest, SamplesAndHeaderValuesReachTheFileLittleEndian) {
    dictionary("");
    seg2("1001.dat", one_trace_file());
    ASSERT_EQ(run({"1001", "1"}).status, 0);
    const auto out = output();
    const std::size_t header = reel_bytes;
    // As a 16-bit word -100 is 0xFF9C, so the low byte 0x9C comes first. Single bytes are compared
    // here so that the byte order does not hide behind the decoding helpers.
    EXPECT_EQ(out[header + 70], 0x9C);  // coordinate scalar -100
    EXPECT_EQ(out[header + 71], 0xFF);
    const std::vector<unsigned char> one(out.begin() + header + 240, out.begin() + header + 244);
    // IBM 1.0 is 0x41100000, stored from its lowest byte up.
    EXPECT_EQ(one, (std::vector<unsigned char>{0x00, 0x00, 0x10, 0x41}));
}

TEST_F(RunTest, ATraceWithoutSamplesIsItsHeaderAlone) {
    dictionary("");
    seg2_file file;
    file.traces = {float32_trace({}), float32_trace({3.0f})};
    seg2("1001.dat", file);
    const run_result r = run({"1001", "1"});
    EXPECT_EQ(r.status, 0);
    // The mismatch with the reel header is only a warning: the status stays 0 and both traces are
    // written.
    EXPECT_EQ(r.output,
              "Warning: 1001.dat: 1 sample at 0 us, but the reel header says 0 at 0 us (the first "
              "trace written): convert such files separately\n");
    const auto out = output();
    ASSERT_EQ(out.size(), reel_bytes + trace_header_bytes + trace_header_bytes + 4);
    EXPECT_EQ(word_at_byte(out, 3220), 0);  // samples per trace, from the first trace written
    // The `samples` argument is 0 because the one trace before trace 1 is empty, so the second
    // header follows the first directly.
    EXPECT_EQ(word_at_byte(out, trace_field(0, 115, 0)), 0);
    EXPECT_EQ(word_at_byte(out, trace_field(1, 115, 0)), 1);
    EXPECT_EQ(int32_at_byte(out, trace_field(1, 9, 0)), 1001);            // field record
    EXPECT_EQ(bits32_at_byte(out, trace_field(1, 241, 0)), 0x41300000u);  // IBM 3.0
}

TEST_F(RunTest, ARunThatWritesNoTraceLeavesANewOutputEmptyAndEndsWithStatus8) {
    dictionary("");
    const run_result r = run({"1001", "2"});
    // Missing files alone do not fail a run, as the skipping test shows; status 8 comes from no
    // trace having been written at all.
    EXPECT_EQ(r.status, 8);
    EXPECT_EQ(
        r.output,
        "\n1001.dat: No such file or directory\n*** SYSTEM REPORTS ERROR OPENING FILE 1001.dat***\n"
        "Skipping to next file number.\n"
        "\n1002.dat: No such file or directory\n*** SYSTEM REPORTS ERROR OPENING FILE 1002.dat***\n"
        "Skipping to next file number.\n"
        "No trace was converted to 1001.sgy\n");
    EXPECT_EQ(std::filesystem::file_size(dir / "1001.sgy"), 0u);
}

TEST_F(RunTest, AnOutputThatTakesNothingEndsWithStatus6) {
    dictionary("");
    seg2("1001.dat", one_trace_file());
    // On Linux /dev/full can be opened for writing but refuses every write with "No space left on
    // device". The run therefore gets past opening the output and fails at the header, with status
    // 6 and not 3.
    std::filesystem::create_symlink("/dev/full", dir / "1001.sgy");
    const run_result r = run({"1001", "1"});
    EXPECT_EQ(r.status, 6);
    // A device is written in place; what it took of the conversion is all there is.
    EXPECT_EQ(r.output,
              "1001.sgy: No space left on device\nWrite failure during header write\n"
              "1001.sgy holds a partial conversion\n");
}

}  // namespace
}  // namespace trimbora::testing
