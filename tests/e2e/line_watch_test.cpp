// trimbora-line --watch on a folder a recorder fills while it runs: a file is taken only once it
// is whole, and after every shot each output is byte for byte what trimbora-line writes of the
// files so far; a stop and a second watch go on where the first ended. The test is the
// recorder: it writes each file in pieces, with pauses longer than the settling time.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/seg2_writer.h"
#include "support/test_files.h"

namespace trimbora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::seg2_file;

constexpr const char* settle = "0.2";
// Longer than the settling time and two polls: a file still standing still by then has been
// looked at as settled.
constexpr auto past_settling = 700ms;

// A shot of six channels of `samples` samples, a wavelet moving out across the spread, so that
// QC finds a record with no fault; `dead` zeroes one channel.
seg2_file shot(int number, std::uint32_t samples, const std::string& interval, int dead = 0) {
    seg2_file file;
    file.strings = {"SAMPLE_INTERVAL " + interval,
                    "SHOT_SEQUENCE_NUMBER " + std::to_string(number)};
    for (int channel = 1; channel <= 6; ++channel) {
        std::vector<std::int32_t> values(samples);
        for (std::uint32_t i = 0; i < samples; ++i) {
            const double t = static_cast<double>(i) - 40.0 - 8.0 * channel;
            values[i] = channel == dead
                            ? 0
                            : static_cast<std::int32_t>(1000 * std::exp(-t * t / 50) +
                                                        10 * std::sin(i * 0.7 + number + channel));
        }
        testing::seg2_trace trace = testing::int32_trace(values);
        trace.strings = {"CHANNEL_NUMBER " + std::to_string(channel),
                         "RECEIVER_LOCATION " + std::to_string(5 * channel)};
        file.traces.push_back(trace);
    }
    return file;
}

// What the watch has printed so far, read as it comes.
struct watch_output {
    int descriptor;
    std::string text;

    // Reads what is there within `wait`.
    void read_for(std::chrono::milliseconds wait) {
        const auto until = std::chrono::steady_clock::now() + wait;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            pollfd p{descriptor, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(std::max<long>(left.count(), 0))) <= 0) return;
            char buffer[4096];
            const ssize_t n = ::read(descriptor, buffer, sizeof buffer);
            if (n <= 0) return;
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }
    // Reads until `line` is there; false after 10 s without it.
    bool wait_for(const std::string& line) {
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (text.find(line) == std::string::npos) {
            if (std::chrono::steady_clock::now() > until) return false;
            read_for(50ms);
        }
        return true;
    }
};

void append(const fs::path& path, const std::vector<unsigned char>& bytes, std::size_t from,
            std::size_t to) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(bytes.data() + from),
              static_cast<std::streamsize>(to - from));
}

// Writes the file as a recorder does, in pieces with pauses between them: its first byte alone,
// its descriptor blocks up to the middle of the last trace's, then up to the middle of that
// trace's data, then the rest. True when the watch took nothing of it before it was whole.
bool write_in_pieces(const fs::path& path, const seg2_file& file, watch_output& watch) {
    testing::seg2_layout layout;
    const std::vector<unsigned char> bytes = testing::build_seg2(file, layout);
    const std::string taken = path.filename().string() + ": shot";
    const std::size_t cuts[] = {1, layout.traces.back().descriptor + 6,
                                layout.traces.back().data + 8, bytes.size()};
    std::size_t at = 0;
    bool quiet = true;
    for (const std::size_t cut : cuts) {
        append(path, bytes, at, cut);
        at = cut;
        if (cut == bytes.size()) break;
        watch.read_for(past_settling);
        quiet = quiet && watch.text.find(taken) == std::string::npos;
    }
    return quiet;
}

// trimbora-line's conversion of the folder `line` as it stands, into `out`.
void convert_line(const testing::temp_dir& dir, const std::string& line, const std::string& out) {
    const testing::run_result run =
        testing::run_program(TRIMBORA_LINE_BINARY, dir.path, {"-o", out, line});
    ASSERT_EQ(run.status, 0) << run.output;
}

// Every output trimbora-line wrote into `reference` is in `watched`, the same bytes.
void expect_same_outputs(const fs::path& reference, const fs::path& watched) {
    std::size_t outputs = 0;
    for (const std::string& name : testing::names_in(reference)) {
        if (fs::path(name).extension() != ".sgy") continue;
        ++outputs;
        EXPECT_TRUE(testing::read_bytes(reference / name) == testing::read_bytes(watched / name))
            << name << ": the watch's output is not what trimbora-line writes";
    }
    EXPECT_GT(outputs, 0u);
}

struct shot_plan {
    std::string name;
    std::string interval;
};

const shot_plan survey[] = {
    {"1001.dat", "0.001"},
    {"1002.dat", "0.001"},
    {"1003.dat", "0.001"},
    {"1004.dat", "0.0005"},  // a new sample interval: a new recording, a new output
};

