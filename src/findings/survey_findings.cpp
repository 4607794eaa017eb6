/*
 * Turns a survey_report into findings about how strings and dictionary rows met: keywords no row
 * matched, rows caught by prefix traps, header bytes written by several keywords, rows never met,
 * and traces lacking a sample interval. find_survey_traps joins them all in a fixed order. Unmet
 * rows go through a callback one at a time, because a dictionary can be far larger than the
 * survey, and a caller can then count or print them without holding them all. Names are compared
 * raw and made printable only when put into a finding.
 */
#include "findings/survey_findings.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "findings/shown_text.h"

namespace trimbora::findings {

namespace {

// Counts the fewest insertions, deletions and replacements that turn one text into the other, case
// included: "DELAY" to "DELAYS" is 1. One row of the table is kept and overwritten, so memory
// grows with b alone.
std::size_t edit_distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten: the old row[j] is the diagonal neighbour of the next
            // column.
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

row_name name_of(const keywords::keyword_entry& row) {
    return {row.line_number, printable(row.name), row.function_code};
}

void no_matches(const survey_report& report, std::vector<survey_finding>& out) {
    for (const keyword_record& record : report.keywords) {
        if (record.unmatched == 0) continue;
        const std::string name = printable(record.name);
        out.push_back({name, 0, record.unmatched,
                       no_match{name, printable(record.first_unmatched), record.unmatched}});
    }
}

void prefix_traps(const survey_report& report, std::vector<survey_finding>& out) {
    for (const prefix_trap& trap : report.traps) {
        const keywords::keyword_entry& row = report.table.entries[trap.row_index];
        const std::string keyword = keyword_name(report, trap.keyword);
        out.push_back({keyword, row.line_number, trap.strings,
                       prefix_trap_found{name_of(row), keyword, trap.strings}});
    }
}

void overlaps(const survey_report& report, std::vector<survey_finding>& out) {
    for (const overlap& o : report.overlaps) {
        // Both byte positions are inclusive, hence the added 1: bytes 117 to 118 have a length of
        // 2.
        overlap_found found{o.header,
                            o.first_byte,
                            o.last_byte - o.first_byte + 1u,
                            {},
                            keyword_name(report, o.winner),
                            o.times};
        for (const std::uint16_t writer : o.writers)
            found.writers.push_back(keyword_name(report, writer));
        // Copied first, because found is moved into the same finding that takes the winner as its
        // keyword.
        const std::string winner = found.winner;
        out.push_back({winner, 0, o.times, std::move(found)});
    }
    if (report.unlisted_overlaps > 0)
        out.push_back(
            {{}, 0, report.unlisted_overlaps, overlaps_not_listed{report.unlisted_overlaps}});
}

// A row without a record and a row whose record counts no strings are both unmet; a record alone
// proves nothing, since operator[] makes one at first use.
bool is_unmet(const survey_report& report, std::size_t r) {
    const row_record* used = report.rows.find(r);
    return !used || used->met == 0;
}

void unmet_rows(const survey_report& report, const std::function<void(survey_finding&&)>& visit) {
    for (std::size_t r = 0; r < report.rows.size(); ++r) {
        if (!is_unmet(report, r)) continue;
        const keywords::keyword_entry& row = report.table.entries[r];
        std::string_view closest;
        // Starting at 3 means only names one or two edits away are suggested. Each better match
        // lowers the limit, which also lets the length test below skip more names.
        std::size_t best = 3;
        for (const keyword_record& record : report.keywords) {
            // The distance is at least the difference in length: most names need no table.
            const std::size_t longer = std::max(row.name.size(), record.name.size());
            const std::size_t shorter = std::min(row.name.size(), record.name.size());
            if (longer - shorter >= best) continue;
            const std::size_t d = edit_distance(row.name, record.name);
            // An identical name is no spelling hint, so distance 0 is passed over; among equally
            // close names the first listed wins.
            if (d > 0 && d < best) {
                best = d;
                closest = record.name;
            }
        }
        visit({printable(row.name), row.line_number, 0,
               unmet_row{name_of(row), closest.empty() ? "" : printable(closest)}});
    }
}

void traces_without_interval(const survey_report& report, std::vector<survey_finding>& out) {
    if (report.traces_without_interval == 0) return;
    // The last value tells whether the first trace written is itself one without an interval; it
    // stays false while that interval is unknown.
    out.push_back(
        {"SAMPLE_INTERVAL", 0, report.traces_without_interval,
         no_sample_interval{report.traces_without_interval, report.traces_written,
                            report.first_interval_known && report.first_trace_interval == 0}});
}

}  // namespace

std::string keyword_name(const survey_report& report, std::uint16_t id) {
    // Catches unlisted_keyword (0xFFFF) as well, which lies beyond a list capped at 1000, so
    // callers can pass stored ids without checking them.
    if (id >= report.keywords.size()) return "(a keyword past the first 1000)";
    return report.keywords[id].name.empty() ? "(empty keyword)"
                                            : printable(report.keywords[id].name);
}

std::vector<survey_finding> find_string_traps(const survey_report& report) {
    std::vector<survey_finding> out;
    no_matches(report, out);
    prefix_traps(report, out);
    overlaps(report, out);
    return out;
}

std::size_t count_unmet_rows(const survey_report& report) {
    std::size_t count = 0;
    // Adds 1 for each true result, using the same test as the visit below, so the count equals the
    // number of findings visited.
    for (std::size_t r = 0; r < report.rows.size(); ++r)
        count += is_unmet(report, r);
    return count;
}

// Each finding is handed over as an rvalue, so the visitor may move from it; its order is the
// dictionary's load order.
void for_each_unmet_row(const survey_report& report,
                        const std::function<void(survey_finding&&)>& visit) {
    unmet_rows(report, visit);
}

std::vector<survey_finding> find_interval_traps(const survey_report& report) {
    std::vector<survey_finding> out;
    traces_without_interval(report, out);
    return out;
}

std::vector<survey_finding> find_survey_traps(const survey_report& report) {
    std::vector<survey_finding> out = find_string_traps(report);
    // Here the unmet rows are collected after all, so this vector can grow as long as the
    // dictionary.
    for_each_unmet_row(report, [&](survey_finding&& found) { out.push_back(std::move(found)); });
    for (survey_finding& found : find_interval_traps(report))
        out.push_back(std::move(found));
    return out;
}

}  // namespace trimbora::findings
