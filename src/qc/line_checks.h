#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The checks of a line as a whole, beside its records' measures: field record numbers that skip
// or repeat, recording settings that change from one record to the next, acquisition times that
// run backwards or repeat. Typed results only.
namespace trimbora::qc {

// What a record's headers say of it, in recording order.
struct record_facts {
    std::int64_t field_record = 0;  // FFID
    std::uint32_t sample_count = 0;
    double sample_interval = 0;  // microseconds
    std::size_t traces = 0;
    double delay = 0;  // milliseconds
    // Year, day of the year, hour, minute, second; none where the headers give no time.
    std::optional<std::int64_t> time;
};

// The time as one number that orders as the time does; none for a header of zeros.
std::optional<std::int64_t> acquisition_time(int year, int day, int hour, int minute, int second);

enum class line_check_kind : std::uint8_t {
    numbers_missing,   // FFIDs between this record's and the one before it
    number_repeats,    // this record's FFID is an earlier record's
    number_backwards,  // below the one before it, and no earlier record's
    setting_changes,   // `setting` is not the one before it's
    time_backwards,    // earlier than the record before it with a time
    time_repeats,      // the same second as the record before it with a time
};

enum class record_setting : std::uint8_t { sample_interval, sample_count, traces, delay };

struct line_check {
    line_check_kind kind = line_check_kind::numbers_missing;
    std::size_t record = 0;   // the record where it shows
    std::size_t earlier = 0;  // the record it is compared with
    record_setting setting = record_setting::sample_interval;
    std::int64_t first_missing = 0, last_missing = 0;  // numbers_missing
    friend bool operator==(const line_check&, const line_check&) = default;
};

// In record order; for each record its numbering, then settings, then time.
std::vector<line_check> check_line(const std::vector<record_facts>& records);

}  // namespace trimbora::qc
