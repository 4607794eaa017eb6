// Right values from ordinary input, on whole runs: shot numbers after a file cut short, file
// strings that reach every trace of their file, and long records.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/seg2_writer.h"
#include "support/segy_file.h"
#include "support/test_files.h"

namespace trimbora::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t reel_bytes = segy::reel_header_bytes;

seg2_file file_of_traces(std::size_t traces, std::vector<string_entry> strings = {}) {
    seg2_file file;
    file.strings = std::move(strings);
    for (std::size_t t = 0; t < traces; ++t)
        file.traces.push_back(int16_trace({static_cast<std::int16_t>(t), 1}));
    return file;
}

class ValuesTest : public ::testing::Test {
  protected:
    temp_dir dir;
    void SetUp() override { write_text(dir / "segykeyw.ord", "* none\n"); }
    run_result run(const std::vector<std::string>& args) { return run_trimbora(dir.path, args); }
};

// What each file of a sequence is, and the energy source point its traces get.
enum class kind { whole, cut_after_20_of_48, cut_before_any, missing, no_traces };

struct shot_case {
    const char* about;
    std::vector<kind> files;
    std::vector<int> shots;  // per file that writes traces, in order
};

class ShotNumberTest : public ValuesTest, public ::testing::WithParamInterface<shot_case> {};