TEST(LineWatch, TakesWholeFilesOnlyAndEachShotLeavesWhatTheLineWrites) {
    testing::temp_dir dir;
    fs::copy_file(TRIMBORA_DEFAULT_DICTIONARY, dir / "segykeyw.ord");
    fs::create_directories(dir / "line");
    fs::create_directories(dir / "so-far");
    testing::running_program program = testing::start_program(
        TRIMBORA_LINE_BINARY, dir.path, {"--watch", "--settle", settle, "-o", "out", "line"});
    watch_output watch{program.output, {}};
    int number = 1001;
    int shots = 0;
    for (const shot_plan& planned : survey) {
        const seg2_file file = shot(number++, 400, planned.interval);
        EXPECT_TRUE(write_in_pieces(dir / "line" / planned.name, file, watch))
            << planned.name << " was taken before it was whole:\n"
            << watch.text;
        ++shots;
        ASSERT_TRUE(watch.wait_for(planned.name + ": shot " + std::to_string(shots) + ", FFID " +
                                   std::to_string(number - 1) + ", 6 traces"))
            << watch.text;
        fs::copy_file(dir / "line" / planned.name, dir / "so-far" / planned.name);
        const std::string reference = "reference-" + std::to_string(shots);
        convert_line(dir, "so-far", reference);
        expect_same_outputs(dir / reference, dir / "out");
    }
    EXPECT_NE(watch.text.find("1001.dat: shot 1, FFID 1001, 6 traces to out/1001.sgy; QC clean"),
              std::string::npos)
        << watch.text;
    EXPECT_NE(watch.text.find("1004.dat: shot 4, FFID 1004, 6 traces to out/1004.sgy"),
              std::string::npos);
    // A file of one byte that stood still is said to be no SEG-2 file yet, one cut in the middle
    // of its blocks not whole yet, once each; both are taken once whole.
    EXPECT_NE(watch.text.find("Left out: 1001.dat: "), std::string::npos) << watch.text;
    const std::string not_whole = "1001.dat: not whole yet (its blocks point past its end)\n";
    const std::size_t said = watch.text.find(not_whole);
    EXPECT_NE(said, std::string::npos) << watch.text;
    EXPECT_EQ(watch.text.find(not_whole, said + 1), std::string::npos) << watch.text;

    ::kill(program.pid, SIGINT);
    const testing::run_result stopped = testing::finish_program(program);
    EXPECT_EQ(stopped.signal_number, SIGINT) << stopped.output;
    EXPECT_NE((watch.text + stopped.output).find("watched: 4 files taken, 24 traces"),
              std::string::npos)
        << watch.text << stopped.output;
    expect_same_outputs(dir / ("reference-" + std::to_string(shots)), dir / "out");

    // While no watch runs: a new shot of the second recording, and a taken file changed.
    testing::write_bytes(dir / "line" / "1005.dat",
                         testing::build_seg2(shot(1005, 400, "0.0005", 3)));
    fs::copy_file(dir / "line" / "1005.dat", dir / "so-far" / "1005.dat");
    testing::write_bytes(dir / "line" / "1002.dat", testing::build_seg2(shot(1102, 300, "0.001")));
    std::this_thread::sleep_for(300ms);
    const testing::run_result again =
        testing::run_program(TRIMBORA_LINE_BINARY, dir.path,
                             {"--watch", "--settle", settle, "--once", "-o", "out", "line"});
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(again.output,
              "going on in out/1004.sgy after 4 files taken before\n"
              "1002.dat: changed after it was taken: not taken again\n"
              "1005.dat: shot 5, FFID 1005, 6 traces to out/1004.sgy; QC flagged: dead 3\n"
              "watched: 1 files taken, 6 traces\n");
    // The line as taken: 1002.dat as it was when the first watch took it.
    convert_line(dir, "so-far", "reference-5");
    expect_same_outputs(dir / "reference-5", dir / "out");
}

// A stop at any point of a watch leaves each output holding whole shots only, those its taken
// list names: what trimbora-line writes of those files. The signal comes at times spread over
// the watch of a folder of long shots, so that it meets walks, writes and the waits between.
TEST(LineWatch, AStopAnywhereLeavesTheShotsTakenBeforeIt) {
    testing::temp_dir dir;
    fs::copy_file(TRIMBORA_DEFAULT_DICTIONARY, dir / "segykeyw.ord");
    fs::create_directories(dir / "line");
    const int shots = 6;
    for (int i = 1; i <= shots; ++i)
        testing::write_bytes(dir / "line" / (std::to_string(1000 + i) + ".dat"),
                             testing::build_seg2(shot(1000 + i, 60000, "0.00025")));
    std::this_thread::sleep_for(300ms);
    std::map<std::size_t, fs::path> references;  // by the count of files taken
    // The first read is the first poll's; the files are taken from the settling time on.
    for (const int after_ms : {150, 195, 200, 203, 206, 210, 215, 220, 230, 250, 300}) {
        SCOPED_TRACE("SIGINT after " + std::to_string(after_ms) + " ms");
        fs::remove_all(dir / "out");
        testing::run_options options;
        options.faults = {{"AT_READ", "1"},
                          {"SIGNAL", std::to_string(SIGINT)},
                          {"AFTER_MS", std::to_string(after_ms)}};
        const testing::run_result run = testing::run_program(
            TRIMBORA_LINE_BINARY, dir.path,
            {"--watch", "--once", "--settle", settle, "-o", "out", "line"}, options);
        ASSERT_TRUE(run.status == 128 + SIGINT || run.status == 0) << run.status << run.output;
        std::size_t taken = 0;
        if (fs::exists(dir / "out" / "1001.taken")) {
            std::ifstream list(dir / "out" / "1001.taken");
            for (std::string line; std::getline(list, line);)
                ++taken;
        }
        if (taken == 0) {
            EXPECT_TRUE(!fs::exists(dir / "out" / "1001.sgy") ||
                        fs::file_size(dir / "out" / "1001.sgy") == 0);
            continue;
        }
        if (!references.contains(taken)) {
            const std::string folder = "first-" + std::to_string(taken);
            fs::create_directories(dir / folder);
            for (std::size_t i = 1; i <= taken; ++i) {
                const std::string name = std::to_string(1000 + i) + ".dat";
                fs::copy_file(dir / "line" / name, dir / folder / name);
            }
            convert_line(dir, folder, "reference-" + folder);
            references[taken] = dir / ("reference-" + folder);
        }
        expect_same_outputs(references[taken], dir / "out");
    }
}

}  // namespace
}  // namespace trimbora
