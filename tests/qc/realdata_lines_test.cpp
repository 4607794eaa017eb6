// The measures with their defaults over every shared real line (../shared/realdata), each record
// decoded in process by the SEG-2 reader into counts: exactly the faults seen in the lines'
// pictures, and nothing else. In CI (CI=true or TRIMBORA_REQUIRE_REALDATA set) a missing folder
// fails the test, naming the path; elsewhere the test skips with that path.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "qc/line_reduction.h"
#include "seg2/seg2_reading.h"
#include "support/test_files.h"

namespace trimbora::qc {

// Found by argument lookup, so failures name faults, not bytes.
void PrintTo(const line_fault& f, std::ostream* os) {
    *os << "channel " << f.channel << " flag " << static_cast<int>(f.flag);
}
void PrintTo(trace_flag f, std::ostream* os) {
    *os << "flag " << static_cast<int>(f);
}

namespace {

const std::filesystem::path realdata = TRIMBORA_REALDATA_DIR;

using testing::realdata_required;

// What a test expects QC to say of one line with the default thresholds.
struct line_case {
    std::string folder;              // under realdata; empty: `files` lie in realdata itself
    std::vector<std::string> files;  // in recording order
    std::vector<line_fault> faults;  // the line's faults
    // per record (by position in `files`) the flagged channels by flag; the others draw none
    std::map<std::size_t, std::map<std::int32_t, std::vector<trace_flag>>> record_flags;
    std::vector<std::size_t> misfires, bad_records;
};

void PrintTo(const line_case& c, std::ostream* os) {
    *os << (c.folder.empty() ? c.files.front() : c.folder);
}

// The value of KEYWORD in a string list, if the list holds it.
std::optional<std::string_view> value_of(const std::vector<std::string>& strings,
                                         std::string_view keyword) {
    for (const std::string& s : strings)
        if (s.size() > keyword.size() && s.starts_with(keyword) && s[keyword.size()] == ' ')
            return std::string_view(s).substr(keyword.size() + 1);
    return std::nullopt;
}

double number_of(const std::vector<std::string>& strings, std::string_view keyword) {
    const auto value = value_of(strings, keyword);
    return value ? std::strtod(std::string(*value).c_str(), nullptr) : 0;
}

// One decoded file and the record built on it (whose spans point into the decoded samples).
struct decoded_record {
    seg2::read_file file;
    std::vector<std::vector<float>> counts;
    record_input input;
};

void decode(const std::filesystem::path& path, decoded_record& record) {
    record.file = seg2::read_whole(testing::read_bytes(path));
    for (const seg2::read_trace& trace : record.file.traces) {
        std::vector<float>& counts = record.counts.emplace_back();
        for (const std::uint32_t bits : trace.samples)
            counts.push_back(std::bit_cast<float>(bits));
    }
    for (std::size_t i = 0; i < record.file.traces.size(); ++i) {
        const auto& strings = record.file.traces[i].strings;
        trace_input trace;
        trace.samples = record.counts[i];
        trace.channel = static_cast<std::int32_t>(number_of(strings, "CHANNEL_NUMBER"));
        trace.group_x = number_of(strings, "RECEIVER_LOCATION");
        trace.trace_type = value_of(strings, "TRACE_TYPE").value_or("");
        trace.delay = number_of(strings, "DELAY");
        trace.sample_interval = number_of(strings, "SAMPLE_INTERVAL");
        record.input.traces.push_back(trace);
    }
}

using enum trace_flag;

const line_case line_cases[] = {
    {"", {"20130107_103041000.CET.3c.cont.0.seg2"}, {}, {}, {}, {}},
    {"", {"20180307_031245000.0.seg2"}, {}, {}, {}, {}},
    {"geode-2013", {"2001.dat", "2002.dat", "2003.dat", "2004.dat", "2005.dat"}, {}, {}, {}, {}},
    {"strataview-1996",
     {"1000.DAT", "1002.DAT", "1003.DAT", "1004.DAT", "1005.DAT", "1006.DAT", "1008.DAT"},
     {},
     {},
     {},
     {}},
    // Channels 7, 41 and 46 carry a strong ringing noise (46 at full scale all through), 37 is
    // flat: four of sixty, so the record is bad.
    {"strataviewx-2017",
     {"15001.dat"},
     {},
     {{0, {{7, {wild}}, {37, {weak}}, {41, {wild}}, {46, {wild}}}}},
     {},
     {0}},
    // Channel 20 holds no arrival in either shot.
    {"geode-2019-ph5", {"1007.dat", "1008.dat"}, {{20, weak}}, {}, {}, {}},
    {"geode-2019",
     {"101.dat", "102.dat", "103.dat", "104.dat", "105.dat", "106.dat", "107.dat", "108.dat",
      "109.dat"},
     {},
     {},
     {},
     {}},
    {"summit-2021", {"Shot_01001.sg2", "Shot_01002.sg2", "Shot_01003.sg2"}, {}, {}, {}, {}},
};

class RealLines : public ::testing::TestWithParam<line_case> {};

TEST_P(RealLines, RaiseExactlyTheFaultsTheirPicturesShow) {
    const line_case& c = GetParam();
    const std::filesystem::path folder = realdata / c.folder;
    if (!std::filesystem::is_directory(folder)) {
        if (realdata_required()) FAIL() << "no " << folder;
        GTEST_SKIP() << "no " << folder;
    }
    std::vector<decoded_record> decoded(c.files.size());
    std::vector<record_result> measured;
    workspace buffers;
    for (std::size_t i = 0; i < c.files.size(); ++i) {
        decode(folder / c.files[i], decoded[i]);
        measured.push_back(measure_record(decoded[i].input, thresholds{}, buffers));
    }
    const line_result line = reduce_line(std::move(measured), thresholds{});

    std::string said;
    for (const line_fault& f : line.faults)
        said += "line fault: channel " + std::to_string(f.channel) + " flag " +
                std::to_string(static_cast<int>(f.flag)) + "\n";
    std::map<std::size_t, std::map<std::int32_t, std::vector<trace_flag>>> flags;
    std::vector<std::size_t> misfires, bad_records;
    for (std::size_t i = 0; i < line.records.size(); ++i) {
        const record_result& r = line.records[i];
        for (const trace_result& t : r.traces)
            for (std::size_t f = 0; f < trace_flag_count; ++f)
                if (t.flags.has(static_cast<trace_flag>(f))) {
                    flags[i][t.channel].push_back(static_cast<trace_flag>(f));
                    said += c.files[i] + ": channel " + std::to_string(t.channel) + " flag " +
                            std::to_string(f) + "\n";
                }
        if (r.misfire) misfires.push_back(i), said += c.files[i] + ": misfire\n";
        if (r.bad) bad_records.push_back(i), said += c.files[i] + ": bad\n";
        EXPECT_EQ(r.traces.size(), decoded[i].input.traces.size()) << c.files[i];
    }
    SCOPED_TRACE(said);
    EXPECT_EQ(line.faults, c.faults);
    EXPECT_EQ(flags, c.record_flags);
    EXPECT_EQ(misfires, c.misfires);
    EXPECT_EQ(bad_records, c.bad_records);
}

INSTANTIATE_TEST_SUITE_P(Shared, RealLines, ::testing::ValuesIn(line_cases), [](const auto& info) {
    std::string name;
    for (const char ch : info.param.folder.empty() ? info.param.files.front() : info.param.folder)
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
    return name;
});

}  // namespace
}  // namespace trimbora::qc
