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
#include "support/damaged_seg2.h"
#include "support/segy_file.h"

#ifndef TRIMBORA_DEFAULT_DICTIONARY
#error "TRIMBORA_DEFAULT_DICTIONARY must name examples/segykeyw.ord"
#endif

namespace trimbora::testing {
namespace {

// What is at a file's name: the good file, none, something that is no regular file, or one of the
// catalogue's damaged files.
enum class planted { good, missing, directory, fifo, damaged };

struct file_at_name {
    planted what = planted::good;
    const char* damage = "";  // the catalogue's name, for a damaged file
    int trace = 1;            // the trace a trace's damage is in, from 1
};

struct stop_point {
    int file_number;
    int trace;  // 0: the file descriptor block
};

struct agreement_case {
    std::string name;
    std::vector<file_at_name> files;  // 1001.dat onwards
    std::optional<stop_point> stop;
};

void PrintTo(const agreement_case& c, std::ostream* os) {
    *os << c.name;
}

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

void write_file(const temp_dir& dir, int file_number, const file_at_name& placed) {
    const std::filesystem::path path = dir / (std::to_string(file_number) + ".dat");
    switch (placed.what) {
        case planted::good:
            return write_bytes(path, build_seg2(good_file(file_number)));
        case planted::missing:
            return;
        case planted::directory:
            std::filesystem::create_directory(path);
            return;
        case planted::fifo:
#ifdef _WIN32
            FAIL() << "Windows has no FIFO a name opens";
#else
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
#endif
            return;
        case planted::damaged:
            return write_bytes(path, build_damaged(damaged_seg2_case(placed.damage),
                                                   good_file(file_number), placed.trace));
    }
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
        if (c.files[i].what == planted::good) continue;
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

const file_at_name ok{};
const file_at_name missing{planted::missing};
file_at_name at(const char* damage, int trace = 1) {
    return {planted::damaged, damage, trace};
}

// Where a run stops in the file that holds the damage, when it stops.
std::optional<int> stop_trace(const damaged_seg2& damage, int trace) {
    if (damage.effect != damage_effect::format_error) return std::nullopt;
    return damage.in_trace() ? trace : 0;
}

std::vector<agreement_case> agreement_cases() {
    std::vector<agreement_case> cases = {
        {"AllWhole", {ok, ok, ok, ok}, {}},
        // The three surveys that showed the copies drifting apart.
        {"BadBlockIdInFirstTraceOfSecondFile",
         {ok, at("TraceIdStoredAs84_C2"), ok, ok},
         {{1002, 1}}},
        {"TooManySamplesInTrace3", {at("TooManySamples", 3)}, {{1001, 3}}},
        {"TextFileAsThirdFile", {ok, ok, at("TextFile"), ok}, {{1003, 0}}},
        // Files skipped, the run going on.
        {"MiddleFileMissing", {ok, missing, ok, ok}, {}},
        {"FirstAndLastMissing", {missing, ok, ok, missing}, {}},
        {"AllMissing", {missing, missing}, {}},
        {"MiddleFileADirectory", {ok, {planted::directory}, ok}, {}},
#ifndef _WIN32
        {"FirstFileAFifo", {{planted::fifo}, ok, ok}, {}},
#endif
        {"DataFormatInFirstTrace", {at("UnknownDataFormat"), ok, ok, ok}, {}},
        {"DataFormatInTrace2OfLast", {ok, ok, ok, at("UnknownDataFormat", 2)}, {}},
        {"NothingWrittenAfterDataFormat", {at("UnknownDataFormat"), missing}, {}},
        {"CutInFirstTraceDataOfFirst", {at("CutInTraceData"), ok}, {}},
        {"CutInLastTraceDataOfLast", {ok, ok, at("CutInTraceData", 3)}, {}},
        // A skip, then a stop; two stops, the first decides.
        {"CutThenBadBlockId",
         {ok, at("CutInTraceData", 2), at("TraceIdStoredAs00_80", 2)},
         {{1003, 2}}},
        {"NotSeg2ThenBadBlockId", {ok, at("TextFile"), at("TraceIdStoredAs00_80")}, {{1002, 0}}},
    };
    // Every damaged file of the catalogue as the second of four, a trace's in its second trace.
    for (const damaged_seg2& damage : damaged_seg2_catalogue()) {
        const std::optional<int> stop = stop_trace(damage, 2);
        cases.push_back({std::string(damage.name) + "InFile2",
                         {ok, at(damage.name, 2), ok, ok},
                         stop ? std::optional<stop_point>{{1002, *stop}} : std::nullopt});
    }
    // Each damage that stops a run, in the first and the last of four files, a trace's in its
    // first and its last trace.
    for (const damaged_seg2& damage : damaged_seg2_catalogue()) {
        if (damage.effect != damage_effect::format_error) continue;
        for (const int trace : damage.in_trace() ? std::vector<int>{1, 3} : std::vector<int>{1}) {
            for (const int place : {0, 3}) {
                std::vector<file_at_name> files(4, ok);
                files[static_cast<std::size_t>(place)] = at(damage.name, trace);
                cases.push_back({std::string(damage.name) + "Trace" + std::to_string(trace) +
                                     "InFile" + std::to_string(place + 1),
                                 files,
                                 {{1001 + place, *stop_trace(damage, trace)}}});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryStopAndSkip, ConversionAgreement,
                         ::testing::ValuesIn(agreement_cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace trimbora::testing
