// trimbora-line --qc and trimbora-show --qc on fixture lines with planted faults: the exact
// report lines, the JSON objects read back by Python's json module, trimbora-show on the line's
// outputs agreeing with the line's own report, the statuses QC leaves alone, and the options
// that refuse a run.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../qc/synthetic_records.h"
#include "support/seg2_writer.h"
#include "support/test_files.h"

namespace trimbora {
namespace {

namespace fs = std::filesystem;
using qc::testing::channel;
using qc::testing::clean_record;
using qc::testing::synthetic_record;
using testing::byte_order;
using testing::seg2_file;

constexpr int samples = 700;
constexpr int pretrigger = 100;  // 50 ms before the shot

// A clean shot of 24 receivers 2 m apart, its noise varied by `seed`.
synthetic_record clean_shot(unsigned seed, int before = pretrigger) {
    return clean_record(24, samples, before, seed);
}

// The record as a recorder writes it: counts as 32-bit integers, each trace with its channel,
// receiver location, interval and delay; `file_strings` first, then `trace_strings` of chosen
// channels.
struct shot_options {
    std::vector<std::string> file_strings;
    std::vector<std::pair<std::int32_t, std::string>> trace_strings;
    byte_order order = byte_order::little;
};

shot_options big_endian() {
    shot_options options;
    options.order = byte_order::big;
    return options;
}

void put_shot(const fs::path& path, const synthetic_record& record,
              const shot_options& options = {}) {
    seg2_file file;
    file.order = options.order;
    for (const std::string& s : options.file_strings)
        file.strings.push_back(s);
    char delay[32];
    std::snprintf(delay, sizeof delay, "DELAY %.4f", record.delay);
    for (const qc::testing::synthetic_trace& t : record.traces) {
        std::vector<std::int32_t> counts;
        for (const float s : t.samples)
            counts.push_back(static_cast<std::int32_t>(s));
        testing::seg2_trace trace = testing::int32_trace(counts);
        trace.strings = {"CHANNEL_NUMBER " + std::to_string(t.channel),
                         "RECEIVER_LOCATION " + std::to_string(t.group_x), "SAMPLE_INTERVAL 0.0005",
                         delay};
        if (!t.trace_type.empty()) trace.strings.push_back("TRACE_TYPE " + t.trace_type);
        for (const auto& [number, text] : options.trace_strings)
            if (number == t.channel) trace.strings.push_back(text);
        file.traces.push_back(trace);
    }
    testing::write_bytes(path, testing::build_seg2(file));
}

using testing::lines_of;

// The report's QC lines but the thresholds line.
std::vector<std::string> qc_lines(const std::string& output) {
    std::vector<std::string> lines;
    for (const std::string& line : lines_of(output))
        if (line.starts_with("QC ") && !line.starts_with("QC thresholds:")) lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

void plant_noise_before_the_shot(qc::testing::synthetic_trace& t) {
    for (int i = 0; i < pretrigger; ++i)
        t.samples[i] = (i % 2 ? 3000.0f : -3000.0f);
}

struct qc_case {
    const char* name;
    std::function<void(const fs::path&)> fill;  // the folder "line"
    std::vector<std::string> options;           // besides --qc
    std::vector<std::string> said;              // the QC lines, in order
    bool show_agrees = true;  // trimbora-show --qc on the standard output says the same
};

const std::string defaults =
    "QC thresholds: --qc-dead 0.0001 --qc-weak 0.1 --qc-wild 10 --qc-clip-runs 3 "
    "--qc-clip-length 3 --qc-spike-adjacent 10 --qc-spike-rms 20 --qc-reversed-velocity 200 "
    "--qc-spacing 5 --qc-reversed-correlation 0.7 --qc-noisy-before 1.5 --qc-misfire 1.1 "
    "--qc-bad-traces 2 --qc-bad-fraction 0.05 --qc-bad-adjacent 3";

const qc_case qc_cases[] = {
    {"CleanRecordsDrawNoFlag",
     [](const fs::path& d) {
         for (unsigned i = 1; i <= 3; ++i)
             put_shot(d / ("100" + std::to_string(i) + ".dat"), clean_shot(i));
     },
     {},
     {"QC 1001.dat FFID 1001: 24 seismic traces: clean",
      "QC 1002.dat FFID 1002: 24 seismic traces: clean",
      "QC 1003.dat FFID 1003: 24 seismic traces: clean",
      "QC summary: 3 records, 0 bad, 0 misfires, 0 line faults, 0 line findings"}},
    // One of each trace fault on one record, at both ends of the spread too; a misfire; an
    // auxiliary trace that must be left out; a big-endian file among little-endian ones.
    {"PlantedFaultsNameTheirChannels",
     [](const fs::path& d) {
         synthetic_record faults = clean_shot(1);
         qc::testing::zero(channel(faults, 1));
         qc::testing::scale(channel(faults, 6), -1);
         qc::testing::clip(channel(faults, 14));
         qc::testing::plant_spike(channel(faults, 17), 450);
         plant_noise_before_the_shot(channel(faults, 20));
         qc::testing::scale(channel(faults, 24), 15);
         put_shot(d / "1001.dat", faults);

         synthetic_record with_aux = clean_shot(2);
         qc::testing::synthetic_trace test = with_aux.traces[5];
         test.channel = 25, test.trace_type = "TEST_DATA", test.group_x = 11;
         qc::testing::scale(test, -50);
         with_aux.traces.push_back(test);
         put_shot(d / "1002.dat", with_aux, big_endian());

         synthetic_record misfire = clean_shot(3);
         for (auto& t : misfire.traces) {  // the noise before the shot goes on after it
             for (std::size_t i = pretrigger; i < t.samples.size(); ++i)
                 t.samples[i] = t.samples[i % pretrigger];
             qc::testing::scale(t, 30);
         }
         put_shot(d / "1003.dat", misfire);

         synthetic_record weak_edge = clean_shot(4);
         qc::testing::scale(channel(weak_edge, 24), 0.04);
         put_shot(d / "1004.dat", weak_edge, big_endian());
     },
     {},
     {"QC 1001.dat FFID 1001: 24 seismic traces, dead 1, wild 24, clipped 14, spike 17, "
      "reversed 6, noisy before time 0 20: bad",
      "QC 1002.dat FFID 1002: 24 seismic traces: clean",
      "QC 1003.dat FFID 1003: 24 seismic traces: misfire",
      "QC 1004.dat FFID 1004: 24 seismic traces, weak 24: flagged",
      // The recorder's test trace is a trace of the record all the same.
      "QC line: 25 traces in 1002.dat after 24 traces in 1001.dat",
      "QC line: 24 traces in 1003.dat after 25 traces in 1002.dat",
      "QC summary: 4 records, 1 bad, 1 misfire, 0 line faults, 2 line findings"}},
    // Channel 7 weak in every shot is the line's fault, not a bad shot each time.
    {"AFaultInEveryRecordIsTheLines",
     [](const fs::path& d) {
         for (unsigned i = 1; i <= 3; ++i) {
             synthetic_record r = clean_shot(i);
             qc::testing::scale(channel(r, 7), 0.04);
             if (i == 2) qc::testing::zero(channel(r, 12));
             put_shot(d / ("100" + std::to_string(i) + ".dat"), r);
         }
     },
     {},
     {"QC 1001.dat FFID 1001: 24 seismic traces: clean",
      "QC 1002.dat FFID 1002: 24 seismic traces, dead 12: flagged",
      "QC 1003.dat FFID 1003: 24 seismic traces: clean",
      "QC line fault: channel 7 weak in every record",
      "QC summary: 3 records, 0 bad, 0 misfires, 1 line fault, 0 line findings"}},
    // The thresholds as options: a weak channel no longer flagged at a lower limit.
    {"ThresholdsAreOptions",
     [](const fs::path& d) {
         synthetic_record r = clean_shot(1);
         qc::testing::scale(channel(r, 7), 0.04);
         put_shot(d / "1001.dat", r);
     },
     {"--qc-weak", "0.01", "--qc-bad-traces", "1", "--qc-bad-fraction", "0.01"},
     {"QC 1001.dat FFID 1001: 24 seismic traces: clean",
      "QC summary: 1 record, 0 bad, 0 misfires, 0 line faults, 0 line findings"}},
    {"ThresholdsAreOptionsAtTheirDefaultsToo",
     [](const fs::path& d) {
         synthetic_record r = clean_shot(1);
         qc::testing::scale(channel(r, 7), 0.04);
         put_shot(d / "1001.dat", r);
     },
     {"--qc-bad-traces", "1", "--qc-bad-fraction", "0.01"},
     {"QC 1001.dat FFID 1001: 24 seismic traces, weak 7: bad",
      "QC summary: 1 record, 1 bad, 0 misfires, 0 line faults, 0 line findings"}},
    // Numbers that skip and repeat, a setting that changes, times that repeat and run back.
    {"TheLineIsCheckedAsAWhole",
     [](const fs::path& d) {
         const auto at = [](const char* time) {
             shot_options options;
             options.file_strings = {"ACQUISITION_DATE 04/JAN/2027",
                                     std::string("ACQUISITION_TIME ") + time};
             return options;
         };
         put_shot(d / "1001.dat", clean_shot(1), at("10:00:00"));
         put_shot(d / "1002.dat", clean_shot(2), at("10:00:30"));
         put_shot(d / "1004.dat", clean_shot(3), at("10:00:30"));
         put_shot(d / "1005.dat", clean_shot(4), at("09:59:00"));
         shot_options again = at("10:01:00");
         again.file_strings.push_back("SHOT_SEQUENCE_NUMBER 1005");
         put_shot(d / "1006.dat", clean_shot(5, 50), again);
     },
     {},
     {"QC 1001.dat FFID 1001: 24 seismic traces: clean",
      "QC 1002.dat FFID 1002: 24 seismic traces: clean",
      "QC 1004.dat FFID 1004: 24 seismic traces: clean",
      "QC 1005.dat FFID 1005: 24 seismic traces: clean",
      "QC 1006.dat FFID 1005: 24 seismic traces: clean",
      "QC line: FFID 1003 missing between 1002.dat and 1004.dat",
      "QC line: acquisition time of 1004.dat is 1002.dat's, to the second",
      "QC line: acquisition time of 1005.dat is before 1004.dat's",
      "QC line: FFID 1005 of 1006.dat repeats 1005.dat's",
      "QC line: delay -25 ms in 1006.dat after delay -50 ms in 1005.dat",
      "QC summary: 5 records, 0 bad, 0 misfires, 0 line faults, 5 line findings"}},
    // Measured on the recorder's counts: a channel descaled 100 times more than its neighbours
    // is no wild channel. The standard output keeps no descaling factor, so there trimbora-show
    // sees what the samples hold.
    {"CountsAreMeasuredBeforeDescaling",
     [](const fs::path& d) {
         shot_options descaled;
         descaled.trace_strings = {{9, "DESCALING_FACTOR 100"}};
         put_shot(d / "1001.dat", clean_shot(1), descaled);
     },
     {},
     {"QC 1001.dat FFID 1001: 24 seismic traces: clean",
      "QC summary: 1 record, 0 bad, 0 misfires, 0 line faults, 0 line findings"},
     false},
};

// Runs the case's line with --qc (and the little-endian copy) in `dir`.
testing::run_result run_case(const qc_case& c, const testing::temp_dir& dir,
                             std::vector<std::string> more = {}) {
    fs::create_directories(dir / "line");
    c.fill(dir / "line");
    fs::copy_file(TRIMBORA_DEFAULT_DICTIONARY, dir / "segykeyw.ord",
                  fs::copy_options::skip_existing);
    std::vector<std::string> args = {"--qc", "--little-endian", "-o", "out"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), more.begin(), more.end());
    args.push_back("line");
    return testing::run_program(TRIMBORA_LINE_BINARY, dir.path, args);
}

// A record line from " FFID" on, and any other line as it is: the part trimbora-show says alike.
std::vector<std::string> from_ffid(const std::vector<std::string>& lines) {
    std::vector<std::string> parts;
    for (const std::string& line : lines) {
        const std::size_t at = line.find(" FFID ");
        parts.push_back(line.starts_with("QC line:") || at == std::string::npos ? line
                                                                                : line.substr(at));
    }
    return parts;
}

// The record lines and line faults (not the line checks, which name records by their files).
std::vector<std::string> records_and_faults(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (const std::string& line : from_ffid(lines))
        if (!line.starts_with("QC line:")) kept.push_back(line);
    return kept;
}

class LineQc : public ::testing::TestWithParam<qc_case> {};

TEST_P(LineQc, SaysEachRecordTheLinesFaultsAndASummary) {
    const qc_case& c = GetParam();
    testing::temp_dir dir;
    const testing::run_result run = run_case(c, dir);
    // A bad record or a misfire is no status of the run's.
    EXPECT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_EQ(joined(qc_lines(run.output)), joined(c.said)) << run.output;
    if (c.options.empty()) {
        EXPECT_NE(run.output.find(defaults + "\n"), std::string::npos) << run.output;
    }
    // The QC report comes after the table, whose lines are those of a run without --qc.
    EXPECT_NE(run.output.find("1001.dat"), std::string::npos);
}

TEST_P(LineQc, TrimboraShowOnTheOutputsSaysTheSame) {
    const qc_case& c = GetParam();
    testing::temp_dir dir;
    const testing::run_result line = run_case(c, dir);
    ASSERT_EQ(line.status, 0) << line.output;
    std::vector<std::string> show_options = {"--qc"};
    show_options.insert(show_options.end(), c.options.begin(), c.options.end());
    // trimbora's own little-endian file keeps what scaled the counts: always the same report.
    std::vector<std::string> outputs = {"out/1001.le.sgy"};
    if (c.show_agrees) outputs.push_back("out/1001.sgy");
    for (const std::string& output : outputs) {
        std::vector<std::string> args = show_options;
        args.push_back(output);
        const testing::run_result show = testing::run_program(TRIMBORA_SHOW_BINARY, dir.path, args);
        EXPECT_EQ(show.status, 0) << output << "\n" << show.errors;
        EXPECT_EQ(joined(records_and_faults(qc_lines(show.output))),
                  joined(records_and_faults(c.said)))
            << output << "\n"
            << show.output;
        // Its checks are the line's, the records named by their traces.
        std::size_t checks = 0;
        for (const std::string& l : qc_lines(show.output))
            checks += l.starts_with("QC line:") ? 1 : 0;
        std::size_t expected = 0;
        for (const std::string& l : c.said)
            expected += l.starts_with("QC line:") ? 1 : 0;
        EXPECT_EQ(checks, expected) << show.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LineQc, ::testing::ValuesIn(qc_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShowQc, NamesRecordsByTheirTracesAndChecksTheLine) {
    testing::temp_dir dir;
    ASSERT_EQ(run_case(qc_cases[5], dir).status, 0);
    const testing::run_result show =
        testing::run_program(TRIMBORA_SHOW_BINARY, dir.path, {"--qc", "out/1001.sgy"});
    EXPECT_EQ(show.status, 0) << show.errors;
    EXPECT_EQ(joined(qc_lines(show.output)),
              joined({"QC traces 1-24 FFID 1001: 24 seismic traces: clean",
                      "QC traces 25-48 FFID 1002: 24 seismic traces: clean",
                      "QC traces 49-72 FFID 1004: 24 seismic traces: clean",
                      "QC traces 73-96 FFID 1005: 24 seismic traces: clean",
                      "QC traces 97-120 FFID 1005: 24 seismic traces: clean",
                      "QC line: FFID 1003 missing between traces 25-48 and traces 49-72",
                      "QC line: acquisition time of traces 49-72 is traces 25-48's, to the second",
                      "QC line: acquisition time of traces 73-96 is before traces 49-72's",
                      "QC line: FFID 1005 of traces 97-120 repeats traces 73-96's",
                      "QC line: delay -25 ms in traces 97-120 after delay -50 ms in traces 73-96",
                      "QC summary: 5 records, 0 bad, 0 misfires, 0 line faults, 5 line findings"}));
    EXPECT_NE(show.output.find(defaults + "\n"), std::string::npos);
}

// A file cut inside its last record: the whole traces checked, then trimbora-show's own line and
// status for a file that is not whole; a file that is no SEG-Y keeps its status too.
TEST(ShowQc, KeepsTrimboraShowsStatuses) {
    testing::temp_dir dir;
    ASSERT_EQ(run_case(qc_cases[0], dir).status, 0);
    std::vector<unsigned char> bytes = testing::read_bytes(dir / "out/1001.sgy");
    const std::size_t trace_bytes = 240 + 4 * samples;
    bytes.resize(3600 + 30 * trace_bytes + 100);
    testing::write_bytes(dir / "cut.sgy", bytes);
    const testing::run_result cut =
        testing::run_program(TRIMBORA_SHOW_BINARY, dir.path, {"--qc", "cut.sgy"});
    EXPECT_EQ(cut.status, 3) << cut.output;
    EXPECT_EQ(joined(qc_lines(cut.output)),
              joined({"QC traces 1-24 FFID 1001: 24 seismic traces: clean",
                      "QC traces 25-30 FFID 1002: 6 seismic traces: clean",
                      "QC line: 6 traces in traces 25-30 after 24 traces in traces 1-24",
                      "QC summary: 2 records, 0 bad, 0 misfires, 0 line faults, 1 line finding"}))
        << cut.output;
    const testing::run_result plain =
        testing::run_program(TRIMBORA_SHOW_BINARY, dir.path, {"cut.sgy"});
    EXPECT_EQ(cut.errors, plain.errors);
    EXPECT_FALSE(cut.errors.empty());

    testing::write_text(dir / "text.sgy", std::string(4000, 'x'));
    const testing::run_result text =
        testing::run_program(TRIMBORA_SHOW_BINARY, dir.path, {"--qc", "text.sgy"});
    const testing::run_result text_plain =
        testing::run_program(TRIMBORA_SHOW_BINARY, dir.path, {"text.sgy"});
    EXPECT_EQ(text.status, text_plain.status);
    EXPECT_EQ(text.errors, text_plain.errors);
}

#ifndef _WIN32
// Each qc_record object and the one qc_line object, read by Python's json module and said back
// as one line each.
const char* json_reader = R"(
import json, sys
for text in open(sys.argv[1], encoding="utf-8"):
    o = json.loads(text)
    if o["type"] == "qc_record":
        flags = " ".join(k + "=" + ",".join(map(str, v)) for k, v in o["flags"].items() if v)
        print("record", o["file"], o["ffid"], o["seismic_traces"], flags or "-", o["misfire"],
              o["bad"], o["verdict"])
    elif o["type"] == "qc_line":
        print("line", o["records"], o["bad_records"], o["misfires"],
              [(f["channel"], f["flag"]) for f in o["faults"]],
              [(c["kind"], c["file"], c["earlier_file"], c.get("setting"), c.get("first_missing"))
               for c in o["checks"]],
              o["thresholds"]["qc-weak"], o["thresholds"]["qc-clip-runs"])
    elif o["type"] == "summary":
        print("summary", o["status"])
)";

struct json_case {
    std::size_t fixture;  // in qc_cases
    std::vector<std::string> said;
};

const json_case json_cases[] = {
    {1,
     {"record 1001.dat 1001 24 dead=1 wild=24 clipped=14 spike=17 reversed=6 "
      "noisy_before_time_zero=20 False True bad",
      "record 1002.dat 1002 24 - False False clean", "record 1003.dat 1003 24 - True False misfire",
      "record 1004.dat 1004 24 weak=24 False False flagged",
      "line 4 1 1 [] [('setting_changes', '1002.dat', '1001.dat', 'traces', None), "
      "('setting_changes', '1003.dat', '1002.dat', 'traces', None)] 0.1 3",
      "summary 0"}},
    {2,
     {"record 1001.dat 1001 24 - False False clean",
      "record 1002.dat 1002 24 dead=12 False False flagged",
      "record 1003.dat 1003 24 - False False clean", "line 3 0 0 [(7, 'weak')] [] 0.1 3",
      "summary 0"}},
    {5,
     {"record 1001.dat 1001 24 - False False clean", "record 1002.dat 1002 24 - False False clean",
      "record 1004.dat 1004 24 - False False clean", "record 1005.dat 1005 24 - False False clean",
      "record 1006.dat 1005 24 - False False clean",
      "line 5 0 0 [] [('numbers_missing', '1004.dat', '1002.dat', None, 1003), "
      "('time_repeats', '1004.dat', '1002.dat', None, None), "
      "('time_backwards', '1005.dat', '1004.dat', None, None), "
      "('number_repeats', '1006.dat', '1005.dat', None, None), "
      "('setting_changes', '1006.dat', '1005.dat', 'delay', None)] 0.1 3",
      "summary 0"}},
};

TEST(LineQcJson, ObjectsReadAsJsonLines) {
    for (const json_case& c : json_cases) {
        testing::temp_dir dir;
        const testing::run_result run = run_case(qc_cases[c.fixture], dir, {"--json"});
        ASSERT_EQ(run.status, 0) << run.output;
        testing::write_text(dir / "report.jsonl", run.output);
        const testing::run_result read =
            testing::run_program("/usr/bin/python3", dir.path, {"-c", json_reader, "report.jsonl"});
        EXPECT_EQ(read.status, 0) << read.errors;
        EXPECT_EQ(read.output, joined(c.said)) << qc_cases[c.fixture].name << "\n" << run.output;
    }
}
#endif

// Options that refuse the run as usage (status 2) before anything is read.
struct refused_case {
    std::vector<std::string> args;
    std::string why;  // the first line on standard error
};

const refused_case refused_cases[] = {
    {{"--qc", "--plan", "line"},
     "trimbora-line: --qc checks the records as they are written: not with --plan"},
    {{"--qc", "--notes", "line"},
     "trimbora-line: --qc checks the records as they are written: not with --notes"},
    {{"--qc-dead", "0.001", "line"}, "trimbora-line: --qc-dead is a threshold of --qc"},
    {{"--qc", "--qc-weak", "x", "line"},
     "trimbora-line: --qc-weak needs a positive number, not \"x\""},
    {{"--qc", "--qc-wild", "-3", "line"},
     "trimbora-line: --qc-wild needs a positive number, not \"-3\""},
    {{"--qc", "--qc-clip-runs", "0", "line"},
     "trimbora-line: --qc-clip-runs needs a whole number from 1, not \"0\""},
    {{"--qc", "--qc-bad-adjacent", "2.5", "line"},
     "trimbora-line: --qc-bad-adjacent needs a whole number from 1, not \"2.5\""},
};

TEST(LineQcOptions, AreRefusedAsUsage) {
    for (const refused_case& c : refused_cases) {
        testing::temp_dir dir;
        fs::create_directories(dir / "line");
        const testing::run_result run =
            testing::run_program(TRIMBORA_LINE_BINARY, dir.path, c.args);
        EXPECT_EQ(run.status, 2) << c.why;
        EXPECT_EQ(lines_of(run.errors).at(0), c.why);
        EXPECT_TRUE(run.output.empty()) << run.output;
        EXPECT_TRUE(testing::names_in(dir.path) == std::vector<std::string>{"line"});
    }
    testing::temp_dir dir;
    const testing::run_result show =
        testing::run_program(TRIMBORA_SHOW_BINARY, dir.path, {"--qc-spike-rms", "0", "a.sgy"});
    EXPECT_EQ(show.status, 2);
    EXPECT_EQ(lines_of(show.errors).at(0), "trimbora-show: --qc-spike-rms is a threshold of --qc");
}

}  // namespace
}  // namespace trimbora
