#pragma once

// The dictionary the whole-conversion fuzzer runs with: every function code, every value-list
// mode, a row of no defined code, and targets at and beyond the edges of both headers, so that
// fuzzed strings reach every branch of the keyword functions.
namespace trimbora::fuzzing {

inline constexpr const char* fixed_dictionary =
    "* keyword, function code, index, parameters\n"
    "SAMPLE_INTERVAL 1 59 1000000\n"
    "DELAY 1 55 1000\n"
    "STACK 1 16 1\n"
    "FIXED_GAIN 1 121 1\n"
    "TRACE_SORT 2 1615\n"
    "UNITS 2 1628\n"
    "UNITS 2 1801\n"
    "NOTE 3 1\n"
    "CLIENT 3 23\n"
    "COMPANY 3 24\n"
    "TRACE_TYPE 4 15\n"
    "ACQUISITION_TIME 5 0 1 81 82 83\n"
    "CHANNEL_NUMBER 5 1 1 8\n"
    "SOURCE_LOCATION 5 2 100 37 39 23\n"
    "RECEIVER_LOCATION 5 1 100 42 44 21\n"
    "DESCALING_FACTOR 5 3 1 119\n"
    "ALIAS_FILTER 5 0 1 71 72 120 121\n"
    "LOW_CUT_FILTER 5 3 1 120\n"
    "ACQUISITION_DATE 6 79\n"
    "PROCESSING_DATE 6 120\n"
    "SKEW 0 0\n"
    "POLARITY 8 1\n";

}  // namespace trimbora::fuzzing
