/*
 * Looks through a finished survey report for recordings that convert badly and appends one warning
 * for each finding. The checks share no state: each reads the const report, builds its message and
 * adds to the same vector. Those on intervals, settings, dates and times walk the files, leaving
 * out files without traces; the others walk the dictionary rows, the keywords or the text cards.
 * Findings that repeat over many files are gathered into one warning with a count.
 */
#include "strings/recording_warnings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "keywords/token_scanner.h"
#include "keywords/word_codes.h"
#include "strings/field_names.h"
#include "strings/keyword_inventory.h"

namespace trimbora::strings {

namespace {

// Words are counted from 1, two bytes each, so word 1628 starts at byte 2 * 1628 - 1 = 3255.
constexpr int measurement_system_word = 1628;  // reel bytes 3255-3256

// Six significant digits: 166.666666 shows as 166.667, and 250 as plain 250.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// The range form appears only when traces within the file, or the run it stands for, differ in
// length.
std::string samples_of(const file_facts& f) {
    if (f.fewest_samples == f.most_samples) return std::to_string(f.most_samples) + " samples";
    return std::to_string(f.fewest_samples) + " to " + std::to_string(f.most_samples) + " samples";
}

// One file gives its name, two give "a and b", three or more give "a to b" with the files between
// left unnamed.
std::string files_span(const std::string& first, const std::string& last, std::size_t count) {
    if (count == 1) return first;
    return first + (count == 2 ? " and " : " to ") + last;
}

// A file without traces has no interval, sample count or date worth comparing, so the checks that
// walk the files pass over it.
bool written(const file_facts& f) {
    return f.traces > 0;
}

// The value the conversion asked for trace 117-118 had a fraction of a microsecond.
void inexact_intervals(const survey_report& report, std::vector<warning>& out) {
    // Interval strings already reported. Files are grouped by the exact text, so the first file
    // with a string speaks for the others.
    std::vector<std::string> seen;
    for (const file_facts& f : report.files) {
        // A value SEG-Y's 16-bit field could hold at all; others are not a rounding matter.
        if (!written(f) || f.interval == 0 || !(f.interval_asked > 0 && f.interval_asked < 65536))
            continue;
        // The tolerance lets rounding noise pass: 250.0000000001 counts as whole, while 166.6667
        // is a third away from 167 and is reported.
        if (std::fabs(f.interval_asked - std::round(f.interval_asked)) < 1e-6) continue;
        if (std::find(seen.begin(), seen.end(), f.interval_string) != seen.end()) continue;
        seen.push_back(f.interval_string);
        std::size_t files = 0;
        std::uint32_t most = 0;
        // Goes over the whole list again for the files that share the string, f among them, so the
        // count is at least 1. The longest trace is kept because the time error grows with the
        // sample number.
        for (const file_facts& g : report.files)
            if (written(g) && g.interval_string == f.interval_string) {
                ++files;
                most = std::max(most, g.most_samples);
            }
        // Signed, in per cent of the true interval: with 166 stored for 166.6667 it is -0.4, so
        // times read too short.
        const double off = (f.interval - f.interval_asked) / f.interval_asked * 100;
        // The last of n samples lies n - 1 intervals after the first. With 1001 samples, 1000 *
        // 166.6667 / 1000 gives 166.667 ms, and 1000 * 166 / 1000 gives 166 ms as read.
        const double last = most > 0 ? (most - 1.0) : 0.0;
        std::string message =
            f.interval_string + " is " + number(f.interval_asked) +
            " us, not a whole number of microseconds: trace 117-118 holds " +
            std::to_string(f.interval) + " us in " + std::to_string(files) +
            " file(s) (reel 3217-3218 takes the first trace's), so every time read from the "
            "output is off by " +
            number(off) + " %";
        if (most > 1)
            message += " (the last of " + std::to_string(most) + " samples, at " +
                       number(last * f.interval_asked / 1000) + " ms, reads as " +
                       number(last * f.interval / 1000) + " ms)";
        message +=
            "; SEG-Y rev 1 holds whole microseconds only: give the true interval to the "
            "processing by hand, or resample";
        out.push_back(
            {warning_kind::inexact_interval, "SAMPLE_INTERVAL", 0, files, std::move(message)});
    }
}

// Runs of neighbouring files with the same interval and sample counts.
void mixed_recordings(const survey_report& report, std::vector<warning>& out) {
    // Points into report.files, which stays unchanged while the check runs.
    struct run {
        const file_facts* first;
        const file_facts* last;
        std::size_t count;
    };
    std::vector<run> runs;
    // The first file with traces, whose values the message quotes for the reel header.
    const file_facts* reel = nullptr;
    for (const file_facts& f : report.files) {
        if (!written(f)) continue;
        if (!reel) reel = &f;
        // Compared with the latest run only, so a setting that comes back opens a new run: files
        // set A, A, B, A make three runs.
        if (!runs.empty() && runs.back().first->interval == f.interval &&
            runs.back().first->fewest_samples == f.fewest_samples &&
            runs.back().first->most_samples == f.most_samples) {
            runs.back().last = &f;
            ++runs.back().count;
            continue;
        }
        runs.push_back({&f, &f, 1});
    }
    // A single run is still a mixture when trace lengths vary within its files. Past this test
    // there is at least one run, and therefore `reel` is not null.
    if (runs.size() < 2 &&
        (runs.empty() || runs[0].first->fewest_samples == runs[0].first->most_samples))
        return;
    std::string message = "the files differ in sample interval or sample count:";
    constexpr std::size_t shown = 10;
    for (std::size_t i = 0; i < runs.size() && i < shown; ++i)
        message += std::string(i == 0 ? " " : "; ") +
                   files_span(runs[i].first->name, runs[i].last->name, runs[i].count) + " " +
                   samples_of(*runs[i].first) + " at " + std::to_string(runs[i].first->interval) +
                   " us";
    // The message spells out ten runs at most; with 14 it ends in "and 4 more runs of files".
    if (runs.size() > shown)
        message += "; and " + std::to_string(runs.size() - shown) + " more runs of files";
    message += ". The reel header says " + std::to_string(reel->interval) + " us and " +
               std::to_string(reel->first_samples) +
               " samples (the first trace's) for the whole output, which readers that trust it "
               "(segyio) misread or refuse: convert each setting as a survey of its own";
    out.push_back(
        {warning_kind::mixed_recording, "SAMPLE_INTERVAL", 0, runs.size(), std::move(message)});
}

// The code's words in list order, parted by commas, to show the user what would have been
// accepted.
template <std::size_t N>
std::string word_list(const keywords::word_code<N>& list) {
    std::string joined;
    for (std::size_t i = 0; i < N; ++i)
        joined += (i == 0 ? "" : ", ") + std::string(list.words[i]);
    return joined;
}

void unlisted_words(const survey_report& report, std::vector<warning>& out) {
    // rows[r] holds what happened to table.entries[r], so one index serves both; the loop ends
    // with the shorter of the two.
    for (std::size_t r = 0; r < report.rows.size() && r < report.table.entries.size(); ++r) {
        const row_record& used = report.rows[r];
        if (used.unlisted == 0) continue;
        const keywords::keyword_entry& row = report.table.entries[r];
        // Function code 2 means a word of the reel header; a row of another code is treated as a
        // trace header word. The choice also decides which word list is shown.
        const bool reel = row.function_code == 2;
        const std::string field =
            field_name(reel ? keywords::header_part::reel : keywords::header_part::trace,
                       static_cast<unsigned>(2 * row.index - 1), 2);
        std::string message =
            "line " + std::to_string(row.line_number) + " (" + printable(row.name) + ", code " +
            std::to_string(row.function_code) + "): " + used.first_unlisted +
            " is no word of its list (" +
            (reel ? word_list(keywords::reel_codes) : word_list(keywords::trace_kinds)) + "), in " +
            std::to_string(used.unlisted) + " string(s): nothing is stored, " + field +
            " keeps what it held (0 unless another string set it)";
        // Added for this one field because a value left unset there costs the output its unit, not
        // just a detail.
        if (reel && row.index == measurement_system_word)
            message +=
                ", which no SEG-Y reader takes for a unit: the output's measurement "
                "system says nothing (1 metres, 2 feet)";
        message +=
            "; write the value as a listed word in a copy of the file, or set the field "
            "after conversion";
        out.push_back({warning_kind::unlisted_word, printable(row.name), row.line_number,
                       used.unlisted, std::move(message)});
    }
}

// For keywords that only a shorter code-0 row matched. The message names the rows responsible, and
// the warning carries the line of the first of them.
void swallowed_keywords(const survey_report& report, std::vector<warning>& out) {
    for (const keyword_record& record : report.keywords) {
        if (record.swallowed == 0) continue;
        std::string rows;
        for (std::size_t i = 0; i < record.swallowing_rows.size(); ++i) {
            const keywords::keyword_entry& row = report.table.entries[record.swallowing_rows[i]];
            rows += std::string(i == 0 ? "" : ", ") + "line " + std::to_string(row.line_number) +
                    " (" + printable(row.name) + ", code 0)";
        }
        const std::string name = printable(record.name);
        // front() needs a row to be there: a record with `swallowed` above 0 must have at least
        // one swallowing row.
        out.push_back(
            {warning_kind::swallowed_keyword, name,
             report.table.entries[record.swallowing_rows.front()].line_number, record.swallowed,
             name + " is met only by " + rows + ", named by a shorter keyword, in " +
                 std::to_string(record.swallowed) +
                 " string(s): they are passed in silence and never reported as unmatched; give " +
                 name + " a row of its own (code 0 where SEG-Y has no field for it)"});
    }
}

// A month: three letters JAN to DEC in any letter case, or 1 to 12 with at most one leading 0.
bool is_month(std::string_view token) {
    static constexpr std::string_view names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // Only a token of three characters that starts with a letter is looked up as a name; "012"
    // falls through to the length test below and is refused.
    if (token.size() == 3 && std::isalpha(static_cast<unsigned char>(token[0]))) {
        std::string upper(token);
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which bytes above 127 can be.
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return std::find(std::begin(names), std::end(names), upper) != std::end(names);
    }
    // With one or two digits and nothing else, stoi cannot throw. "07" gives 7 and passes, "00"
    // gives 0 and fails the range test.
    if (token.empty() || token.size() > 2) return false;
    for (char c : token)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    const int month = std::stoi(std::string(token));
    return month >= 1 && month <= 12;
}

// Steps past the keyword, then takes the second part between slashes: "MAR" from "ACQUISITION_DATE
// 12/MAR/1998". Empty when there are fewer than two parts.
std::string_view month_token(std::string_view text) {
    keywords::token_scanner scanner{text};
    std::string_view token;
    scanner.next(keywords::spaces, token);
    if (!scanner.next(keywords::slashes, token) || !scanner.next(keywords::slashes, token))
        return {};
    return token;
}

void dates_without_month(const survey_report& report, std::vector<warning>& out) {
    std::vector<std::string> seen;
    for (const file_facts& f : report.files) {
        // An empty token is no month either, so a date without slashes is reported too, as "(no
        // month token)".
        if (!written(f) || !f.dated || is_month(month_token(f.date_string))) continue;
        if (std::find(seen.begin(), seen.end(), f.date_string) != seen.end()) continue;
        seen.push_back(f.date_string);
        std::size_t files = 0;
        for (const file_facts& g : report.files)
            if (written(g) && g.dated && g.date_string == f.date_string) ++files;
        const std::string month(month_token(f.date_string));
        out.push_back(
            {warning_kind::no_month, std::string(keyword_of(f.date_string)), 0, files,
             f.date_string + " (" + f.name +
                 (files > 1 ? " and " + std::to_string(files - 1) + " more file(s)"
                            : std::string()) +
                 "): " + (month.empty() ? "(no month token)" : "\"" + month + "\"") +
                 " is no month (JAN to DEC in any letter case, 1 to 12 or 01 to 12), so it adds "
                 "nothing: trace 159-160 holds " +
                 std::to_string(f.when[1]) +
                 ", the day of the month, not of the year; mend the date in a copy of the file "
                 "or set the day of the year after conversion"});
    }
}

// Year, day, hour, minute and second in the order `when` holds them, such as "1998 day 71
// 09:05:03".
std::string when_text(const file_facts& f) {
    char text[48];
    std::snprintf(text, sizeof text, "%d day %d %02d:%02d:%02d", f.when[0], f.when[1], f.when[2],
                  f.when[3], f.when[4]);
    return text;
}

void times_backwards(const survey_report& report, std::vector<warning>& out) {
    const file_facts* before = nullptr;
    std::string pairs;
    std::size_t count = 0;
    constexpr std::size_t shown = 5;
    for (const file_facts& f : report.files) {
        if (!written(f) || !f.dated) continue;
        // The year is compared first, then the day and the time, so a step from December to
        // January counts as forward.
        if (before && f.when < before->when) {
            // Each step back raises the count, but only the first five are spelled out.
            if (count++ < shown)
                pairs += std::string(pairs.empty() ? "" : "; ") + f.name + " (" + when_text(f) +
                         ") after " + before->name + " (" + when_text(*before) + ")";
        }
        // Moved on even after a step back, so each file is held against its dated neighbour, not
        // the latest time so far: 10:00, 09:00, 09:30 counts once.
        before = &f;
    }
    if (count == 0) return;
    if (count > shown) pairs += "; and " + std::to_string(count - shown) + " more";
    out.push_back({warning_kind::time_backwards, "ACQUISITION_DATE", 0, count,
                   "acquisition date and time go backwards along the sequence at " +
                       std::to_string(count) + " file(s): " + pairs +
                       ". The files are likely named out of shot order (1, 10, 11, 2, ... from "
                       "a glob): link them in numeric order, so that shot numbers follow the "
                       "recording"});
}

void cards_written_over(const survey_report& report, std::vector<warning>& out) {
    for (const card_writes& card : report.cards) {
        // A card filled once loses nothing.
        if (card.strings < 2) continue;
        std::string message =
            field_name(keywords::header_part::reel, (card.card - 1u) * 160u + 1u, 80) +
            " is filled by " + std::to_string(card.strings) +
            " strings before the reel header goes out: the output holds the last, \"" +
            card.last_text + "\" (" + card.last_place + "); lost: \"" + card.first_text + "\" (" +
            card.first_place + ")";
        // The last and the first text are quoted already: of 5 strings, 3 are left to mention.
        if (card.strings > 2) message += " and " + std::to_string(card.strings - 2) + " more";
        message +=
            ". A row cannot tell strings of one keyword apart: copy what is lost into the "
            "survey's notes, or give the other keyword a card of its own";
        out.push_back({warning_kind::card_written_over, std::string(keyword_of(card.last_text)), 0,
                       card.strings, std::move(message)});
    }
}

}  // namespace

// The order of the calls is the order in which these warnings stand in the list.
void add_recording_warnings(const survey_report& report, std::vector<warning>& out) {
    inexact_intervals(report, out);
    mixed_recordings(report, out);
    unlisted_words(report, out);
    swallowed_keywords(report, out);
    dates_without_month(report, out);
    times_backwards(report, out);
    cards_written_over(report, out);
}

}  // namespace trimbora::strings
