// What becomes of the output however a run ends: it takes the new conversion whole, or it stays
// as it was, and no temporary is left behind. Interruptions are made independent of speed: the
// survey's many unmatched strings fill a standard output pipe that the test does not read, so
// the run blocks mid-way until the test has sent its signal and drains the pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/conversion_folder.h"
#include "support/damaged_seg2.h"
#include "support/seg2_writer.h"
#include "support/test_files.h"

namespace trimbora::testing {
namespace {

namespace fs = std::filesystem;

// The temporaries of a folder: the names a killed run leaves.
std::vector<std::string> temporaries_in(const fs::path& dir) {
    std::vector<std::string> found;
    for (const std::string& name : names_in(dir))
        if (name.find(".trimbora-") != std::string::npos && name.ends_with(".part"))
            found.push_back(name);
    return found;
}

// A file of `traces` traces of `samples` samples, each trace with `strings` strings that no
// dictionary row meets, so that each prints a line.
seg2_file chatty_file(int file, std::size_t traces, std::size_t samples, std::size_t strings) {
    seg2_file f;
    for (std::size_t t = 0; t < traces; ++t) {
        seg2_trace trace =
            int16_trace(std::vector<std::int16_t>(samples, static_cast<std::int16_t>(t)));
        for (std::size_t s = 0; s < strings; ++s)
            trace.strings.push_back("UNMATCHED_STRING file " + std::to_string(file) + " trace " +
                                    std::to_string(t) + " string " + std::to_string(s));
        f.traces.push_back(std::move(trace));
    }
    return f;
}

class OutputFateTest : public ConversionFolderTest {
  protected:
    // Four files whose messages are many times a pipe's size.
    void chatty_survey(const fs::path& where) {
        for (int n = 1001; n <= 1004; ++n)
            write_bytes(where / (std::to_string(n) + ".dat"),
                        build_seg2(chatty_file(n, 10, 50, 40)));
    }

