// trimbora-line under faults caused at an exact point of its run (a file-size limit, a signal
// at a chosen write): the status says which, and no output name holds a part of an output.
#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/seg2_writer.h"
#include "support/test_files.h"

namespace trimbora::testing {
namespace {

namespace fs = std::filesystem;

// A file of two traces of `samples` samples at 0.25 ms.
seg2_file shot(std::uint32_t samples) {
    seg2_file file;
    file.strings = {"SAMPLE_INTERVAL 0.00025"};
    for (int t = 1; t <= 2; ++t)
        file.traces.push_back(int32_trace(std::vector<std::int32_t>(samples, t)));
    return file;
}

// Two recordings, the first of several writes' worth (five files of about 480 kB, past the
// writer's 1 MiB buffers); out/2001.sgy, the second's output, is an older file that must stay as it
// was.
struct line_scene {
    temp_dir dir;
    line_scene() {
        fs::create_directories(dir / "line");
        for (const char* name : {"1001.dat", "1002.dat", "1003.dat", "1004.dat", "1005.dat"})
            write_bytes(dir / "line" / name, build_seg2(shot(60000)));
        write_bytes(dir / "line" / "2001.dat", build_seg2(shot(100)));
        fs::copy_file(TRIMBORA_DEFAULT_DICTIONARY, dir / "segykeyw.ord");
        fs::create_directories(dir / "out");
        write_text(dir / "out" / "2001.sgy", "old");
    }
};

bool is_temporary(const std::string& name) {
    return name.find(".part") != std::string::npos || name.find(".trimbora-") != std::string::npos;
}

// Nothing temporary anywhere; the older output as it was; an output under its name only whole,
// as its trace headers' sample counts add up (3600-byte reel header, 240-byte trace headers).
void expect_no_partial_output(const line_scene& s, const std::string& what) {
    for (const auto& entry : fs::recursive_directory_iterator(s.dir.path))
        EXPECT_FALSE(is_temporary(entry.path().filename().string()))
            << what << ": " << entry.path();
    EXPECT_TRUE(text_of(s.dir / "out" / "2001.sgy") == "old") << what;
    if (fs::exists(s.dir / "out" / "1001.sgy")) {
        const std::vector<unsigned char> b = read_bytes(s.dir / "out" / "1001.sgy");
        std::size_t at = 3600;
        std::size_t traces = 0;
        while (at + 240 <= b.size()) {
            at += 240 + 4 * std::size_t{static_cast<std::uint16_t>(b[at + 114] << 8 | b[at + 115])};
            ++traces;
        }
        EXPECT_EQ(at, b.size()) << what;
        EXPECT_EQ(traces, 10u) << what;
    }
}

#ifdef _WIN32
constexpr char separator = '\\';
#else
constexpr char separator = '/';
#endif

const std::vector<std::string> line_args = {"-o", "out", "line"};

// A file-size limit (ulimit -f) with SIGXFSZ at its default: the program ignores the signal, says
// which output it could not write and why, and ends with status 4.
TEST(LineFaults, AFileSizeLimitIsAWriteFailure) {
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{}, std::vector<std::string>{"--suggest"},
          std::vector<std::string>{"--little-endian"}}) {
        const std::string what = extra.empty() ? "plain" : extra[0];
        line_scene s;
        std::vector<std::string> args = extra;
        args.insert(args.end(), line_args.begin(), line_args.end());
        run_options options;
        options.file_size_limit = 1000000;
        const run_result r = run_program(TRIMBORA_LINE_BINARY, s.dir.path, args, options);
        EXPECT_EQ(r.status, 4) << what << ": " << r.output << r.errors;
        EXPECT_NE(r.output.find(": File too large"), std::string::npos) << what << ": " << r.output;
        EXPECT_FALSE(fs::exists(s.dir / "out" / "1001.sgy")) << what;
        EXPECT_FALSE(fs::exists(s.dir / "out" / "1001.le.sgy")) << what;
        expect_no_partial_output(s, what);
    }
}

// A stopping signal while an output is written ends the run by that signal (128 + n), before the
// next recording is written, with no part of an output under an output's name: the first output
// is there only whole, where the signal came while its last buffers were being written.
TEST(LineFaults, AStoppingSignalEndsTheRunWithNoPartialOutput) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        for (const char* at_write : {"1", "3"}) {
            const std::string what =
                std::string("SIG") + sigabbrev_np(signal_number) + " at write " + at_write;
            line_scene s;
            run_options options;
            options.faults = {{"AT_WRITE", at_write}, {"SIGNAL", std::to_string(signal_number)}};
            const run_result r = run_program(TRIMBORA_LINE_BINARY, s.dir.path, line_args, options);
            EXPECT_EQ(r.status, 128 + signal_number) << what << ": " << r.output << r.errors;
            expect_no_partial_output(s, what);
            // One line, the converter's: the output being written is not there, or the first
            // output whole where the signal came as its last buffers went out and the second
            // was being written.
            const std::string said =
                fs::exists(s.dir / "out" / "1001.sgy")
                    ? std::string("Interrupted: out") + separator + "2001.sgy left as it was\n"
                    : std::string("Interrupted: out") + separator + "1001.sgy not written\n";
            EXPECT_EQ(r.output, said) << what;
        }
    }
}

}  // namespace
}  // namespace trimbora::testing
