/*
 * Turns the facts in a survey_report into recording_finding values. Each helper makes its own pass
 * over the report and appends to one shared vector, so the order of calls in find_recording_traps
 * is the order of the result. Helpers that compare a file with the one before it depend on
 * report.files being in sequence order. Repeated cases are folded into one finding with a count,
 * and some lists of examples stop at a cap while the count goes on. The report is only read, and
 * findings own copies of their texts, so they can outlive it.
 */
#include "findings/recording_findings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <utility>

#include "findings/shown_text.h"
#include "keywords/token_scanner.h"

namespace trimbora::findings {

namespace {

// Files that gave no trace are left out of comparisons, so the zeros their facts start with cannot
// pass for a change of setting or delay.
bool written(const file_facts& f) {
    return f.traces > 0;
}

// Asks and records in one call: a text is stored the first time it comes, so only the first file
// holding it goes on to make a finding.
bool seen_before(std::vector<std::string>& seen, const std::string& text) {
    if (std::find(seen.begin(), seen.end(), text) != seen.end()) return true;
    seen.push_back(text);
    return false;
}

// The value the conversion asked for trace 117-118 had a fraction of a microsecond.
void inexact_intervals(const survey_report& report, std::vector<recording_finding>& out) {
    std::vector<std::string> seen;
    for (const file_facts& f : report.files) {
        // A value SEG-Y's 16-bit field could hold at all; others are not a rounding matter.
        if (!written(f) || f.interval == 0 || !(f.interval_asked > 0 && f.interval_asked < 65536))
            continue;
        // The tolerance forgives floating-point noise: 250.0000001 counts as whole, while 62.5 is
        // 0.5 away from its rounded value and is reported.
        if (std::fabs(f.interval_asked - std::round(f.interval_asked)) < 1e-6) continue;
        // This test comes last because it records the string: run earlier, a file the other tests
        // reject would use the string up and hide a later file that passes them.
        if (seen_before(seen, f.interval_string)) continue;
        inexact_interval found{f.interval_string, f.interval_asked, f.interval, 0, 0};
        for (const file_facts& g : report.files)
            if (written(g) && g.interval_string == f.interval_string) {
                ++found.files;
                found.most_samples = std::max(found.most_samples, g.most_samples);
            }
        out.push_back({"SAMPLE_INTERVAL", 0, found.files, std::move(found)});
    }
}

bool same_setting(const file_facts& a, const file_facts& b) {
    return a.interval == b.interval && a.fewest_samples == b.fewest_samples &&
           a.most_samples == b.most_samples;
}

// Groups neighbouring files of equal settings into runs. Files with intervals 250, 250, 500, 250
// give three runs, since only the latest run is compared and a setting that returns starts a new
// one.
void mixed_recordings(const survey_report& report, std::vector<recording_finding>& out) {
    mixed_recording found;
    const file_facts* reel = nullptr;
    const file_facts* run_first = nullptr;
    for (const file_facts& f : report.files) {
        if (!written(f)) continue;
        if (!reel) reel = &f;
        // Comparing with the run's first file is enough, because every file in a run has the same
        // three values.
        if (run_first && same_setting(*run_first, f)) {
            found.runs.back().last = f.name;
            ++found.runs.back().count;
            continue;
        }
        run_first = &f;
        found.runs.push_back({f.name, f.name, 1, f.fewest_samples, f.most_samples, f.interval});
    }
    // A single run is still reported when its files hold traces of different lengths, as with 1000
    // to 2000 samples. With no file written there is no run, and the return also keeps the null
    // reel from being read below.
    if (found.runs.size() < 2 &&
        (found.runs.empty() || found.runs[0].fewest_samples == found.runs[0].most_samples))
        return;
    found.reel_interval = reel->interval;
    found.reel_samples = reel->first_samples;
    // Taken before the move, which hands the runs over to the finding.
    const std::size_t runs = found.runs.size();
    out.push_back({"SAMPLE_INTERVAL", 0, runs, std::move(found)});
}

void unlisted_words(const survey_report& report, std::vector<recording_finding>& out) {
    for (const std::size_t r : report.rows.kept_rows()) {
        if (r >= report.table.entries.size()) continue;
        // kept_rows lists only rows that have a record, so find does not return null here.
        const row_record& used = *report.rows.find(r);
        if (used.unlisted == 0) continue;
        const keywords::keyword_entry& row = report.table.entries[r];
        const std::string name = printable(row.name);
        out.push_back({name, row.line_number, used.unlisted,
                       unlisted_word{row.line_number, name, row.function_code, row.index,
                                     used.first_unlisted, used.unlisted}});
    }
}

// One finding per keyword, naming each row that took its strings; the finding's line is that of
// the first such row in load order.
void swallowed_keywords(const survey_report& report, std::vector<recording_finding>& out) {
    for (const keyword_record& record : report.keywords) {
        if (record.swallowed == 0) continue;
        swallowed_keyword found{printable(record.name), {}, record.swallowed};
        for (const std::size_t r : record.swallowing_rows) {
            const keywords::keyword_entry& row = report.table.entries[r];
            found.rows.push_back({row.line_number, printable(row.name)});
        }
        // front() needs at least one row, so a record that counts swallowed strings must also list
        // a swallowing row.
        const std::size_t line = found.rows.front().line;
        out.push_back({found.keyword, line, record.swallowed, std::move(found)});
    }
}

// A month: three letters JAN to DEC in any letter case, or 1 to 12 with at most one leading 0.
bool is_month(std::string_view token) {
    static constexpr std::string_view names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // A three-character token that starts with a letter is settled by the list alone, so "mar"
    // passes and "ma1" fails. One that starts with a digit, such as "012", falls through and is
    // refused for its length.
    if (token.size() == 3 && std::isalpha(static_cast<unsigned char>(token[0]))) {
        std::string upper(token);
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return std::find(std::begin(names), std::end(names), upper) != std::end(names);
    }
    if (token.empty() || token.size() > 2) return false;
    for (char c : token)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    // At most two digits are left by now, so stoi can neither throw nor overflow; "00" becomes 0
    // and fails the range test.
    const int month = std::stoi(std::string(token));
    return month >= 1 && month <= 12;
}

// Drops the keyword, then the first part of the date, and returns the second: "ACQUISITION_DATE
// 12/MAR/2001" gives "MAR". The result is empty when the date has fewer than two parts.
std::string_view month_token(std::string_view text) {
    keywords::token_scanner scanner{text};
    std::string_view token;
    scanner.next(keywords::spaces, token);
    if (!scanner.next(keywords::slashes, token) || !scanner.next(keywords::slashes, token))
        return {};
    return token;
}

// The keyword of a string as a report shows it, where control characters no longer end it.
std::string keyword_in(std::string_view shown) {
    return std::string(shown.substr(0, shown.find(' ')));
}

// One finding per distinct date string, with the name and day of the first file that holds it and
// a count of all written, dated files sharing it.
void dates_without_month(const survey_report& report, std::vector<recording_finding>& out) {
    std::vector<std::string> seen;
    for (const file_facts& f : report.files) {
        if (!written(f) || !f.dated || is_month(month_token(f.date_string))) continue;
        if (seen_before(seen, f.date_string)) continue;
        no_month found{f.date_string, f.name, 0, std::string(month_token(f.date_string)),
                       f.when[1]};
        for (const file_facts& g : report.files)
            if (written(g) && g.dated && g.date_string == f.date_string) ++found.files;
        const std::size_t files = found.files;
        out.push_back({keyword_in(f.date_string), 0, files, std::move(found)});
    }
}

// Compares each dated file with the dated file just before it, not with the latest time so far:
// 10:00, 9:00, 9:30 is one step back, not two. Undated files are passed over without breaking the
// chain.
void times_backwards(const survey_report& report, std::vector<recording_finding>& out) {
    const file_facts* before = nullptr;
    time_backwards found;
    for (const file_facts& f : report.files) {
        if (!written(f) || !f.dated) continue;
        // Arrays compare element by element, from year down to second. The count rises at each
        // step back because it stands before the cap test, so a seventh step is counted though
        // only five are kept.
        if (before && f.when < before->when && found.count++ < time_steps_kept)
            found.steps.push_back({f.name, f.when, before->name, before->when});
        before = &f;
    }
    if (found.count == 0) return;
    const std::size_t count = found.count;
    out.push_back({"ACQUISITION_DATE", 0, count, std::move(found)});
}

void cards_written_over(const survey_report& report, std::vector<recording_finding>& out) {
    for (const card_writes& card : report.cards) {
        if (card.strings < 2) continue;
        out.push_back(
            {keyword_in(card.last_text), 0, card.strings, card_written_over{card.card, card}});
    }
}

// What each card the output holds (a slot's last text) loses in a rev 2.1 copy.
void cards_against_rev2(const survey_report& report, std::vector<recording_finding>& out) {
    constexpr std::size_t kept = 76;  // of a card's 80 bytes, after "C nn "
    for (const card_writes& card : report.cards) {
        // These slots get a loop of their own so that their findings all come before those of
        // shortened cards.
        if (card.card == 21 || card.card == 23)
            out.push_back({keyword_in(card.last_text), 0, 1, card_in_rev2_fields{card.card, card}});
    }
    for (const card_writes& card : report.cards) {
        if (card.card > 20) continue;
        card_cut_by_rev2_layout found{card.card, card, {}, card.card == 20};
        if (found.slot_20)
            found.lost = card.last_text;
        else if (card.last_text.size() > kept)
            found.lost = card.last_text.substr(kept);
        // Spaces lost at a card's end change nothing a reader shows.
        while (!found.lost.empty() && found.lost.back() == ' ')
            found.lost.pop_back();
        // Slot 20 is reported even when its text is blank, since the whole card is replaced and
        // not merely shortened.
        if (found.lost.empty() && !found.slot_20) continue;
        out.push_back({keyword_in(card.last_text), 0, 1, std::move(found)});
    }
}

}  // namespace

// Gathers all affected files into one finding. The sample values come from the first such file,
// and names stop at files_named while the file and trace counts keep rising.
std::vector<recording_finding> find_offsets_not_whole(const std::vector<file_facts>& files) {
    offset_not_whole found;
    for (const file_facts& f : files) {
        if (!written(f) || f.offsets_cut == 0) continue;
        if (found.file_count++ == 0) {
            found.hundredths = f.cut_hundredths;
            found.written = f.cut_written;
        }
        if (found.files.size() < files_named) found.files.push_back(f.name);
        found.traces += f.offsets_cut;
    }
    if (found.file_count == 0) return {};
    const std::uint64_t traces = found.traces;
    std::vector<recording_finding> out;
    out.push_back({"RECEIVER_LOCATION", 0, traces, std::move(found)});
    return out;
}

std::vector<recording_finding> find_delay_changes(const std::vector<file_facts>& files) {
    delay_change found;
    // Counts each change but keeps only the first ten, so the finding's count can exceed its list
    // of steps.
    const auto step = [&](const file_facts& f, std::int16_t delay, const std::string& before,
                          std::int16_t before_delay) {
        if (found.count++ < files_named)
            found.steps.push_back({f.name, delay, before, before_delay});
    };
    const file_facts* before = nullptr;
    for (const file_facts& f : files) {
        if (!written(f)) continue;
        // One file can add two steps, the change from the file before it and then the change among
        // its own traces: after a delay of 0, a file with 5 and later 7 gives 0 to 5, then 5 to 7.
        if (before && f.delay != before->delay) step(f, f.delay, before->name, before->delay);
        if (f.delay_varies) step(f, f.other_delay, f.name, f.delay);
        before = &f;
    }
    if (found.count == 0) return {};
    const std::size_t count = found.count;
    std::vector<recording_finding> out;
    out.push_back({"DELAY", 0, count, std::move(found)});
    return out;
}

std::vector<recording_finding> find_recording_traps(const survey_report& report) {
    std::vector<recording_finding> out;
    inexact_intervals(report, out);
    mixed_recordings(report, out);
    unlisted_words(report, out);
    swallowed_keywords(report, out);
    dates_without_month(report, out);
    times_backwards(report, out);
    cards_written_over(report, out);
    cards_against_rev2(report, out);
    // Both functions share one signature, so a list of pointers runs them in turn; the vector each
    // returns lives until its inner loop ends, which lets its findings be moved out.
    for (auto* find : {find_offsets_not_whole, find_delay_changes})
        for (recording_finding& found : find(report.files))
            out.push_back(std::move(found));
    return out;
}

}  // namespace trimbora::findings
