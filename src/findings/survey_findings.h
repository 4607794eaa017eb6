#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "findings/survey_facts.h"
#include "keywords/keyword_effect.h"

// What the dictionary's rows do with the survey's strings, found in the survey's facts: strings
// no row meets, rows that also meet longer keywords, bytes several keywords write, rows no string
// meets, traces left without a sample interval. Texts are as a report shows them.
namespace trimbora::findings {

// The keyword's name as a report shows it, also for one past the cap or an empty one.
std::string keyword_name(const survey_report& report, std::uint16_t id);

struct no_match {
    std::string keyword;
    std::string first_string;  // the first that met no row, as the converter prints it
    std::uint64_t strings = 0;
};

// A row named the way the dictionary writes it: its line, name and code.
struct row_name {
    std::size_t line = 0;
    std::string name;
    int code = 0;
};

struct prefix_trap_found {
    row_name row;
    std::string keyword;  // the longer keyword it also meets
    std::uint64_t strings = 0;
};

struct overlap_found {
    keywords::header_part header = keywords::header_part::trace;
    unsigned first_byte = 0;
    unsigned byte_count = 0;
    std::vector<std::string> writers;  // in the order they first wrote there
    std::string winner;
    std::uint64_t times = 0;  // traces; 1 for the reel header
};

struct overlaps_not_listed {
    std::uint64_t count = 0;
};

struct unmet_row {
    row_name row;
    std::string closest;  // a keyword of the survey within two edits; empty when none
};

struct no_sample_interval {
    std::uint64_t traces = 0;   // without one
    std::uint64_t written = 0;  // of all written
    bool reel_too = false;      // the first trace written has none, so the reel header has none
};

using survey_details = std::variant<no_match, prefix_trap_found, overlap_found, overlaps_not_listed,
                                    unmet_row, no_sample_interval>;

struct survey_finding {
    std::string keyword;
    std::size_t line = 0;
    std::uint64_t count = 0;
    survey_details details;
};

// In the order above; within a kind, in the order the survey shows them.
std::vector<survey_finding> find_survey_traps(const survey_report& report);

// The same in three parts, so that the rows no string meets, which may be millions, are found one
// at a time as they are used: the findings before them, how many they are and each in turn, and
// the findings after them.
std::vector<survey_finding> find_string_traps(const survey_report& report);
std::size_t count_unmet_rows(const survey_report& report);
void for_each_unmet_row(const survey_report& report,
                        const std::function<void(survey_finding&&)>& visit);
std::vector<survey_finding> find_interval_traps(const survey_report& report);

}  // namespace trimbora::findings
