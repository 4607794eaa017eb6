// The per-record measures over synthetic records with planted faults: each fault alone, several
// together, at the ends of the spread, beside auxiliary traces that must be left out, and clean
// records that must draw no flag.
#include "qc/record_measures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "synthetic_records.h"

namespace trimbora::qc {
namespace {

using testing::channel;
using testing::clean_record;
using testing::clip;
using testing::scale;
using testing::synthetic_record;
using testing::synthetic_trace;
using testing::zero;

using flag_map = std::map<std::int32_t, std::vector<trace_flag>>;

// One row of the table below. The record comes from a function, so each test builds its own when
// it runs. Rows that leave out the two verdicts expect neither a misfire nor a bad record.
struct record_case {
    std::string name;
    std::function<synthetic_record()> make;
    flag_map flags;  // every flagged channel with its flags; the others must draw none
    bool misfire = false;
    bool bad = false;
};

void PrintTo(const record_case& c, std::ostream* os) {
    *os << c.name;
}

// Clean samples stay within about 1310 counts (1000 times a gain of at most 1.3, plus 10 of
// noise), so a lone 20000 stands some fifteen times above them. The index is not checked and must
// be below the sample count.
void plant_spike(synthetic_trace& trace, std::size_t at) {
    trace.samples[at] = 20000;
}

// With 24 receivers one flagged channel is 4.2 % of the record, under the 5 % named in the cases
// below, and two are 8.3 %. Pass a pretrigger when a case needs samples before time 0.
synthetic_record with(std::function<void(synthetic_record&)> plant, int pretrigger = 0) {
    synthetic_record record = clean_record(24, 600, pretrigger);
    plant(record);
    return record;
}

// A channel gets an entry only when it carries a flag, so a clean record gives an empty map and
// comparing maps also catches unexpected flags. Several flags on one channel come out in the
// enum's numeric order, and a row must list them that way.
flag_map flags_of(const record_result& result) {
    flag_map flags;
    for (const trace_result& t : result.traces)
        for (std::size_t f = 0; f < trace_flag_count; ++f)
            if (t.flags.has(static_cast<trace_flag>(f)))
                flags[t.channel].push_back(static_cast<trace_flag>(f));
    return flags;
}

using enum trace_flag;

const record_case record_cases[] = {
    {"clean", [] { return clean_record(); }, {}},
    {"clean with time before the shot", [] { return clean_record(24, 700, 100); }, {}},
    {"clean, a short spread of four", [] { return clean_record(4, 600); }, {}},
    {"clean, receivers listed out of order",
     [] {
         // Each trace keeps its channel and position and only the listing changes: channel 7 ends
         // up where channel 21 stood. Neighbours taken in list order would be the wrong receivers.
         synthetic_record r = clean_record();
         std::reverse(r.traces.begin(), r.traces.end());
         std::swap(r.traces[3], r.traces[17]);
         return r;
     },
     {}},
    {"auxiliary traces are left out",
     [] {
         synthetic_record r = clean_record(24, 600, 100);
         // Each extra trace is marked in one way only, this one by its id and the next by its
         // type, so both grounds for leaving a trace out are tried. Their positions fall among the
         // receivers (channel 13 is also at 26 m, and 11 m lies between channels 5 and 6), where
         // they would disturb the comparison with neighbours if measured.
         synthetic_trace trigger = r.traces[0];  // a time break: one huge step, id 4
         trigger.channel = 25, trigger.trace_id = 4, trigger.group_x = 26;
         zero(trigger);
         std::fill(trigger.samples.begin() + 100, trigger.samples.begin() + 110, 30000.0f);
         synthetic_trace test = r.traces[5];  // a recorder's test signal by TRACE_TYPE
         test.channel = 26, test.trace_type = "TEST_DATA", test.group_x = 11;
         scale(test, -50);
         r.traces.push_back(trigger);
         r.traces.push_back(test);
         return r;
     },
     {}},
    {"dead: all zero", [] { return with([](auto& r) { zero(channel(r, 12)); }); }, {{12, {dead}}}},
    {"dead: constant, not zero",
     [] {
         return with([](auto& r) {
             auto& t = channel(r, 9);
             std::fill(t.samples.begin(), t.samples.end(), -7.0f);
         });
     },
     {{9, {dead}}}},
    {"dead: a faint hum far below the record",
     [] { return with([](auto& r) { scale(channel(r, 12), 1e-5); }); },
     {{12, {dead}}}},
    {"dead: first and last receivers",
     [] {
         // Two flagged of 24 are 8.3 %, so this row also expects a bad record.
         return with([](auto& r) {
             zero(channel(r, 1));
             zero(channel(r, 24));
         });
     },
     {{1, {dead}}, {24, {dead}}},
     false,
     true},
    {"weak", [] { return with([](auto& r) { scale(channel(r, 7), 0.04); }); }, {{7, {weak}}}},
    {"weak: at the end of the spread",
     [] { return with([](auto& r) { scale(channel(r, 24), 0.04); }); },
     {{24, {weak}}}},
    {"wild", [] { return with([](auto& r) { scale(channel(r, 7), 15); }); }, {{7, {wild}}}},
    {"wild: first receiver",
     [] { return with([](auto& r) { scale(channel(r, 1), 15); }); },
     {{1, {wild}}}},
    {"clipped", [] { return with([](auto& r) { clip(channel(r, 15)); }); }, {{15, {clipped}}}},
    {"spike",
     [] { return with([](auto& r) { plant_spike(channel(r, 4), 400); }); },
     {{4, {spike}}}},
    {"spike: the last sample but one",
     [] { return with([](auto& r) { plant_spike(channel(r, 4), 598); }); },
     {{4, {spike}}}},
    {"reversed",
     [] { return with([](auto& r) { scale(channel(r, 10), -1); }); },
     {{10, {reversed}}}},
    {"reversed: first receiver",
     [] { return with([](auto& r) { scale(channel(r, 1), -1); }); },
     {{1, {reversed}}}},
    {"reversed: last receiver",
     [] { return with([](auto& r) { scale(channel(r, 24), -1); }); },
     {{24, {reversed}}}},
    {"reversed beside a dead receiver",
     [] {
         // Two of 24 are flagged, as with the two dead end receivers above, yet this row expects
         // no bad record: a reversed trace is not expected to weigh like a dead one in that
         // verdict.
         return with([](auto& r) {
             scale(channel(r, 10), -1);
             zero(channel(r, 11));
         });
     },
     {{10, {reversed}}, {11, {dead}}}},
    {"noisy before time 0",
     [] {
         return with(
             [](auto& r) {
                 // Only the 100 samples before time 0 change, so the arrivals stay intact. The
                 // noise alternates between -3000 and 3000: no two neighbouring samples are equal,
                 // as in a clipped run, and no single one stands out, as a spike would.
                 auto& t = channel(r, 18);
                 for (int i = 0; i < 100; ++i)
                     t.samples[i] = (i % 2 ? 3000.0f : -3000.0f);
             },
             100);
     },
     {{18, {noisy_before_time_zero}}}},
    {"misfire: nothing more after the shot than before",
     [] {
         synthetic_record r = clean_record(24, 700, 100);
         // The first 100 samples hold noise alone, as the earliest arrival comes about 100 samples
         // after the shot. Copying them six times over samples 100 to 699 gives both sides of time
         // 0 the same strength. The loop starts at 100, so its source is never overwritten.
         for (auto& t : r.traces) {  // the noise before the shot goes on after it
             for (std::size_t i = 100; i < t.samples.size(); ++i)
                 t.samples[i] = t.samples[i % 100];
             scale(t, 30);  // well above the counts' step, as field noise is
         }
         return r;
     },
     {},
     true},
    {"misfire: every trace dead",
     [] {
         // This record has no samples before time 0, so the misfire cannot come from comparing
         // before with after; it has to follow from the dead traces.
         synthetic_record r = clean_record();
         for (auto& t : r.traces)
             zero(t);
         return r;
     },
     [] {
         flag_map m;
         for (int c = 1; c <= 24; ++c)
             m[c] = {dead};
         return m;
     }(),
     true, true},
    {"bad record: three adjacent weak receivers",
     [] {
         // Both direct neighbours of channel 12 are as weak as it is, so a comparison with those
         // two alone would find nothing unusual. It must still be flagged.
         return with([](auto& r) {
             for (int c = 11; c <= 13; ++c)
                 scale(channel(r, c), 0.02);
         });
     },
     {{11, {weak}}, {12, {weak}}, {13, {weak}}},
     false,
     true},
    {"bad record: three adjacent by position, not by channel",
     [] {
         return with([](auto& r) {
             // the receivers at 6 m and 40 m plugged into each other's channel
             synthetic_trace& at_6 = channel(r, 3);
             synthetic_trace& at_40 = channel(r, 20);
             // Only the numbers change hands; the traces keep their positions. The lookup of
             // channel 3 below therefore finds the trace at 40 m, which is why the swap has to
             // come first.
             std::swap(at_6.channel, at_40.channel);
             scale(channel(r, 3), 20);  // now between 19 and 21
             clip(channel(r, 19));
             zero(channel(r, 21));
         });
     },
     {{3, {wild}}, {19, {clipped}}, {21, {dead}}},
     false,
     true},
    {"not bad: two flagged receivers apart, fewer than 5 % of 48",
     [] {
         // 2 of 48 are 4.2 %, just under the limit.
         synthetic_record r = clean_record(48, 600);
         zero(channel(r, 5));
         zero(channel(r, 30));
         return r;
     },
     {{5, {dead}}, {30, {dead}}}},
    {"bad record: three flagged apart, 5 % of 48",
     [] {
         // 3 of 48 are 6.25 %, and channels 5, 30 and 44 lie far apart, so adjacency plays no part
         // in this verdict.
         synthetic_record r = clean_record(48, 600);
         zero(channel(r, 5));
         scale(channel(r, 30), 0.03);
         clip(channel(r, 44));
         return r;
     },
     {{5, {dead}}, {30, {weak}}, {44, {clipped}}},
     false,
     true},
    {"together: several faults on one record",
     [] {
         return with(
             [](auto& r) {
                 // The five channels are at least three apart, so each faulty receiver has only
                 // unaltered ones directly beside it and must draw its own flag and no other.
                 zero(channel(r, 1));
                 scale(channel(r, 6), -1);
                 plant_spike(channel(r, 17), 450);
                 clip(channel(r, 14));
                 auto& t = channel(r, 20);
                 for (int i = 0; i < 100; ++i)
                     t.samples[i] = (i % 2 ? 3000.0f : -3000.0f);
             },
             100);
     },
     {{1, {dead}}, {6, {reversed}}, {14, {clipped}}, {17, {spike}}, {20, {noisy_before_time_zero}}},
     false,
     true},
};

class RecordMeasures : public ::testing::TestWithParam<record_case> {};

TEST_P(RecordMeasures, FlagsExactlyThePlantedFaults) {
    const record_case& c = GetParam();
    // Kept in a variable for the whole test, because the input built from it points into its
    // samples.
    const synthetic_record record = c.make();
    workspace buffers;
    const record_result result = measure_record(record.input(), thresholds{}, buffers);
    std::size_t seismic = 0;
    // Counts the traces the measures should keep: in the auxiliary case 24 of the 26.
    for (const synthetic_trace& t : record.traces)
        seismic += t.trace_id == 1 && t.trace_type.empty();
    EXPECT_EQ(result.traces.size(), seismic);
    EXPECT_EQ(flags_of(result), c.flags);
    EXPECT_EQ(result.misfire, c.misfire);
    EXPECT_EQ(result.bad, c.bad);
    // Measured again with the same buffers, the same record gives the same result.
    const record_result again = measure_record(record.input(), thresholds{}, buffers);
    EXPECT_EQ(flags_of(again), flags_of(result));
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordMeasures, ::testing::ValuesIn(record_cases),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in a test
                             // name, so "dead: all zero" becomes "deadallzero". Names must still
                             // differ once spaces and punctuation are gone.
                             std::string name;
                             for (const char ch : info.param.name)
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             return name;
                         });

TEST(RecordMeasures, ReceiversInOrderOfPositionElseChannel) {
    // All at one position: the channel numbers give the order, so 1 and 2 are the ends.
    synthetic_record record = clean_record(6, 600);
    for (synthetic_trace& t : record.traces)
        t.group_x = 0;
    // Listed as 6 down to 1, so an order simply taken over from the input would fail the check
    // below.
    std::reverse(record.traces.begin(), record.traces.end());
    workspace buffers;
    const record_result by_channel = measure_record(record.input(), thresholds{}, buffers);
    std::vector<std::int32_t> channels;
    for (const trace_result& t : by_channel.traces)
        channels.push_back(t.channel);
    EXPECT_EQ(channels, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
    // The index refers to the caller's list, not the sorted one: channel 1 was listed last of six.
    EXPECT_EQ(by_channel.traces.front().index, 5u);

    // Positions descending with the channel: position order wins.
    for (synthetic_trace& t : record.traces)
        t.group_x = 100 - t.channel;
    // Channel 6 now lies at 94 and channel 1 at 99, so ascending position reverses the channel
    // order.
    const record_result by_position = measure_record(record.input(), thresholds{}, buffers);
    EXPECT_EQ(by_position.traces.front().channel, 6);
    EXPECT_EQ(by_position.traces.back().channel, 1);
}

TEST(RecordMeasures, ThresholdsMoveTheRules) {
    synthetic_record record = clean_record();
    // Channel 7 has a gain of about 1.2, which this brings to 0.36, against 0.92 and 1.30 for
    // channels 6 and 8. That is roughly a third of its neighbours: enough for the default limit,
    // too little for 0.5.
    scale(channel(record, 7), 0.3);
    workspace buffers;
    thresholds limits;
    EXPECT_TRUE(flags_of(measure_record(record.input(), limits, buffers)).empty());
    limits.weak_of_neighbours = 0.5;
    EXPECT_EQ(flags_of(measure_record(record.input(), limits, buffers)), (flag_map{{7, {weak}}}));
}

}  // namespace
}  // namespace trimbora::qc