TEST_P(ShotNumberTest, EveryFileThatWroteATraceIsAShotOfItsOwn) {
    const shot_case& c = GetParam();
    for (std::size_t f = 0; f < c.files.size(); ++f) {
        const std::string name = std::to_string(1001 + f) + ".dat";
        seg2_layout layout;
        switch (c.files[f]) {
            case kind::whole:
                write_bytes(dir / name, build_seg2(file_of_traces(3)));
                break;
            case kind::cut_after_20_of_48: {
                auto bytes = build_seg2(file_of_traces(48), layout);
                bytes.resize(layout.traces[20].data + 1);
                write_bytes(dir / name, bytes);
                break;
            }
            case kind::cut_before_any: {
                auto bytes = build_seg2(file_of_traces(48), layout);
                bytes.resize(layout.traces[0].data + 1);
                write_bytes(dir / name, bytes);
                break;
            }
            case kind::missing:
                break;
            case kind::no_traces:
                write_bytes(dir / name, build_seg2(file_of_traces(0)));
                break;
        }
    }
    ASSERT_NE(run({"1001", std::to_string(c.files.size())}).status, 1);
    const segy_file out = read_segy_file(dir / "1001.sgy");
    std::vector<int> shots;
    for (const segy_file_trace& trace : out.traces) {
        const int shot = trace.int32(17);
        if (shots.empty() || shots.back() != shot) shots.push_back(shot);
    }
    EXPECT_EQ(shots, c.shots);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ShotNumberTest,
    ::testing::Values(
        // A file cut short after some traces is a shot of its own: the third file is shot 3.
        shot_case{"cut short then whole",
                  {kind::whole, kind::cut_after_20_of_48, kind::whole},
                  {1, 2, 3}},
        shot_case{"cut short first", {kind::cut_after_20_of_48, kind::whole}, {1, 2}},
        // Files that wrote nothing use up no number.
        shot_case{"missing then whole", {kind::missing, kind::whole}, {1}},
        shot_case{"cut before any trace", {kind::whole, kind::cut_before_any, kind::whole}, {1, 2}},
        shot_case{"no traces", {kind::whole, kind::no_traces, kind::whole}, {1, 2}}),
    [](const auto& info) {
        std::string name = info.param.about;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(ValuesTest, FileStringsReachEveryTraceOfTheirFile) {
    // The default dictionary's rows for these keywords.
    write_text(dir / "segykeyw.ord",
               "SHOT_SEQUENCE_NUMBER 5 1 1 6\n"
               "SOURCE_LOCATION 5 2 1 37 39 23\n"
               "SOURCE_LOCATION 5 2 100 37 39\n"
               "RECEIVER_LOCATION 5 2 100 41 43\n"
               "CHANNEL_NUMBER 1 7 1\n");
    seg2_file first = file_of_traces(3, {"SHOT_SEQUENCE_NUMBER 77", "SOURCE_LOCATION 12.5 0 3"});
    for (std::size_t t = 0; t < 3; ++t)
        first.traces[t].strings = {"CHANNEL_NUMBER " + std::to_string(t + 1),
                                   "RECEIVER_LOCATION " + std::to_string(15 + t) + " 0"};
    // A trace string still overrides the file's value for its own trace only.
    first.traces[1].strings.push_back("SHOT_SEQUENCE_NUMBER 78");
    write_bytes(dir / "1001.dat", build_seg2(first));
    write_bytes(dir / "1002.dat", build_seg2(file_of_traces(1)));
    ASSERT_EQ(run({"1001", "2"}).status, 0);
    const segy_file out = read_segy_file(dir / "1001.sgy");
    ASSERT_EQ(out.traces.size(), 4u);
    struct expected {
        std::int32_t field_record, source_x, group_x, distance, source_elevation;
        std::uint16_t channel, samples;
    };
    const expected want[] = {
        // Bytes 1-140 start every trace of the file as the file's strings left them, so each
        // trace keeps the file's field record and source X; a trace's own string wins for it.
        {77, 1250, 1500, 2, 3, 1, 2},
        {78, 1250, 1600, 3, 3, 2, 2},
        {77, 1250, 1700, 4, 3, 3, 2},
        // The next file starts from nothing of the first file's.
        {1002, 0, 0, 0, 0, 0, 2},
    };
    for (std::size_t t = 0; t < 4; ++t) {
        SCOPED_TRACE(t);
        const segy_file_trace& trace = out.traces[t];
        EXPECT_EQ(trace.int32(9), want[t].field_record);
        EXPECT_EQ(trace.int32(73), want[t].source_x);
        EXPECT_EQ(trace.int32(81), want[t].group_x);
        EXPECT_EQ(trace.int32(37), want[t].distance);
        EXPECT_EQ(trace.int32(45), want[t].source_elevation);
        EXPECT_EQ(trace.uint16(13), want[t].channel);
        EXPECT_EQ(trace.uint16(115), want[t].samples);
    }
}

// A row that writes trace bytes 115-116 (a typo of 59 for 58, or a value list's position) would
// leave headers whose samples run past the end of the file: the trace's own count stands there.
TEST_F(ValuesTest, ARowWritingTheSampleCountLeavesTheTracesOwnCount) {
    for (const char* row : {"SAMPLE_INTERVAL 1 58 1000000\n", "CHANNEL_NUMBER 5 1 1 58\n"}) {
        SCOPED_TRACE(row);
        write_text(dir / "segykeyw.ord", row);
        seg2_file file;
        for (std::int16_t t = 0; t < 2; ++t) {
            file.traces.push_back(int16_trace(std::vector<std::int16_t>(250, t)));
            file.traces.back().strings = {"SAMPLE_INTERVAL 0.00025", "CHANNEL_NUMBER 7"};
        }
        write_bytes(dir / "1001.dat", build_seg2(file));
        ASSERT_EQ(run({"1001", "1"}).status, 0);
        const segy_file out = read_segy_file(dir / "1001.sgy");
        ASSERT_EQ(out.traces.size(), 2u);
        for (const segy_file_trace& trace : out.traces) {
            EXPECT_EQ(trace.uint16(115), 250u);
            EXPECT_EQ(trace.samples.size(), 250u);
        }
        EXPECT_EQ(out.reel_uint16(3221), 250u);
    }
}

struct long_case {
    std::uint32_t samples;
    int status;
};

class LongRecordTest : public ValuesTest, public ::testing::WithParamInterface<long_case> {};

// Every count the 16-bit sample count field holds is converted, 16384 and more included.
TEST_P(LongRecordTest, TracesOfUpTo65535SamplesAreConverted) {
    const long_case& c = GetParam();
    std::vector<std::int16_t> samples(c.samples);
    for (std::uint32_t i = 0; i < c.samples; ++i)
        samples[i] = static_cast<std::int16_t>(i % 1000);
    seg2_file file;
    file.order = byte_order::big;
    file.traces = {int16_trace(samples), int16_trace(samples)};
    write_bytes(dir / "1001.dat", build_seg2(file));
    const run_result r = run({"1001", "1"});
    EXPECT_EQ(r.status, c.status);
    if (c.status != 0) {
        EXPECT_EQ(r.output, "1001.dat: trace 1 holds " + std::to_string(c.samples) +
                                " samples, more than 65535\n"
                                "I'm sorry. Your data contains more samples than I can handle\n");
        return;
    }
    EXPECT_EQ(fs::file_size(dir / "1001.sgy"),
              reel_bytes + 2 * (segy::trace_header_bytes + 4 * std::size_t{c.samples}));
    const segy_file out = read_segy_file(dir / "1001.sgy");
    EXPECT_EQ(out.reel_uint16(3221), c.samples);
    EXPECT_EQ(out.reel_uint16(3223), c.samples);
    ASSERT_EQ(out.traces.size(), 2u);
    for (const segy_file_trace& trace : out.traces) {
        EXPECT_EQ(trace.uint16(115), c.samples);
        ASSERT_EQ(trace.samples.size(), c.samples);
        // The last sample, (c.samples - 1) % 1000, read back through IBM.
        EXPECT_EQ(segy::sample_value(trace.samples.back(), 1), (c.samples - 1) % 1000);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, LongRecordTest,
                         ::testing::Values(long_case{16384, 0}, long_case{40000, 0},
                                           long_case{65535, 0}, long_case{65536, 5}),
                         [](const auto& info) { return std::to_string(info.param.samples); });

}  // namespace
}  // namespace trimbora::testing
