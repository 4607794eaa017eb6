/*
 * Sorts what the findings code reports about a recording into value warnings, notes and findings
 * to leave out, and words those that are kept. The rank is chosen from the type a finding's
 * details hold, and for two types from the SEG-Y revision being written as well. Findings across
 * the whole line go another way: they are not ranked, and all become warnings. A separate helper
 * merges lists of lines without repeating any.
 */
#include "line/ranked_findings.h"

#include <algorithm>
#include <type_traits>
#include <variant>

#include "findings/recording_findings.h"
#include "findings/survey_findings.h"
#include "words/warning_text.h"

namespace trimbora::line {

namespace {

// left_out drops a finding from this report without a trace, so it suits only what is told
// elsewhere or does not concern the output.
enum class rank { value, note, left_out };

rank rank_of(const findings::recording_details& details, segy_revision revision) {
    // The type is tested at compile time, and one that is not named in the chain falls through to
    // value. A newly added kind of finding therefore shows up as a warning until it is given
    // another rank here.
    return std::visit(
        [revision](const auto& d) {
            using kind = std::decay_t<decltype(d)>;
            if constexpr (std::is_same_v<kind, findings::inexact_interval> ||
                          std::is_same_v<kind, findings::mixed_recording> ||
                          std::is_same_v<kind, findings::offset_not_whole> ||
                          std::is_same_v<kind, findings::delay_change>)
                return rank::left_out;
            // What a rev 2.1 layout does to the text cards concerns a rev 2.1 output only.
            else if constexpr (std::is_same_v<kind, findings::card_in_rev2_fields> ||
                               std::is_same_v<kind, findings::card_cut_by_rev2_layout>)
                return revision == segy_revision::rev2_1 ? rank::value : rank::left_out;
            // A keyword a shorter code-0 row passes over, and times that run backwards in the
            // recorder's own strings, are written as the strings say.
            else if constexpr (std::is_same_v<kind, findings::swallowed_keyword> ||
                               std::is_same_v<kind, findings::time_backwards>)
                return rank::note;
            else
                return rank::value;
        },
        details);
}

rank rank_of(const findings::survey_details& details) {
    return std::visit(
        [](const auto& d) {
            using kind = std::decay_t<decltype(d)>;
            // Keywords that meet no row are the line's own count of notes.
            if constexpr (std::is_same_v<kind, findings::no_match>)
                return rank::left_out;
            else if constexpr (std::is_same_v<kind, findings::unmet_row>)
                return rank::note;
            else
                return rank::value;
        },
        details);
}

// Values get the "Warning: " prefix and notes do not. A left_out text matches neither test and is
// discarded.
void place(ranked_findings& ranked, rank r, std::string text) {
    if (r == rank::value) ranked.values.push_back("Warning: " + text);
    if (r == rank::note) ranked.notes.push_back(std::move(text));
}

}  // namespace

ranked_findings rank_findings(const suggestion::survey_report& report, segy_revision revision) {
    ranked_findings ranked;
    // Survey findings are placed before recording findings, so within both lists they come first.
    for (const findings::survey_finding& found : findings::find_survey_traps(report))
        place(ranked, rank_of(found.details), words::warning_text(found));
    for (const findings::recording_finding& found : findings::find_recording_traps(report))
        place(ranked, rank_of(found.details, revision), words::warning_text(found));
    return ranked;
}

std::vector<std::string> line_value_warnings(const std::vector<findings::file_facts>& files) {
    std::vector<std::string> lines;
    // Both finders must have the same signature for this list of function pointers to compile.
    // Lines about offsets come before those about delays.
    for (auto* find : {findings::find_offsets_not_whole, findings::find_delay_changes})
        for (const findings::recording_finding& found : find(files))
            lines.push_back("Warning: " + words::warning_text(found));
    return lines;
}

void add_once(std::vector<std::string>& to, const std::vector<std::string>& lines) {
    // Searching the growing list also drops repeats within `lines`: adding b, a, b to a list
    // holding a gives a, b. The search is linear, which suits short lists.
    for (const std::string& line : lines)
        if (std::find(to.begin(), to.end(), line) == to.end()) to.push_back(line);
}

}  // namespace trimbora::line