    // A run that is blocked writing its messages, with its temporary made.
    running_program blocked_run(const fs::path& where, const std::vector<std::string>& args) {
        run_options options;
        options.small_output_pipe = true;
        options.errors_to_terminal = true;
        running_program program = start_trimbora(where, args, options);
        EXPECT_TRUE(wait_until_output_pipe_full(program)) << "the run ended before it blocked";
        return program;
    }
};

std::string without_last_line(const std::string& text, std::string& last) {
    const std::size_t end = text.empty() ? 0 : text.rfind('\n', text.size() - 2);
    const std::size_t start = end == std::string::npos ? 0 : end + 1;
    last = text.substr(start);
    return text.substr(0, start);
}

class InterruptedRunTest : public OutputFateTest, public ::testing::WithParamInterface<int> {};

TEST_P(InterruptedRunTest, LeavesTheOutputAsItWasSaysSoLastAndEndsByTheSignal) {
    const int signal_number = GetParam();
    chatty_survey(dir.path);
    temp_dir whole;
    write_text(whole / "segykeyw.ord", no_rows_dictionary);
    chatty_survey(whole.path);
    const run_result uninterrupted = run_trimbora(whole.path, {"1001", "4"});
    ASSERT_EQ(uninterrupted.status, 0);

    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "over an existing output" : "no output before");
        previous_output(existed);
        running_program program = blocked_run(dir.path, {"1001", "4"});
        EXPECT_EQ(temporaries_in(dir.path).size(), 1u);  // the conversion goes to a temporary
        EXPECT_TRUE(signal_while_blocked(program, signal_number));
        const run_result r = finish_program(program);
        EXPECT_EQ(r.signal_number, signal_number);
        EXPECT_EQ(r.status, 128 + signal_number);
        std::string last;
        const std::string earlier = without_last_line(r.output, last);
        EXPECT_EQ(last, existed ? "Interrupted: 1001.sgy left as it was\n"
                                : "Interrupted: 1001.sgy not written\n");
        // Every line before it, whole and in order, those of the write the signal broke off
        // included (more than the pipe held): the run stopped part way.
        EXPECT_GT(earlier.size(), 4096u);
        EXPECT_LT(earlier.size(), uninterrupted.output.size());
        EXPECT_EQ(uninterrupted.output.compare(0, earlier.size(), earlier), 0);
        if (existed)
            EXPECT_EQ(read_bytes(dir / "1001.sgy"), yesterday);
        else
            EXPECT_FALSE(fs::exists(dir / "1001.sgy"));
        EXPECT_EQ(temporaries_in(dir.path), std::vector<std::string>{});
        // The summary for a person watching: the file the run stopped in is not cut short, and
        // the output holds nothing of this run.
        const std::size_t traces = r.errors.find("; ");
        ASSERT_NE(traces, std::string::npos) << r.errors;
        EXPECT_EQ(r.errors.substr(traces), std::string("; 0 traces written; 1001.sgy ") +
                                               (existed ? "left as it was" : "not written") +
                                               "; status " + std::to_string(128 + signal_number) +
                                               "\r\n");
        EXPECT_NE(r.errors.find(" 0 cut short,"), std::string::npos) << r.errors;
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedRunTest,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST_F(OutputFateTest, AnInterruptedRunWrittenInPlaceSaysItsOutputHoldsAPartialConversion) {
    chatty_survey(dir.path);
    write_bytes(dir / "1001.sgy", yesterday);
    fs::create_hard_link(dir / "1001.sgy", dir / "backup.sgy");
    running_program program = blocked_run(dir.path, {"1001", "4"});
    EXPECT_EQ(temporaries_in(dir.path), std::vector<std::string>{});
    EXPECT_TRUE(signal_while_blocked(program, SIGINT));
    const run_result r = finish_program(program);
    EXPECT_EQ(r.status, 130);
    EXPECT_TRUE(r.output.ends_with("\nInterrupted: 1001.sgy holds a partial conversion\n"))
        << r.output.substr(r.output.size() - 100);
    EXPECT_NE(read_bytes(dir / "backup.sgy"), yesterday);
}

// A 62.5 us survey, whose first trace already draws the converter's warning at the end of its
// sequence: an interruption ends the run before that end, and its line stays last.
TEST_F(OutputFateTest, AnInterruptedRunSaysNoWarningOfWhatItWrote) {
    const auto survey = [](const fs::path& where) {
        write_text(where / "segykeyw.ord", "SAMPLE_INTERVAL 1 59 1000000\n");
        for (int n = 1001; n <= 1004; ++n) {
            seg2_file file = chatty_file(n, 10, 50, 40);
            for (seg2_trace& trace : file.traces)
                trace.strings.insert(trace.strings.begin(), "SAMPLE_INTERVAL 0.0000625");
            write_bytes(where / (std::to_string(n) + ".dat"), build_seg2(file));
        }
    };
    temp_dir whole;
    survey(whole.path);
    const run_result uninterrupted = run_trimbora(whole.path, {"1001", "4"});
    ASSERT_EQ(uninterrupted.status, 0);
    EXPECT_TRUE(
        uninterrupted.output.ends_with("\nWarning: 1001.dat: sample interval 62.5 us stored "
                                       "as 63 us (trace bytes 117-118 hold whole "
                                       "microseconds)\n"));

    survey(dir.path);
    running_program program = blocked_run(dir.path, {"1001", "4"});
    EXPECT_TRUE(signal_while_blocked(program, SIGINT));
    const run_result r = finish_program(program);
    EXPECT_EQ(r.status, 130);
    EXPECT_EQ(r.output.find("Warning: "), std::string::npos);
    EXPECT_TRUE(r.output.ends_with("\nInterrupted: 1001.sgy not written\n"));
}

TEST_F(OutputFateTest, AKilledRunLeavesItsRecognisableTemporaryAndNoRunTakesIt) {
    chatty_survey(dir.path);
    write_bytes(dir / "1001.sgy", yesterday);
    running_program program = blocked_run(dir.path, {"1001", "4"});
    const std::string expected = "1001.sgy.trimbora-" + std::to_string(program.pid) + ".part";
    ASSERT_EQ(::kill(program.pid, SIGKILL), 0);
    const run_result r = finish_program(program);
    EXPECT_EQ(r.signal_number, SIGKILL);
    EXPECT_EQ(read_bytes(dir / "1001.sgy"), yesterday);
    EXPECT_EQ(temporaries_in(dir.path), std::vector<std::string>{expected});
    const auto left = read_bytes(dir / expected);

    // The next run converts afresh and leaves the other run's temporary alone.
    const run_result again = run_trimbora(dir.path, {"1001", "4"});
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(read_bytes(dir / "1001.sgy"), yesterday);
    EXPECT_EQ(read_bytes(dir / expected), left);
}

// Two runs of one line at once, with shot numbers 1 and 500: the output is one run's whole
// conversion, never a mix, whichever ends last.
TEST_F(OutputFateTest, TwoOverlappingRunsLeaveOneRunsWholeOutput) {
    chatty_survey(dir.path);
    temp_dir reference;
    write_text(reference / "segykeyw.ord", no_rows_dictionary);
    chatty_survey(reference.path);
    ASSERT_EQ(run_trimbora(reference.path, {"1001", "4", "500"}).status, 0);
    const auto shot_500 = read_bytes(reference / "1001.sgy");
    ASSERT_EQ(run_trimbora(reference.path, {"1001", "4", "1"}).status, 0);
    const auto shot_1 = read_bytes(reference / "1001.sgy");
    ASSERT_NE(shot_1, shot_500);

    running_program first = blocked_run(dir.path, {"1001", "4", "1"});
    const run_result second = run_trimbora(dir.path, {"1001", "4", "500"});
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(read_bytes(dir / "1001.sgy"), shot_500);
    const run_result first_end = finish_program(first);
    EXPECT_EQ(first_end.status, 0);
    EXPECT_EQ(read_bytes(dir / "1001.sgy"), shot_1);
    EXPECT_EQ(temporaries_in(dir.path), std::vector<std::string>{});
}

TEST_F(OutputFateTest, AFailedRenameKeepsTheWholeConversionInTheTemporary) {
    chatty_survey(dir.path);
    running_program program = blocked_run(dir.path, {"1001", "4"});
    const std::vector<std::string> staged = temporaries_in(dir.path);
    ASSERT_EQ(staged.size(), 1u);
    // The output's name is taken meanwhile by a folder that is not empty.
    fs::create_directories(dir / "1001.sgy" / "inside");
    const run_result r = finish_program(program);
    EXPECT_EQ(r.status, 6);
    std::string kept_line, rename_line;
    const std::string before = without_last_line(r.output, kept_line);
    without_last_line(before, rename_line);
    EXPECT_EQ(rename_line, "rename " + staged[0] + " to 1001.sgy: Is a directory\n");
    EXPECT_EQ(kept_line, "The conversion is kept in " + staged[0] + "\n");
    fs::remove_all(dir / "1001.sgy");
    ASSERT_EQ(run_trimbora(dir.path, {"1001", "4"}).status, 0);
    EXPECT_EQ(read_bytes(dir / staged[0]), read_bytes(dir / "1001.sgy"));
}

// A private tmpfs that a conversion does not fit on beside the output it would replace.
struct small_file_system {
    fs::path path;
    explicit small_file_system(const fs::path& where, const char* size) : path(where) {
        fs::create_directory(path);
        const std::string options = std::string("size=") + size;
        mounted = ::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~small_file_system() {
        if (mounted) ::umount2(path.c_str(), MNT_DETACH);
    }
    bool mounted = false;
};

TEST_F(OutputFateTest, AFullDiskLeavesTheOutputAsItWas) {
    small_file_system disk(dir / "disk", "64k");
    ASSERT_TRUE(disk.mounted) << "mounting a tmpfs needs root";
    write_text(disk.path / "segykeyw.ord", "* none\n");
    seg2_file big;
    for (int t = 0; t < 12; ++t)
        big.traces.push_back(int16_trace(std::vector<std::int16_t>(1000, 3)));
    write_bytes(disk.path / "1001.dat", build_seg2(big));  // 24 KB in, 52 KB out
    write_bytes(disk.path / "1001.sgy", yesterday);
    const run_result r = run_trimbora(disk.path, {"1001", "1"});
    EXPECT_EQ(r.status, 6);
    EXPECT_EQ(r.output,
              "1001.sgy: No space left on device\nWrite failure during trace write\n"
              "1001.sgy left as it was\n");
    EXPECT_EQ(read_bytes(disk.path / "1001.sgy"), yesterday);
    EXPECT_EQ(names_in(disk.path),
              (std::vector<std::string>{"1001.dat", "1001.sgy", "segykeyw.ord"}));
}

// How each way of ending treats an existing output and a missing one.
struct ending_case {
    const char* name;
    void (*prepare)(const fs::path& dir);
    std::vector<std::string> args;
    int status;
    std::string output;
    bool replaced;  // the output holds this run's conversion afterwards
    std::optional<std::uint64_t> file_size_limit = std::nullopt;
};

class EndingTest : public OutputFateTest, public ::testing::WithParamInterface<ending_case> {};

TEST_P(EndingTest, ReplacesTheOutputOnlyWhenTheRunEndedWellEnough) {
    const ending_case& c = GetParam();
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "over an existing output" : "no output before");
        temp_dir here;
        write_text(here / "segykeyw.ord", "* none\n");
        c.prepare(here.path);
        if (existed) write_bytes(here / "1001.sgy", yesterday);
        run_options options;
        options.file_size_limit = c.file_size_limit;
        const run_result r = run_trimbora(here.path, c.args, options);
        EXPECT_EQ(r.status, c.status);
        std::string expected = c.output;
        const std::size_t fate = expected.find("%s");
        if (fate != std::string::npos)
            expected.replace(fate, 2, existed ? "left as it was" : "not written");
        EXPECT_EQ(r.output, expected);
        if (c.replaced) {
            ASSERT_TRUE(fs::exists(here / "1001.sgy"));
            const auto out = read_bytes(here / "1001.sgy");
            EXPECT_GE(out.size(), 3600u + 240);
            EXPECT_NE(out, yesterday);
        } else if (existed) {
            EXPECT_EQ(read_bytes(here / "1001.sgy"), yesterday);
        } else if (c.status != 6) {
            EXPECT_EQ(fs::file_size(here / "1001.sgy"), 0u);  // created empty
        } else {
            EXPECT_FALSE(fs::exists(here / "1001.sgy"));
        }
        EXPECT_EQ(temporaries_in(here.path), std::vector<std::string>{});
    }
}

void two_good_files(const fs::path& d) {
    for (const char* name : {"1001.dat", "1002.dat"})
        write_bytes(d / name, build_seg2(chatty_file(1, 2, 100, 0)));
}
// 1001.dat whole and 1002.dat damaged (the catalogue's), in its trace `trace`.
template <const char* damage, int trace>
void good_then(const fs::path& d) {
    write_bytes(d / "1001.dat", build_seg2(chatty_file(1, 2, 100, 0)));
    write_bytes(d / "1002.dat",
                build_damaged(damaged_seg2_case(damage), chatty_file(2, 2, 100, 0), trace));
}
constexpr char zeros[] = "Zeros";
constexpr char trace_id_00_80[] = "TraceIdStoredAs00_80";
constexpr char too_many_samples[] = "TooManySamples";
void not_seg2_first(const fs::path& d) {
    write_bytes(d / "1001.dat", build_damaged(damaged_seg2_case(zeros), chatty_file(1, 2, 100, 0)));
}
void nothing(const fs::path&) {}

// Each fixed line with the reason line of its input before it.
std::string not_seg2(const char* name) {
    return std::string(name) +
           ": first two bytes 00 00, not 55 3A or 3A 55\nNot SEG-2 data can not continue\n";
}
const std::string missing_1001 =
    "\n1001.dat: No such file or directory\n*** SYSTEM REPORTS ERROR OPENING FILE "
    "1001.dat***\nSkipping to next file number.\n";

// Two traces of 100 samples in 1001.dat: the reel header is bytes [0, 3600), handed to the file
// at once; the traces [3600, 4480) wait in the output buffer until the final flush, which a
// limit of 4000 bytes makes fail in trace 1's samples and one of 3700 in its header.
INSTANTIATE_TEST_SUITE_P(
    Table, EndingTest,
    ::testing::Values(
        ending_case{"Completed", two_good_files, {"1001", "2"}, 0, "", true},
        ending_case{"NotSeg2AfterRecords",
                    good_then<zeros, 1>,
                    {"1001", "2"},
                    1,
                    not_seg2("1002.dat"),
                    true},
        ending_case{"BadTraceIdAfterRecords",
                    good_then<trace_id_00_80, 2>,
                    {"1001", "2"},
                    4,
                    "1002.dat: trace 2 descriptor block id 8000, not 4422 or 2244\n"
                    "Not SEG-2 data. Can not process 8000\n",
                    true},
        ending_case{"TooManySamplesAfterRecords",
                    good_then<too_many_samples, 1>,
                    {"1001", "2"},
                    5,
                    "1002.dat: trace 1 holds 65536 samples, more than 65535\n"
                    "I'm sorry. Your data contains more samples than I can handle\n",
                    true},
        ending_case{"NotSeg2BeforeAnyRecord",
                    not_seg2_first,
                    {"1001", "2"},
                    1,
                    not_seg2("1001.dat"),
                    false},
        ending_case{"NoRecord",
                    nothing,
                    {"1001", "1"},
                    8,
                    missing_1001 + "No trace was converted to 1001.sgy\n",
                    false},
        ending_case{"WriteFailureAtTheFinalFlush",
                    two_good_files,
                    {"1001", "1"},
                    6,
                    "1001.sgy: File too large\nWrite failure during trace write\n1001.sgy %s\n",
                    false,
                    4000},
        ending_case{"WriteFailureAtTheFlushAfterAnInputFault",
                    good_then<zeros, 1>,
                    {"1001", "2"},
                    6,
                    not_seg2("1002.dat") +
                        "1001.sgy: File too large\nWrite failure during header write\n1001.sgy "
                        "%s\n",
                    false,
                    3700}),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef CLOSE_FAILS_LIBRARY
#error "CLOSE_FAILS_LIBRARY must name the library that makes closing a temporary fail"
#endif

TEST_F(OutputFateTest, AFailedCloseEndsWithStatusMinus1AndTheOutputAsItWas) {
    two_good_files(dir.path);
    run_options failing_close;
    failing_close.preload = CLOSE_FAILS_LIBRARY;
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "over an existing output" : "no output before");
        previous_output(existed);
        const run_result r = run_trimbora(dir.path, {"1001", "2"}, failing_close);
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(r.output, std::string("1001.sgy: Input/output error\n1001.sgy ") +
                                (existed ? "left as it was\n" : "not written\n"));
        if (existed)
            EXPECT_EQ(read_bytes(dir / "1001.sgy"), yesterday);
        else
            EXPECT_FALSE(fs::exists(dir / "1001.sgy"));
        EXPECT_EQ(temporaries_in(dir.path), std::vector<std::string>{});
    }
}

