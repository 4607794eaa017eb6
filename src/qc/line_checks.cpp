/*
 * Turns the header facts of a line's records into a list of typed findings. One pass in recording
 * order compares each record with the one before it for numbering and settings, and with the
 * latest record that has a time for acquisition time. Times are compared as single integers, and a
 * record without one is left out of that comparison alone.
 */
#include "qc/line_checks.h"

namespace trimbora::qc {

// A day step of 400 exceeds any day of the year, so years never overlap: day 366 of 2023 gives
// 809566, day 1 of 2024 gives 809601.
std::optional<std::int64_t> acquisition_time(int year, int day, int hour, int minute, int second) {
    if (year == 0 && day == 0 && hour == 0 && minute == 0 && second == 0) return std::nullopt;
    // Not seconds since an epoch: a number that orders as the times do, and is equal when they
    // are.
    return (((std::int64_t{year} * 400 + day) * 24 + hour) * 60 + minute) * 60 + second;
}

namespace {

bool differs(const record_facts& a, const record_facts& b, record_setting setting) {
    switch (setting) {
        case record_setting::sample_interval:
            return a.sample_interval != b.sample_interval;
        case record_setting::sample_count:
            return a.sample_count != b.sample_count;
        case record_setting::traces:
            return a.traces != b.traces;
        case record_setting::delay:
            return a.delay != b.delay;
    }
    return false;
}

}  // namespace

std::vector<line_check> check_line(const std::vector<record_facts>& records) {
    std::vector<line_check> found;
    std::optional<std::size_t> last_timed;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const record_facts& r = records[i];
        if (i > 0) {
            const record_facts& before = records[i - 1];
            std::optional<std::size_t> same;
            // Searches from the start, so a number seen several times points to its first record.
            for (std::size_t j = 0; j < i && !same; ++j)
                if (records[j].field_record == r.field_record) same = j;
            // A repeat is tested first, so it is never also reported as backwards or a gap.
            // Numbers 101, 103, 102 give 102 missing, then 102 backwards.
            if (same)
                found.push_back(
                    {.kind = line_check_kind::number_repeats, .record = i, .earlier = *same});
            else if (r.field_record < before.field_record)
                found.push_back(
                    {.kind = line_check_kind::number_backwards, .record = i, .earlier = i - 1});
            else if (r.field_record > before.field_record + 1)
                found.push_back({.kind = line_check_kind::numbers_missing,
                                 .record = i,
                                 .earlier = i - 1,
                                 .first_missing = before.field_record + 1,
                                 .last_missing = r.field_record - 1});
            for (const record_setting s :
                 {record_setting::sample_interval, record_setting::sample_count,
                  record_setting::traces, record_setting::delay})
                if (differs(before, r, s))
                    found.push_back({.kind = line_check_kind::setting_changes,
                                     .record = i,
                                     .earlier = i - 1,
                                     .setting = s});
        }
        if (!r.time) continue;
        if (last_timed) {
            const std::int64_t earlier = *records[*last_timed].time;
            if (*r.time < earlier)
                found.push_back(
                    {.kind = line_check_kind::time_backwards, .record = i, .earlier = *last_timed});
            else if (*r.time == earlier)
                found.push_back(
                    {.kind = line_check_kind::time_repeats, .record = i, .earlier = *last_timed});
        }
        // Moves on even after a backwards time: times 10, 5, 7 report only the 5.
        last_timed = i;
    }
    return found;
}

}  // namespace trimbora::qc
