// A channel flagged the same way in every record of a line is one fault of the line, and no
// reason to call each record bad; what varies from record to record stays with the record.
#include "qc/line_reduction.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "synthetic_records.h"

namespace trimbora::qc {
namespace {

using testing::channel;
using testing::clean_record;
using testing::synthetic_record;

void zero(synthetic_record& record, std::int32_t number) {
    auto& samples = channel(record, number).samples;
    std::fill(samples.begin(), samples.end(), 0.0f);
}

std::vector<record_result> measure(const std::vector<synthetic_record>& records) {
    workspace buffers;
    std::vector<record_result> results;
    for (const synthetic_record& r : records)
        results.push_back(measure_record(r.input(), thresholds{}, buffers));
    return results;
}

bool flagged(const record_result& record, std::int32_t number, trace_flag flag) {
    return std::any_of(record.traces.begin(), record.traces.end(), [&](const trace_result& t) {
        return t.channel == number && t.flags.has(flag);
    });
}

TEST(LineReduction, ChannelsDeadInEveryRecordAreOneLineFaultNotABadShotEach) {
    // Three neighbouring channels dead in each of three shots, and one more dead in the second.
    std::vector<synthetic_record> records;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        records.push_back(clean_record(48, 600, 0, seed));
        for (const std::int32_t c : {20, 21, 22})
            zero(records.back(), c);
    }
    zero(records[1], 40);
    std::vector<record_result> measured = measure(records);
    for (const record_result& r : measured)
        ASSERT_TRUE(r.bad);  // each alone is a bad record

    const line_result line = reduce_line(measured, thresholds{});
    EXPECT_EQ(line.faults,
              (std::vector<line_fault>{
                  {20, trace_flag::dead}, {21, trace_flag::dead}, {22, trace_flag::dead}}));
    ASSERT_EQ(line.records.size(), 3u);
    for (const record_result& r : line.records) {
        EXPECT_FALSE(r.bad);
        EXPECT_FALSE(flagged(r, 21, trace_flag::dead));
    }
    EXPECT_TRUE(flagged(line.records[1], 40, trace_flag::dead));
    EXPECT_FALSE(flagged(line.records[0], 40, trace_flag::dead));
}

TEST(LineReduction, AFaultMissingFromOneRecordStaysWithTheRecords) {
    std::vector<synthetic_record> records;
    for (unsigned seed = 1; seed <= 3; ++seed)
        records.push_back(clean_record(24, 600, 0, seed));
    zero(records[0], 5);
    zero(records[2], 5);
    const line_result line = reduce_line(measure(records), thresholds{});
    EXPECT_TRUE(line.faults.empty());
    EXPECT_TRUE(flagged(line.records[0], 5, trace_flag::dead));
    EXPECT_TRUE(flagged(line.records[2], 5, trace_flag::dead));
}

TEST(LineReduction, ALineOfOneRecordKeepsItsFlags) {
    std::vector<synthetic_record> records{clean_record()};
    zero(records[0], 3);
    zero(records[0], 9);
    const line_result line = reduce_line(measure(records), thresholds{});
    EXPECT_TRUE(line.faults.empty());
    EXPECT_TRUE(flagged(line.records[0], 9, trace_flag::dead));
    EXPECT_TRUE(line.records[0].bad);
}

}  // namespace
}  // namespace trimbora::qc
