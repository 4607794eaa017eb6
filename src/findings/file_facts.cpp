/*
 * Gathers what survey-wide warnings need while the files are walked, keeping counts and first
 * examples instead of every case. begin_file_facts adds an entry, and the note functions for rows
 * and traces write to the newest one, so it must come before them for each file. A file's date and
 * interval strings are taken until its first trace is noted, while unlisted words and card writes
 * are recorded from later traces too. Separately, swallow_check and note_value_counts sum up one
 * string into its keyword's record.
 */
#include "findings/file_facts.h"

#include <algorithm>
#include <cstdlib>

#include "findings/first_value.h"
#include "findings/shown_text.h"
#include "keywords/word_codes.h"
#include "segy/positions.h"

namespace trimbora::findings {

namespace {

// A value the row compares with its list, for a field the row can reach, that is no listed word.
bool is_unlisted_word(const keywords::keyword_entry& row, std::string_view value) {
    // A string without a value has no word to look up. A row whose index lies outside its header
    // is passed over as well, because its word could not be stored.
    if (value.empty()) return false;
    if (row.function_code == 2)
        return segy::reel_header::holds(row.index) && keywords::reel_codes.find(value) < 0;
    if (row.function_code == 4)
        return segy::trace_header::holds(row.index) && keywords::trace_kinds.find(value) < 0;
    return false;
}

void note_card(survey_report& report, const keywords::stored_value& stored, std::string_view text,
               const std::string& place) {
    // A card is 160 bytes of the reel header and bytes count from 1: byte 160 gives card 1, byte
    // 161 card 2.
    const auto card = static_cast<std::uint16_t>((stored.first_byte - 1) / 160 + 1);
    const std::string shown = printable(text.substr(0, std::min<std::size_t>(80, text.size())));
    auto found = std::find_if(report.cards.begin(), report.cards.end(),
                              [&](const card_writes& c) { return c.card == card; });
    if (found == report.cards.end()) {
        // The first write fills both the first and the last text; later ones replace only the
        // last, so the two ends of the sequence remain.
        report.cards.push_back({card, 1, shown, place, shown, place});
        return;
    }
    ++found->strings;
    found->last_text = shown;
    found->last_place = place;
}

}  // namespace

void begin_file_facts(survey_report& report, const std::string& name) {
    file_facts facts;
    facts.name = name;
    report.files.push_back(std::move(facts));
}

void note_row_facts(survey_report& report, const keywords::keyword_event& event,
                    const std::string& file_name, std::int32_t trace_in_file, bool reel_open) {
    // The event must have a row, as it is used here without a test.
    const keywords::keyword_entry& row = *event.row;
    row_record& counted = report.rows[event.row_index];
    if (row.function_code == 2 || row.function_code == 4) {
        const std::string_view value = first_value(event.text);
        // Every unlisted word is counted, but only the first is kept as the example.
        if (is_unlisted_word(row, value) && counted.unlisted++ == 0)
            counted.first_unlisted = printable(value);
    }
    // Text stored after the reel header has gone out cannot reach it, so it is not counted as a
    // card write.
    if (reel_open)
        for (std::size_t i = 0; i < event.effect->count; ++i) {
            const keywords::stored_value& stored = event.effect->stored[i];
            if (stored.header == keywords::header_part::reel &&
                stored.form == keywords::value_form::text)
                note_card(report, stored, event.text,
                          trace_in_file == 0
                              ? file_name
                              : file_name + " trace " + std::to_string(trace_in_file));
        }
    // From here on only the file's own strings and those of its first trace count. Among these the
    // last one wins, as each overwrites the facts before it.
    if (report.files.empty() || report.files.back().traces > 0) return;
    file_facts& facts = report.files.back();
    if (row.function_code == 6 && event.effect->count > 0) {
        facts.dated = true;
        facts.date_string = printable(event.text);
    }
    if (row.function_code == 1 && row.index == segy::pos::trace::sample_interval) {
        const std::string value(first_value(event.text));
        // The copy above gives strtod its terminating null. Text that does not start with a number
        // yields 0.
        facts.interval_asked = std::strtod(value.c_str(), nullptr) * row.parameters[0];
        facts.interval_string = printable(event.text);
    }
}

void note_trace_facts(survey_report& report, const segy::trace_header& on_disk,
                      std::uint32_t sample_count) {
    if (report.files.empty()) return;
    file_facts& facts = report.files.back();
    const std::int16_t delay = on_disk.word(segy::pos::trace::delay);
    // The offset as completion forms it: the coordinates' difference, wrapping like 32-bit
    // hardware arithmetic, in hundredths of a unit (the scalar -100).
    const auto hundredths = static_cast<std::int32_t>(on_disk.bits32(segy::pos::trace::group_x) -
                                                      on_disk.bits32(segy::pos::trace::source_x));
    // A remainder means the offset is no whole unit: 12345 hundredths is 123.45. The first such
    // trace supplies the example and the rest only raise the count.
    if (hundredths % 100 != 0 && facts.offsets_cut++ == 0) {
        facts.cut_hundredths = hundredths;
        facts.cut_written = on_disk.int32(segy::pos::trace::source_group_distance);
    }
    // The first trace sets the values that later ones are compared with, then returns, as it has
    // nothing to differ from.
    if (facts.traces++ == 0) {
        facts.interval =
            static_cast<std::uint16_t>(on_disk.word(segy::pos::trace::sample_interval));
        facts.first_samples = facts.fewest_samples = facts.most_samples = sample_count;
        // Words are two bytes and count from 1, so word 79 starts at byte 78 * 2 + 1 = 157.
        for (std::size_t k = 0; k < facts.when.size(); ++k)
            facts.when[k] = on_disk.word(79 + k);  // trace bytes 157-166
        facts.delay = delay;
        return;
    }
    // Only the first delay that differs is kept; the flag stops later ones from replacing it.
    if (delay != facts.delay && !facts.delay_varies) {
        facts.delay_varies = true;
        facts.other_delay = delay;
    }
    facts.fewest_samples = std::min(facts.fewest_samples, sample_count);
    facts.most_samples = std::max(facts.most_samples, sample_count);
}

void swallow_check::met(const keywords::keyword_event& event, std::string_view keyword) {
    // A row's name begins the string, so it is the keyword exactly when it is as long.
    if (event.row->function_code == 0 && event.row->name.size() != keyword.size()) {
        // Rows beyond the array's four are dropped, and count stops there, so it is always a valid
        // length for finish.
        if (count < rows.size()) rows[count++] = event.row_index;
    } else {
        // One such row is enough to clear the string, whatever other rows it meets before or
        // after.
        own_row = true;
    }
}

// Call this once per string, after met has seen all its rows. A string that met no row is not
// swallowed. The rows recorded are those of the keyword's first swallowed string.
void swallow_check::finish(keyword_record& record) const {
    if (own_row || count == 0) return;
    if (record.swallowed++ == 0) record.swallowing_rows.assign(rows.begin(), rows.begin() + count);
}

// One pass over the string: runs of characters between spaces (words), and between spaces or
// colons (fields), after the keyword, as the value lists' scanners split them.
void note_value_counts(keyword_record& record, std::string_view text) {
    // Skips leading spaces and then the keyword. A string that is blank or has no space after its
    // keyword leaves the record unchanged.
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos) return;
    at = text.find(' ', at);
    if (at == std::string_view::npos) return;
    std::size_t words = 0, fields = 0;
    bool in_word = false, in_field = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        const bool word_char = c != ' ';
        const bool field_char = word_char && c != ':';
        // A count rises where a run begins: after the keyword, "1:2 3" has two words but three
        // fields, because the colon splits only fields.
        if (word_char && !in_word) ++words;
        if (field_char && !in_field) ++fields;
        in_word = word_char;
        in_field = field_char;
    }
    // Nine is the number of positions left among a value list's ten parameters after its factor,
    // so larger counts are cut to it.
    record.most_words = std::max(record.most_words, std::min<std::size_t>(words, 9));
    record.most_fields = std::max(record.most_fields, std::min<std::size_t>(fields, 9));
}

}  // namespace trimbora::findings
