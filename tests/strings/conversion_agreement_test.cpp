// What trimbora-strings predicts of a conversion (the traces written, the file and trace where it
// stops, its exit status) against the built converter run on the same survey: its real exit
// status and the traces its output file holds, read back by the test SEG-Y reader; and what each
// says of a damaged file, the converter's reason line found in trimbora-strings' report. One row
// per way a run can stop or skip a file, in the first, a middle and the last file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "strings_runs.h"
#include "support/segy_file.h"

#ifndef TRIMBORA_DEFAULT_DICTIONARY
#error "TRIMBORA_DEFAULT_DICTIONARY must name examples/segykeyw.ord"
#endif

namespace trimbora::testing {
namespace {

enum class damage {
    none,
    missing,
    directory,             // a directory of the file's name
    fifo,                  // a FIFO without a writer: never opened for reading, never read
    empty,                 // zero bytes
    text,                  // a text file, as /etc/passwd renamed
    too_many_traces,       // three traces, one pointer
    negative_trace_count,  // N = -2
    bad_block_id,          // in `trace`
    too_many_samples,      // 70000 samples in `trace`
    data_format,           // code 9 in `trace`
    cut_in_file_descriptor,
    cut_in_pointers,
    cut_in_file_strings,
    cut_in_trace_descriptor,  // of `trace`
    cut_in_trace_strings,     // of `trace`
    cut_in_trace_data,        // of `trace`
    string_length_of_one,     // an impossible string length in `trace`'s strings
};

struct file_spec {
    damage what = damage::none;
    int trace = 1;  // the trace a trace fault is in, from 1
};

struct stop_point {
    int file_number;
    int trace;  // 0: the file descriptor block
};

struct agreement_case {
    const char* name;
    std::vector<file_spec> files;  // 1001.dat onwards
    std::optional<stop_point> stop;
};

constexpr int traces_per_file = 3;

seg2_file good_file(int file_number) {
    seg2_file file;
    file.strings = {"NOTE file " + std::to_string(file_number)};
    for (int t = 1; t <= traces_per_file; ++t) {
        seg2_trace trace = int32_trace({t, -t, 2 * t, file_number});
        trace.strings = {"CHANNEL_NUMBER " + std::to_string(t), "SAMPLE_INTERVAL 0.001"};
        file.traces.push_back(std::move(trace));
    }
    return file;
}

void write_file(const temp_dir& dir, int file_number, const file_spec& planted) {
    const std::filesystem::path path = dir / (std::to_string(file_number) + ".dat");
    seg2_file file = good_file(file_number);
    seg2_trace& trace = file.traces[static_cast<std::size_t>(planted.trace - 1)];
    switch (planted.what) {
        case damage::missing:
            return;
        case damage::directory:
            std::filesystem::create_directory(path);
            return;
        case damage::fifo:
#ifdef _WIN32
            FAIL() << "Windows has no FIFO a name opens";
#else
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
#endif
            return;
        case damage::empty:
            return write_bytes(path, {});
        case damage::text:
            return write_text(path,
                              "root:x:0:0:root:/root:/bin/bash\n"
                              "daemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n");
        case damage::too_many_traces:
            file.pointer_block_size = 4;
            break;
        case damage::negative_trace_count:
            file.trace_count = -2;
            break;
        case damage::bad_block_id:
            trace.block_id_bytes = 0x1234;
            break;
        case damage::too_many_samples:
            trace.sample_count = 70000;
            break;
        case damage::data_format:
            trace.format = 9;
            break;
        case damage::string_length_of_one:
            trace.strings.insert(trace.strings.begin(), string_entry("NOTE", 1));
            break;
        default:
            break;
    }
    seg2_layout layout;
    std::vector<unsigned char> bytes = build_seg2(file, layout);
    const seg2_layout::trace_parts& parts =
        layout.traces[static_cast<std::size_t>(planted.trace - 1)];
    switch (planted.what) {
        case damage::cut_in_file_descriptor:
            bytes.resize(10);
            break;
        case damage::cut_in_pointers:
            bytes.resize(layout.pointers + 6);
            break;
        case damage::cut_in_file_strings:
            bytes.resize(layout.file_strings + 5);
            break;
        case damage::cut_in_trace_descriptor:
            bytes.resize(parts.descriptor + 5);
            break;
        case damage::cut_in_trace_strings:
            bytes.resize(parts.strings + 5);
            break;
        case damage::cut_in_trace_data:
            bytes.resize(parts.data + 5);
            break;
        default:
            break;
    }
    write_bytes(path, bytes);
}

// What trimbora-strings --csv says a conversion does.
struct prediction {
    bool reported = false;  // false: it found no file to read and made no report
    std::uint64_t traces_written = 0;
    int status = 0;
    std::optional<stop_point> stop;
};

prediction predict(const run_result& strings) {
    prediction said;
    const auto records = csv_records(strings.output);
    for (const auto& problem : records_of(records, "file")) {
        EXPECT_EQ(problem.size(), 6u) << strings.output;
        if (problem.size() < 6 || problem[5].rfind("stops", 0) != 0 || said.stop) continue;
        said.stop = stop_point{std::stoi(std::filesystem::path(problem[1]).stem().string()),
                               std::stoi(problem[3])};
    }
    const auto survey = records_of(records, "survey");
    if (survey.empty()) return said;
    EXPECT_EQ(survey.size(), 1u);
    EXPECT_EQ(survey[0].size(), 14u) << strings.output;
    said.reported = true;
    said.traces_written = std::stoull(survey[0].at(6));
    said.status = std::stoi(survey[0].at(13));
    return said;
}

class ConversionAgreement : public ::testing::TestWithParam<agreement_case> {};

void write_survey(const temp_dir& dir, const agreement_case& c) {
    std::filesystem::copy_file(TRIMBORA_DEFAULT_DICTIONARY, dir / "segykeyw.ord");
    for (std::size_t i = 0; i < c.files.size(); ++i)
        write_file(dir, 1001 + static_cast<int>(i), c.files[i]);
}

TEST_P(ConversionAgreement, StringsPredictsTheConvertersStatusAndTraces) {
    const agreement_case& c = GetParam();
    temp_dir dir;
    write_survey(dir, c);
    const std::string count = std::to_string(c.files.size());

    const run_result strings = run_strings(dir.path, {"--csv", "1001", count});
    const run_result conversion = run_trimbora(dir.path, {"1001", count});
    const std::filesystem::path output = dir / "1001.sgy";
    std::vector<segy_file_trace> written;
    if (std::filesystem::exists(output) && std::filesystem::file_size(output) > 0)
        written = read_segy_file(output).traces;

    const prediction said = predict(strings);
    const std::string context =
        "trimbora-strings:\n" + strings.output + strings.errors + "trimbora:\n" + conversion.output;
    if (said.reported) {
        EXPECT_EQ(said.traces_written, written.size()) << context;
        EXPECT_EQ(said.status, conversion.status) << context;
    } else {
        // No file could be read: nothing to convert, which the converter ends with status 8.
        EXPECT_EQ(strings.status, 3) << context;
        EXPECT_EQ(written.size(), 0u) << context;
        EXPECT_EQ(conversion.status, 8) << context;
    }
    ASSERT_EQ(said.stop.has_value(), c.stop.has_value()) << context;
    if (!c.stop) return;
    EXPECT_EQ(said.stop->file_number, c.stop->file_number) << context;
    EXPECT_EQ(said.stop->trace, c.stop->trace) << context;
    // Every trace the converter wrote lies before the stop: an earlier file, or an earlier
    // channel of the file it stops in.
    for (const segy_file_trace& t : written) {
        const int file_number = t.int32(9);
        const int channel = t.int32(13);
        EXPECT_TRUE(file_number < c.stop->file_number ||
                    (file_number == c.stop->file_number && channel < c.stop->trace))
            << "file " << file_number << " channel " << channel << "\n"
            << context;
    }
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The converter's reason line of every damaged file it reaches (each before the stop, and the
// stopping file) is "NAME: REASON"; trimbora-strings' report of that file holds the same REASON.
TEST_P(ConversionAgreement, StringsGivesTheConvertersReasonForEachDamagedFile) {
    const agreement_case& c = GetParam();
    temp_dir dir;
    write_survey(dir, c);
    const std::string count = std::to_string(c.files.size());
    const run_result strings = run_strings(dir.path, {"1001", count});
    const run_result conversion = run_trimbora(dir.path, {"1001", count});
    const std::string context =
        "trimbora-strings:\n" + strings.output + strings.errors + "trimbora:\n" + conversion.output;
    const std::vector<std::string> report = lines_of(strings.output);
    const std::vector<std::string> said = lines_of(conversion.output);
    for (std::size_t i = 0; i < c.files.size(); ++i) {
        const int number = 1001 + static_cast<int>(i);
        if (c.stop && number > c.stop->file_number) break;
        if (c.files[i].what == damage::none) continue;
        const std::string name = std::to_string(number) + ".dat: ";
        const auto reason_line = std::find_if(
            said.begin(), said.end(), [&](const std::string& l) { return l.rfind(name, 0) == 0; });
        ASSERT_NE(reason_line, said.end()) << name << "\n" << context;
        const std::string reason = reason_line->substr(name.size());
        // Whole: right after the name's ": ", or after a summary's ": " or " in ".
        const auto quotes = [&](const std::string& l) {
            return l.rfind(name, 0) == 0 && (l.find(": " + reason) != std::string::npos ||
                                             l.find(" in " + reason) != std::string::npos);
        };
        EXPECT_TRUE(std::any_of(report.begin(), report.end(), quotes))
            << "\"" << reason << "\" not in trimbora-strings' report of " << name << "\n"
            << context;
    }
}

const file_spec ok{};
file_spec at(damage what, int trace = 1) {
    return {what, trace};
}

std::vector<agreement_case> agreement_cases() {
    std::vector<agreement_case> cases = {
        {"AllWhole", {ok, ok, ok, ok}, {}},
        // The three surveys that showed the copies drifting apart.
        {"BadBlockIdInFirstTraceOfSecondFile", {ok, at(damage::bad_block_id), ok, ok}, {{1002, 1}}},
        {"TooManySamplesInTrace3", {at(damage::too_many_samples, 3)}, {{1001, 3}}},
        {"TextFileAsThirdFile", {ok, ok, at(damage::text), ok}, {{1003, 0}}},
        // Files skipped, the run going on.
        {"MiddleFileMissing", {ok, at(damage::missing), ok, ok}, {}},
        {"FirstAndLastMissing", {at(damage::missing), ok, ok, at(damage::missing)}, {}},
        {"AllMissing", {at(damage::missing), at(damage::missing)}, {}},
        {"MiddleFileADirectory", {ok, at(damage::directory), ok}, {}},
#ifndef _WIN32
        {"FirstFileAFifo", {at(damage::fifo), ok, ok}, {}},
#endif
        {"DataFormatInFirstTrace", {at(damage::data_format), ok, ok, ok}, {}},
        {"DataFormatInTrace2OfLast", {ok, ok, ok, at(damage::data_format, 2)}, {}},
        {"NothingWrittenAfterDataFormat", {at(damage::data_format), at(damage::missing)}, {}},
        {"CutInFileDescriptor", {ok, at(damage::cut_in_file_descriptor), ok, ok}, {}},
        {"CutInPointers", {ok, at(damage::cut_in_pointers), ok, ok}, {}},
        {"CutInFileStrings", {ok, at(damage::cut_in_file_strings), ok, ok}, {}},
        {"CutInTraceDescriptor", {ok, at(damage::cut_in_trace_descriptor, 2), ok, ok}, {}},
        {"CutInTraceStrings", {ok, at(damage::cut_in_trace_strings, 2), ok, ok}, {}},
        {"CutInTraceData", {ok, at(damage::cut_in_trace_data, 2), ok, ok}, {}},
        {"CutInFirstTraceDataOfFirst", {at(damage::cut_in_trace_data), ok}, {}},
        {"CutInLastTraceDataOfLast", {ok, ok, at(damage::cut_in_trace_data, 3)}, {}},
        {"StringLengthOfOneInTrace2", {ok, at(damage::string_length_of_one, 2), ok}, {}},
        // A skip, then a stop; two stops, the first decides.
        {"CutThenBadBlockId",
         {ok, at(damage::cut_in_trace_data, 2), at(damage::bad_block_id, 2)},
         {{1003, 2}}},
        {"NotSeg2ThenBadBlockId", {ok, at(damage::text), at(damage::bad_block_id)}, {{1002, 0}}},
    };
    // Each fault that stops a run, in the first, a middle and the last of four files.
    const struct {
        const char* name;
        file_spec planted;
        int stop_trace;
    } stops[] = {
        {"Empty", at(damage::empty), 0},
        {"Text", at(damage::text), 0},
        {"TooManyTraces", at(damage::too_many_traces), 0},
        {"NegativeTraceCount", at(damage::negative_trace_count), 0},
        {"BadBlockIdTrace1", at(damage::bad_block_id, 1), 1},
        {"BadBlockIdTrace2", at(damage::bad_block_id, 2), 2},
        {"TooManySamplesTrace1", at(damage::too_many_samples, 1), 1},
        {"TooManySamplesTrace3", at(damage::too_many_samples, 3), 3},
    };
    static std::vector<std::string> names;
    names.reserve(3 * std::size(stops));
    for (const auto& stop : stops) {
        for (const int place : {0, 2, 3}) {
            std::vector<file_spec> files(4, ok);
            files[static_cast<std::size_t>(place)] = stop.planted;
            names.push_back(std::string(stop.name) + "InFile" + std::to_string(place + 1));
            cases.push_back({names.back().c_str(), files, {{1001 + place, stop.stop_trace}}});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryStopAndSkip, ConversionAgreement,
                         ::testing::ValuesIn(agreement_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trimbora::testing
