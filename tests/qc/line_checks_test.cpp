// The checks of a line as a whole over short lists of records' facts: each finding alone, the
// edges (a first record, records without a time), and the order findings come in.
#include "qc/line_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trimbora::qc {
namespace {

using enum line_check_kind;

record_facts facts(std::int64_t ffid, std::optional<std::int64_t> time = std::nullopt) {
    record_facts r;
    r.field_record = ffid;
    r.sample_count = 1000;
    r.sample_interval = 500;
    r.traces = 24;
    r.delay = 0;
    r.time = time;
    return r;
}

struct check_case {
    std::string name;
    std::vector<record_facts> records;
    std::vector<line_check> found;
};

void PrintTo(const check_case& c, std::ostream* os) {
    *os << c.name;
}

const check_case check_cases[] = {
    {"no record", {}, {}},
    {"one record", {facts(5, 100)}, {}},
    {"numbers one after another", {facts(5), facts(6), facts(7)}, {}},
    {"a gap of one",
     {facts(5), facts(7)},
     {{.kind = numbers_missing, .record = 1, .earlier = 0, .first_missing = 6, .last_missing = 6}}},
    {"a gap of three",
     {facts(5), facts(6), facts(10)},
     {{.kind = numbers_missing, .record = 2, .earlier = 1, .first_missing = 7, .last_missing = 9}}},
    {"a repeat of the record before",
     {facts(5), facts(5)},
     {{.kind = number_repeats, .record = 1, .earlier = 0}}},
    // A number met before is a repeat, not a gap back to it.
    {"a repeat of an earlier record",
     {facts(5), facts(6), facts(5)},
     {{.kind = number_repeats, .record = 2, .earlier = 0}}},
    {"numbers that run back",
     {facts(5), facts(9), facts(7)},
     {{.kind = numbers_missing, .record = 1, .earlier = 0, .first_missing = 6, .last_missing = 8},
      {.kind = number_backwards, .record = 2, .earlier = 1}}},
    {"times that run on", {facts(1, 10), facts(2, 20), facts(3, 21)}, {}},
    {"a time repeated",
     {facts(1, 10), facts(2, 10)},
     {{.kind = time_repeats, .record = 1, .earlier = 0}}},
    // Records without a time are passed over: the next time is compared with the last one known.
    {"a time before the last one known",
     {facts(1, 10), facts(2), facts(3, 5)},
     {{.kind = time_backwards, .record = 2, .earlier = 0}}},
    {"no times at all", {facts(1), facts(2)}, {}},
    {"every setting changes, in their order",
     {facts(1),
      [] {
          record_facts r = facts(2);
          r.sample_count = 2000;
          r.sample_interval = 250;
          r.traces = 48;
          r.delay = -10;
          return r;
      }()},
     {{.kind = setting_changes,
       .record = 1,
       .earlier = 0,
       .setting = record_setting::sample_interval},
      {.kind = setting_changes, .record = 1, .earlier = 0, .setting = record_setting::sample_count},
      {.kind = setting_changes, .record = 1, .earlier = 0, .setting = record_setting::traces},
      {.kind = setting_changes, .record = 1, .earlier = 0, .setting = record_setting::delay}}},
    // Per record its numbering, then its settings, then its time.
    {"findings of one record in order",
     [] {
         std::vector<record_facts> r = {facts(1, 50), facts(3, 40)};
         r[1].traces = 12;
         return r;
     }(),
     {{.kind = numbers_missing, .record = 1, .earlier = 0, .first_missing = 2, .last_missing = 2},
      {.kind = setting_changes, .record = 1, .earlier = 0, .setting = record_setting::traces},
      {.kind = time_backwards, .record = 1, .earlier = 0}}},
};

class LineChecks : public ::testing::TestWithParam<check_case> {};

TEST_P(LineChecks, FindWhatTheRecordsShow) {
    const check_case& c = GetParam();
    EXPECT_EQ(check_line(c.records), c.found);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineChecks, ::testing::ValuesIn(check_cases), [](const auto& info) {
    std::string name;
    for (const char ch : info.param.name)
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
    return name;
});

// The header's time as one number: none for a header of zeros; ordered as the times are, across
// a day's and a year's end.
TEST(AcquisitionTime, OrdersAsTheTimesDo) {
    EXPECT_EQ(acquisition_time(0, 0, 0, 0, 0), std::nullopt);
    EXPECT_LT(*acquisition_time(2026, 365, 23, 59, 59), *acquisition_time(2027, 1, 0, 0, 0));
    EXPECT_LT(*acquisition_time(2027, 4, 23, 59, 59), *acquisition_time(2027, 5, 0, 0, 0));
    EXPECT_LT(*acquisition_time(2027, 4, 10, 0, 59), *acquisition_time(2027, 4, 10, 1, 0));
    EXPECT_EQ(*acquisition_time(2027, 4, 10, 1, 0), *acquisition_time(2027, 4, 10, 1, 0));
    // Midnight of the first day of year 0 is still a time where the other fields say one.
    EXPECT_NE(acquisition_time(2027, 0, 0, 0, 0), std::nullopt);
}

}  // namespace
}  // namespace trimbora::qc
