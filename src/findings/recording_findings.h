#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "findings/survey_facts.h"

// The traps of what the recorders wrote, found in a survey's facts: a sample interval SEG-Y
// cannot hold, files of different settings in one output, values that are no listed word,
// keywords passed in silence by a shorter code-0 row, dates without a month, times that run
// backwards, text cards written twice or cut by a rev 2.1 layout, offsets that are no whole
// unit, a delay that changes. Texts are as a report shows them.
namespace trimbora::findings {

// A SAMPLE_INTERVAL string whose microseconds have a fraction, in the files written that hold it.
struct inexact_interval {
    std::string interval_string;
    double asked = 0;          // microseconds, before rounding
    std::uint16_t stored = 0;  // what trace 117-118 holds
    std::size_t files = 0;
    std::uint32_t most_samples = 0;
};

// Neighbouring files with the same interval and sample counts.
struct setting_run {
    std::string first;
    std::string last;
    std::size_t count = 0;
    std::uint32_t fewest_samples = 0;
    std::uint32_t most_samples = 0;
    std::uint16_t interval = 0;
};

struct mixed_recording {
    std::vector<setting_run> runs;
    std::uint16_t reel_interval = 0;  // the first trace written's
    std::uint32_t reel_samples = 0;
};

struct unlisted_word {
    std::size_t line = 0;
    std::string row_name;
    int code = 0;  // 2 (reel) or 4 (trace)
    int word = 0;  // the row's index: the word it would store
    std::string value;
    std::uint64_t strings = 0;
};

struct swallowing_row {
    std::size_t line = 0;
    std::string name;
};

struct swallowed_keyword {
    std::string keyword;
    std::vector<swallowing_row> rows;
    std::uint64_t strings = 0;
};

struct no_month {
    std::string date_string;
    std::string first_file;
    std::size_t files = 0;
    std::string month;  // the token read as the month; empty when there is none
    std::int16_t day = 0;
};

struct time_step {
    std::string file;
    std::array<std::int16_t, 5> when{};  // year, day, hour, minute, second
    std::string before;
    std::array<std::int16_t, 5> before_when{};
};

inline constexpr std::size_t time_steps_kept = 5;

struct time_backwards {
    std::vector<time_step> steps;  // the first ones
    std::size_t count = 0;
};

struct card_written_over {
    std::uint16_t card = 0;
    card_writes writes;
};

// A text slot in the bytes a SEG-Y rev 2.1 copy gives its own fields: slot 21 (3201-3280) holds
// 3261-3280, slot 23 (3521-3600) holds 3521-3532.
struct card_in_rev2_fields {
    std::uint16_t card = 0;  // the slot, 21 or 23
    card_writes writes;
};

// A text slot the rev 2.1 card layout shortens: its text past the 76 bytes after the "C nn "
// card number, or slot 20, whose card 39 holds "C39 SEG-Y_REV2.1".
struct card_cut_by_rev2_layout {
    std::uint16_t card = 0;  // the slot, 1-20
    card_writes writes;
    std::string lost;  // the text past byte 76, or the whole text of slot 20
    bool slot_20 = false;
};

inline constexpr std::size_t files_named = 10;  // of a finding's files, the first ones named

// Source-receiver offsets that are no whole unit: the coordinates (73-88, scalar -100) hold
// hundredths, the offset completion writes from them (37-40, whole units, with no scalar in
// either revision) is cut toward zero: 2.5 becomes 2.
struct offset_not_whole {
    std::vector<std::string> files;  // the first ones
    std::size_t file_count = 0;
    std::uint64_t traces = 0;
    std::int32_t hundredths = 0;  // the first trace's: the offset its coordinates give, x 100
    std::int32_t written = 0;     // and what its 37-40 hold
};

// Where trace 109-110 (delay recording time) is not what it was in the file or trace before:
// records of one output, or of one line, with different times 0.
struct delay_step {
    std::string file;
    std::int16_t delay = 0;
    std::string before;  // the file before it; the same file where one of its traces changes it
    std::int16_t before_delay = 0;
};

struct delay_change {
    std::vector<delay_step> steps;  // the first ones
    std::size_t count = 0;
};

using recording_details =
    std::variant<inexact_interval, mixed_recording, unlisted_word, swallowed_keyword, no_month,
                 time_backwards, card_written_over, card_in_rev2_fields, card_cut_by_rev2_layout,
                 offset_not_whole, delay_change>;

struct recording_finding {
    std::string keyword;
    std::size_t line = 0;     // the dictionary line; 0 when none
    std::uint64_t count = 0;  // files, runs, strings or text cards it concerns
    recording_details details;
};

// Each kind in turn, in the order above; within a kind, in the order the survey shows them.
std::vector<recording_finding> find_recording_traps(const survey_report& report);

// The two kinds read from the files' facts alone, for any run of files (a survey, or a line of
// several outputs): none or one finding each.
std::vector<recording_finding> find_offsets_not_whole(const std::vector<file_facts>& files);
std::vector<recording_finding> find_delay_changes(const std::vector<file_facts>& files);

}  // namespace trimbora::findings
