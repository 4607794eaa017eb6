#pragma once

#include <span>
#include <string>
#include <string_view>

#include "qc/thresholds.h"

// Every threshold as a command-line option, in one table the programs that check records share:
// its name, what it sets, and the field it sets (a number or a whole count).
namespace trimbora::qc {

struct threshold_option {
    std::string_view name;  // "--qc-dead"
    std::string_view meaning;
    double thresholds::*number = nullptr;  // or
    int thresholds::*count = nullptr;
};

inline constexpr threshold_option threshold_options[] = {
    {"--qc-dead", "dead: RMS below this times the record's median RMS",
     &thresholds::dead_of_record_median},
    {"--qc-weak", "weak: RMS below this times its neighbours' median RMS",
     &thresholds::weak_of_neighbours},
    {"--qc-wild", "wild: RMS above this times its neighbours' median RMS",
     &thresholds::wild_of_neighbours},
    {"--qc-clip-runs", "clipped: this many runs at the largest absolute value", nullptr,
     &thresholds::clipped_runs},
    {"--qc-clip-length", "clipped: of at least this many samples", nullptr,
     &thresholds::clipped_run_length},
    {"--qc-spike-adjacent", "spike: a sample above this times both samples beside it",
     &thresholds::spike_of_adjacent},
    {"--qc-spike-rms", "spike: and above this times the trace's RMS", &thresholds::spike_of_rms},
    {"--qc-reversed-velocity", "reversed: lags up to the receiver spacing over this, m/s",
     &thresholds::reversed_velocity},
    {"--qc-spacing", "the receiver spacing where no group x gives one, m",
     &thresholds::assumed_receiver_spacing},
    {"--qc-reversed-correlation", "reversed: peaks of at least this normalised correlation",
     &thresholds::reversed_min_correlation},
    {"--qc-noisy-before", "noisy before time 0: RMS before above this times after",
     &thresholds::noisy_before_of_after},
    {"--qc-misfire", "misfire: the median trace's RMS after below this times before",
     &thresholds::misfire_after_of_before},
    {"--qc-bad-traces", "bad record: at least this many flagged traces", nullptr,
     &thresholds::bad_record_traces},
    {"--qc-bad-fraction", "bad record: or this fraction of them", &thresholds::bad_record_fraction},
    {"--qc-bad-adjacent", "bad record: or this many flagged side by side", nullptr,
     &thresholds::bad_record_adjacent},
};
inline constexpr std::size_t threshold_option_count = std::size(threshold_options);

// The option of that name, or null.
const threshold_option* find_threshold_option(std::string_view name);

// Sets the option's field from `value`; false, with `why`, for a value that is not a number of
// its kind (a positive number; a whole count from 1).
bool set_threshold(thresholds& limits, const threshold_option& option, std::string_view value,
                   std::string& why);

// The value of the option's field, as the report states it ("0.0001", "3").
std::string threshold_value(const thresholds& limits, const threshold_option& option);

}  // namespace trimbora::qc
