// trimbora-line's QC as the walk's events feed it, in process: each trace's counts and strings
// gathered into one record per file, measured as the file ends; a record's line standing alone,
// as a run that takes shots one at a time says it.
#include "line/line_qc.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "segy/byte_numbers.h"
#include "segy/positions.h"

namespace trimbora::line {
namespace {

struct fed_trace {
    std::vector<float> counts;
    std::vector<std::string> strings;
};

// One file through the events the walk sends for it, its traces written with FFID `ffid`.
void feed_file(line_qc& qc, const std::string& name, std::int32_t ffid,
               const std::vector<fed_trace>& traces) {
    qc_file_begins(qc);
    segy::trace_header written;
    written.set_int32(segy::pos::word_at(segy::byte::trace::field_record), ffid);
    written.set_word(segy::pos::word_at(segy::byte::trace::trace_identification), 1);
    for (std::size_t t = 0; t < traces.size(); ++t) {
        const auto number = static_cast<std::int32_t>(t + 1);
        qc_trace_begins(qc);
        for (const std::string& text : traces[t].strings)
            qc_string_read(qc, survey::string_read{name, number, text, true, true});
        std::vector<std::uint32_t> bits;
        for (const float c : traces[t].counts)
            bits.push_back(std::bit_cast<std::uint32_t>(c));
        const auto count = static_cast<std::uint32_t>(bits.size());
        qc_samples_decoded(qc, survey::decoded_samples{name, number, bits.data(), count, true});
        // Completion scales the samples in place: QC has its counts already.
        for (std::uint32_t& b : bits)
            b = std::bit_cast<std::uint32_t>(std::bit_cast<float>(b) * 1000.0f);
        qc_trace_finished(qc, survey::finished_trace{name, 1, number, count, written, written,
                                                     bits.data(), true});
    }
    qc_trace_begins(qc);  // the walk's look for one more trace
    qc_file_ended(qc, survey::file_end{name, 1, traces.size(), true});
}

// Six receivers 2 m apart hearing one wavelet; `flat` holds one value throughout.
std::vector<fed_trace> shot(int flat = 0, bool channel_strings = true, int samples = 400) {
    std::vector<fed_trace> traces;
    for (int c = 1; c <= 6; ++c) {
        fed_trace t;
        for (int i = 0; i < samples; ++i) {
            const double a = 0.15 * (i - 100 - 10 * c);
            const double wave = (1 - 2 * a * a) * std::exp(-a * a) * 1000;
            t.counts.push_back(static_cast<float>(std::round(c == flat ? 7 : wave)));
        }
        if (channel_strings) t.strings.push_back("CHANNEL_NUMBER " + std::to_string(c + 10));
        t.strings.push_back("RECEIVER_LOCATION " + std::to_string(2 * c) + ".0 0 0");
        t.strings.push_back("SAMPLE_INTERVAL 0.0005");
        traces.push_back(t);
    }
    return traces;
}

TEST(LineQc, EachFileIsARecordItsLineStandingAlone) {
    line_qc qc;
    EXPECT_EQ(last_record_line(qc), "");
    feed_file(qc, "line/1001.dat", 1001, shot());
    EXPECT_EQ(last_record_line(qc), "QC 1001.dat FFID 1001: 6 seismic traces: clean");
    feed_file(qc, "line/1002.dat", 1002, shot(3));
    EXPECT_EQ(last_record_line(qc), "QC 1002.dat FFID 1002: 6 seismic traces, dead 13: flagged");
    // Without CHANNEL_NUMBER strings a trace is its number in the file.
    feed_file(qc, "line/1003.dat", 1003, shot(3, false));
    EXPECT_EQ(last_record_line(qc), "QC 1003.dat FFID 1003: 6 seismic traces, dead 3: flagged");
    ASSERT_EQ(qc.results.size(), 3u);
    EXPECT_EQ(qc.facts[1].traces, 6u);
    EXPECT_EQ(qc.facts[1].sample_count, 400u);
}

// A trace's strings do not carry over to the next file's trace of the same place, and strings
// read after the run stopped, or of the file's own block, are not a trace's.
TEST(LineQc, StringsBelongToTheirOwnTrace) {
    line_qc qc;
    std::vector<fed_trace> with_aux = shot();
    with_aux[5].strings.push_back("TRACE_TYPE TEST_DATA");
    feed_file(qc, "1001.dat", 1001, with_aux);
    EXPECT_EQ(last_record_line(qc), "QC 1001.dat FFID 1001: 5 seismic traces: clean");
    feed_file(qc, "1002.dat", 1002, shot());
    EXPECT_EQ(last_record_line(qc), "QC 1002.dat FFID 1002: 6 seismic traces: clean");

    qc_file_begins(qc);
    qc_trace_begins(qc);
    qc_string_read(qc, survey::string_read{"1003.dat", 0, "TRACE_TYPE TEST_DATA", true, true});
    qc_string_read(qc, survey::string_read{"1003.dat", 1, "TRACE_TYPE UPHOLE", false, true});
    EXPECT_EQ(qc.traces[0].trace_type, "");
}

// Large records are measured while the next file is read: each still measures its own counts,
// not those of the file read meanwhile, and the results keep the files' order, whichever
// records were measured at once.
TEST(LineQc, RecordsMeasuredWhileTheNextIsReadKeepTheirOwnCounts) {
    line_qc qc;
    const int large = 50000;  // 6 x 50000 samples: a record worth a thread of its own
    feed_file(qc, "1001.dat", 1001, shot(0, true, large));
    feed_file(qc, "1002.dat", 1002, shot(3, true, large));
    feed_file(qc, "1003.dat", 1003, shot(5));
    feed_file(qc, "1004.dat", 1004, shot(2, true, large));
    feed_file(qc, "1005.dat", 1005, shot(6, true, large));
    const line_qc_report report = finish_line_qc(qc);
    ASSERT_EQ(qc.results.size(), 5u);
    EXPECT_EQ(report.line.records.size(), 5u);
    const int flat[] = {0, 3, 5, 2, 6};
    for (std::size_t r = 0; r < 5; ++r) {
        std::vector<std::int32_t> dead;
        for (const qc::trace_result& t : qc.results[r].traces)
            if (t.flags.has(qc::trace_flag::dead)) dead.push_back(t.channel);
        const std::vector<std::int32_t> expected =
            flat[r] == 0 ? std::vector<std::int32_t>{} : std::vector<std::int32_t>{flat[r] + 10};
        EXPECT_EQ(dead, expected) << "record " << r;
    }
    EXPECT_EQ(qc.facts[3].sample_count, static_cast<std::uint32_t>(large));
}

// A file that wrote no trace is no record.
TEST(LineQc, AFileWithoutTracesIsNoRecord) {
    line_qc qc;
    feed_file(qc, "1001.dat", 1001, {});
    EXPECT_TRUE(qc.results.empty());
    EXPECT_EQ(finish_line_qc(qc).line.records.size(), 0u);
}

}  // namespace
}  // namespace trimbora::line