// Kinds of existing output, each kept as what it is.
TEST_F(OutputFateTest, TheReplacedOutputKeepsItsModeOwnerAndLink) {
    two_good_files(dir.path);
    fs::create_directory(dir / "store");
    write_bytes(dir / "store" / "line7.sgy", yesterday);
    ASSERT_EQ(::chmod((dir / "store" / "line7.sgy").c_str(), 0600), 0);
    ASSERT_EQ(::chown((dir / "store" / "line7.sgy").c_str(), 65534, 65534), 0);
    fs::create_symlink("store/line7.sgy", dir / "1001.sgy");
    const run_result r = run_trimbora(dir.path, {"1001", "2"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(fs::is_symlink(dir / "1001.sgy"));
    struct stat file {};
    ASSERT_EQ(::stat((dir / "store" / "line7.sgy").c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 07777, 0600u);
    EXPECT_EQ(file.st_uid, 65534u);
    EXPECT_EQ(file.st_gid, 65534u);
    EXPECT_EQ(file.st_size, 3600 + 4 * (240 + 400));
    EXPECT_EQ(names_in(dir / "store"), std::vector<std::string>{"line7.sgy"});
}

TEST_F(OutputFateTest, AnOutputWithTwoHardLinksIsWrittenInPlaceAndSaysWhatItHolds) {
    two_good_files(dir.path);
    write_bytes(dir / "1001.sgy", yesterday);
    fs::create_hard_link(dir / "1001.sgy", dir / "backup.sgy");
    ASSERT_EQ(run_trimbora(dir.path, {"1001", "2"}).status, 0);
    EXPECT_EQ(read_bytes(dir / "backup.sgy"), read_bytes(dir / "1001.sgy"));
    EXPECT_EQ(fs::file_size(dir / "backup.sgy"), 3600u + 4 * (240 + 400));

    write_bytes(dir / "1001.sgy", yesterday);
    run_options limited;
    limited.file_size_limit = 4000;
    const run_result r = run_trimbora(dir.path, {"1001", "2"}, limited);
    EXPECT_EQ(r.status, 6);
    EXPECT_EQ(r.output,
              "1001.sgy: File too large\nWrite failure during trace write\n"
              "1001.sgy holds a partial conversion\n");
    EXPECT_EQ(fs::file_size(dir / "backup.sgy"), 4000u);

    // Two whole traces fit under the limit, and the summary counts those.
    write_bytes(dir / "1001.sgy", yesterday);
    limited.file_size_limit = 3600 + 2 * 640 + 100;
    limited.errors_to_terminal = true;
    const run_result counted = run_trimbora(dir.path, {"1001", "2"}, limited);
    EXPECT_EQ(counted.status, 6);
    EXPECT_EQ(counted.errors,
              "trimbora: 2 converted, 0 cut short, 0 missing, 0 skipped with no trace; 2 traces "
              "written to 1001.sgy (4980 bytes); 1001.sgy holds a partial conversion; status "
              "6\r\n");
}

TEST_F(OutputFateTest, TheSummaryAfterAFullDiskCountsNoFileCutShort) {
    // Traces of 60000 samples (240240 bytes each): four fill most of an output buffer, which is
    // handed to the file before the fifth; the file takes only the first trace whole. The
    // failure shows when that buffer is to be filled again, at the third hand-over, before the
    // thirteenth trace, the second file's eleventh. It stops the second file: the first counts
    // as converted, the second neither as converted nor as cut short, and the output holds none
    // of their traces.
    seg2_file two, twelve;
    for (int t = 0; t < 2; ++t)
        two.traces.push_back(int16_trace(std::vector<std::int16_t>(60000, 3)));
    for (int t = 0; t < 12; ++t)
        twelve.traces.push_back(int16_trace(std::vector<std::int16_t>(60000, 3)));
    write_bytes(dir / "1001.dat", build_seg2(two));
    write_bytes(dir / "1002.dat", build_seg2(twelve));
    write_bytes(dir / "1001.sgy", yesterday);
    run_options limited;
    limited.file_size_limit = 3600 + 240240 + 1000;
    limited.errors_to_terminal = true;
    const run_result r = run_trimbora(dir.path, {"1001", "2"}, limited);
    EXPECT_EQ(r.status, 6);
    EXPECT_EQ(r.output,
              "1001.sgy: File too large\nWrite failure during trace write\n"
              "1001.sgy left as it was\n");
    EXPECT_EQ(r.errors,
              "trimbora: 1 converted, 0 cut short, 0 missing, 0 skipped with no trace; 0 traces "
              "written; 1001.sgy left as it was; status 6\r\n");
    EXPECT_EQ(read_bytes(dir / "1001.sgy"), yesterday);
}

TEST_F(OutputFateTest, AFifoOutputIsWrittenInPlaceToItsReader) {
    two_good_files(dir.path);
    temp_dir reference;
    two_good_files(reference.path);
    write_text(reference / "segykeyw.ord", "* none\n");
    ASSERT_EQ(run_trimbora(reference.path, {"1001", "2"}).status, 0);
    ASSERT_EQ(::mkfifo((dir / "1001.sgy").c_str(), 0644), 0);
    std::vector<unsigned char> got;
    std::thread reader([&] {
        const int fifo = ::open((dir / "1001.sgy").c_str(), O_RDONLY);
        unsigned char chunk[4096];
        ssize_t n;
        while ((n = ::read(fifo, chunk, sizeof chunk)) > 0)
            got.insert(got.end(), chunk, chunk + n);
        ::close(fifo);
    });
    const run_result r = run_trimbora(dir.path, {"1001", "2"});
    reader.join();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(got, read_bytes(reference / "1001.sgy"));
    EXPECT_TRUE(fs::is_fifo(dir / "1001.sgy"));
    EXPECT_EQ(temporaries_in(dir.path), std::vector<std::string>{});
}

TEST_F(OutputFateTest, ADeviceOutputIsWrittenInPlace) {
    two_good_files(dir.path);
    // The null device, made in the scratch folder.
    ASSERT_EQ(::mknod((dir / "1001.sgy").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0)
        << "mknod needs root";
    const run_result r = run_trimbora(dir.path, {"1001", "2"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "");
    EXPECT_TRUE(fs::is_character_file(dir / "1001.sgy"));
    EXPECT_EQ(temporaries_in(dir.path), std::vector<std::string>{});
}

TEST_F(OutputFateTest, AnOutputTheUserMayNotWriteIsRefusedAsBefore) {
    two_good_files(dir.path);
    write_bytes(dir / "1001.sgy", yesterday);
    ASSERT_EQ(::chmod((dir / "1001.sgy").c_str(), 0644), 0);  // root's, read-only to others
    ASSERT_EQ(::chmod(dir.path.c_str(), 0777), 0);
    for (const fs::path& input : {dir / "1001.dat", dir / "1002.dat", dir / "segykeyw.ord"})
        ASSERT_EQ(::chmod(input.c_str(), 0644), 0);
    run_options nobody;
    nobody.user = 65534;
    const run_result r = run_trimbora(dir.path, {"1001", "2"}, nobody);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.output,
              "1001.sgy: Permission denied\n**OUTPUT FILE OPEN FAILURE**\n     **ABORTING**\n");
    EXPECT_EQ(read_bytes(dir / "1001.sgy"), yesterday);
    EXPECT_EQ(temporaries_in(dir.path), std::vector<std::string>{});
}

TEST_F(OutputFateTest, AFolderThatAllowsNoNewFileHasItsOutputWrittenInPlace) {
    two_good_files(dir.path);
    write_bytes(dir / "1001.sgy", yesterday);
    ASSERT_EQ(::chown((dir / "1001.sgy").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(dir.path.c_str(), 0755), 0);  // root's folder
    run_options nobody;
    nobody.user = 65534;
    const run_result r = run_trimbora(dir.path, {"1001", "2"}, nobody);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(fs::file_size(dir / "1001.sgy"), 3600u + 4 * (240 + 400));
    EXPECT_EQ(names_in(dir.path),
              (std::vector<std::string>{"1001.dat", "1001.sgy", "1002.dat", "segykeyw.ord"}));
}

}  // namespace
}  // namespace trimbora::testing
