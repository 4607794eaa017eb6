/*
 * Turns findings into the sentences that warn a user, and returns each as a string without
 * printing it. Survey and recording findings hold a variant, so their warning_text visits it and
 * overload resolution picks the text_of for the type inside. A dictionary line's finding goes
 * through line_fault_text instead, which switches on the fault. The converter's line is built by
 * warning_line, with decimal_text for the value asked for and why_not_held for the reason. Nothing
 * is kept between calls, so the functions may be called in any order.
 */
#include "words/warning_text.h"

#include <cmath>
#include <cstdio>
#include <variant>

#include "findings/shown_text.h"
#include "keywords/keyword_functions.h"
#include "keywords/word_codes.h"
#include "words/field_name.h"

namespace trimbora::words {

namespace {

// A fraction of a microsecond, or a whole number no 16-bit word holds.
const char* why_not_held(const findings::asked_value& asked) {
    // An exact value is digits times a power of ten, so a negative exponent marks a fraction: 625
    // with exponent -1 is 62.5. A product has no such form and is compared with its own floor.
    // Whatever is not a fraction gets the range text, negative whole numbers included.
    const bool fraction =
        asked.exact ? asked.exponent < 0 : asked.product != std::floor(asked.product);
    return fraction ? "trace bytes 117-118 hold whole microseconds"
                    : "trace bytes 117-118 hold 0 to 65535 us";
}

constexpr int measurement_system_word = 1628;  // reel bytes 3255-3256

// Six significant digits keep noise of the double arithmetic out of the sentence:
// 0.8000000000000003 prints as 0.8. The longest result, with sign and three-digit exponent, is 13
// characters, well inside the buffer.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// A run may join files whose sample counts differ, so it carries a lowest and a highest count; a
// range is given only when the two are unequal.
std::string samples_of(const findings::setting_run& run) {
    if (run.fewest_samples == run.most_samples)
        return std::to_string(run.most_samples) + " samples";
    return std::to_string(run.fewest_samples) + " to " + std::to_string(run.most_samples) +
           " samples";
}

// Only the ends of a run are named. "a.dat and b.dat" is complete for two files, while "to" tells
// the reader that further files lie between.
std::string files_span(const findings::setting_run& run) {
    if (run.count == 1) return run.first;
    return run.first + (run.count == 2 ? " and " : " to ") + run.last;
}

// N is deduced from the list, so lists of different lengths share this code. Each instance returns
// a std::string, which lets a caller choose between two lists in one conditional expression.
template <std::size_t N>
std::string word_list(const keywords::word_code<N>& list) {
    std::string joined;
    for (std::size_t i = 0; i < N; ++i)
        joined += (i == 0 ? "" : ", ") + std::string(list.words[i]);
    return joined;
}

// The five numbers are taken in the order year, day, hour, minute, second: {2019, 45, 8, 3, 9}
// gives "2019 day 45 08:03:09". The 16-bit values promote to int, as %d needs. Even five times
// -32768 makes 38 characters, so the buffer holds any input.
std::string when_text(const std::array<std::int16_t, 5>& when) {
    char text[48];
    std::snprintf(text, sizeof text, "%d day %d %02d:%02d:%02d", when[0], when[1], when[2], when[3],
                  when[4]);
    return text;
}

std::string text_of(const findings::inexact_interval& f) {
    // The error is relative to the interval asked for, and its sign shows the direction: 62.5
    // stored as 63 gives 0.8, stored as 62 gives -0.8. The asked interval is the divisor, so a
    // finding has to carry a nonzero one.
    const double off = (f.stored - f.asked) / f.asked * 100;
    // The first sample lies at time 0, so the last of n is n - 1 intervals later. With 1001
    // samples at 62.5 us stored as 63 us, the last one is at 62.5 ms and reads as 63 ms.
    const double last = f.most_samples > 0 ? (f.most_samples - 1.0) : 0.0;
    std::string message = f.interval_string + " is " + number(f.asked) +
                          " us, not a whole number of microseconds: trace 117-118 holds " +
                          std::to_string(f.stored) + " us in " + std::to_string(f.files) +
                          " file(s) (reel 3217-3218 takes the first trace's), so every time read "
                          "from the output is off by " +
                          number(off) + " %";
    // A single sample sits at time 0 whatever the interval is, so an example of the drift needs at
    // least two.
    if (f.most_samples > 1)
        message += " (the last of " + std::to_string(f.most_samples) + " samples, at " +
                   number(last * f.asked / 1000) + " ms, reads as " +
                   number(last * f.stored / 1000) + " ms)";
    return message +
           "; SEG-Y rev 1 holds whole microseconds only: give the true interval to the "
           "processing by hand, or resample";
}

std::string text_of(const findings::mixed_recording& f) {
    std::string message = "the files differ in sample interval or sample count:";
    // Ten runs at most are spelled out, which bounds the length of the sentence when settings
    // alternate from file to file. Twelve runs give ten entries and "and 2 more runs of files".
    constexpr std::size_t shown = 10;
    for (std::size_t i = 0; i < f.runs.size() && i < shown; ++i)
        message += std::string(i == 0 ? " " : "; ") + files_span(f.runs[i]) + " " +
                   samples_of(f.runs[i]) + " at " + std::to_string(f.runs[i].interval) + " us";
    // The comparison also guards the subtraction below it: both sides are unsigned, and with fewer
    // than ten runs the difference would wrap to a huge number.
    if (f.runs.size() > shown)
        message += "; and " + std::to_string(f.runs.size() - shown) + " more runs of files";
    return message + ". The reel header says " + std::to_string(f.reel_interval) + " us and " +
           std::to_string(f.reel_samples) +
           " samples (the first trace's) for the whole output, which readers that trust it "
           "(segyio) misread or refuse: convert each setting as a survey of its own";
}

std::string text_of(const findings::unlisted_word& f) {
    // Code 2 means a word of the reel header; any other code is taken for the trace header. This
    // one flag chooses both the field's name and the word list that is quoted, so the two cannot
    // disagree.
    const bool reel = f.code == 2;
    // Words are counted from 1 and are two bytes wide, so word w begins at byte 2w - 1: word 1628
    // begins at 3255.
    const std::string field =
        field_name(reel ? keywords::header_part::reel : keywords::header_part::trace,
                   static_cast<unsigned>(2 * f.word - 1), 2);
    std::string message =
        "line " + std::to_string(f.line) + " (" + f.row_name + ", code " + std::to_string(f.code) +
        "): " + f.value + " is no word of its list (" +
        (reel ? word_list(keywords::reel_codes) : word_list(keywords::trace_kinds)) + "), in " +
        std::to_string(f.strings) + " string(s): nothing is stored, " + field +
        " keeps what it held (0 unless another string set it)";
    // The reel test is needed as well as the number, because a word number means a different field
    // in each header.
    if (reel && f.word == measurement_system_word)
        message +=
            ", which no SEG-Y reader takes for a unit: the output's measurement "
            "system says nothing (1 metres, 2 feet)";
    return message +
           "; write the value as a listed word in a copy of the file, or set the field after "
           "conversion";
}

std::string text_of(const findings::swallowed_keyword& f) {
    // Several rows with code 0 can meet the same keyword; all are named, since the user has to
    // find each of them in the dictionary.
    std::string rows;
    for (std::size_t i = 0; i < f.rows.size(); ++i)
        rows += std::string(i == 0 ? "" : ", ") + "line " + std::to_string(f.rows[i].line) + " (" +
                f.rows[i].name + ", code 0)";
    return f.keyword + " is met only by " + rows + ", named by a shorter keyword, in " +
           std::to_string(f.strings) +
           " string(s): they are passed in silence and never reported as unmatched; give " +
           f.keyword + " a row of its own (code 0 where SEG-Y has no field for it)";
}

std::string text_of(const findings::no_month& f) {
    // The month token can be empty, and then a phrase stands in its place instead of a bare pair
    // of quotes. The count of further files leaves out the one already named, so it appears only
    // above one. As an example of the damage, 14 March of a common year is day 73, but the field
    // holds 14.
    return f.date_string + " (" + f.first_file +
           (f.files > 1 ? " and " + std::to_string(f.files - 1) + " more file(s)" : std::string()) +
           "): " + (f.month.empty() ? "(no month token)" : "\"" + f.month + "\"") +
           " is no month (JAN to DEC in any letter case, 1 to 12 or 01 to 12), so it adds "
           "nothing: trace 159-160 holds " +
           std::to_string(f.day) +
           ", the day of the month, not of the year; mend the date in a copy of the file "
           "or set the day of the year after conversion";
}

std::string text_of(const findings::time_backwards& f) {
    std::string pairs;
    // Each step names the later file of the sequence first, then the file before it, whose
    // recorded time is the later one.
    for (const findings::time_step& step : f.steps)
        pairs += std::string(pairs.empty() ? "" : "; ") + step.file + " (" + when_text(step.when) +
                 ") after " + step.before + " (" + when_text(step.before_when) + ")";
    // The count covers every backward step while the list may hold fewer of them, so the remainder
    // is given as a number. The same pattern closes the list of delay changes.
    if (f.count > f.steps.size())
        pairs += "; and " + std::to_string(f.count - f.steps.size()) + " more";
    return "acquisition date and time go backwards along the sequence at " +
           std::to_string(f.count) + " file(s): " + pairs +
           ". The files are likely named out of shot order (1, 10, 11, 2, ... from "
           "a glob): link them in numeric order, so that shot numbers follow the "
           "recording";
}

std::string text_of(const findings::card_written_over& f) {
    const findings::card_writes& card = f.writes;
    // Card indices are 160 bytes apart although a card fills 80, so index 1 begins at byte 1 and
    // index 2 at byte 161. The unsigned literals keep the arithmetic unsigned throughout.
    std::string message = field_name(keywords::header_part::reel, (f.card - 1u) * 160u + 1u, 80) +
                          " is filled by " + std::to_string(card.strings) +
                          " strings before the reel header goes out: the output holds the last, "
                          "\"" +
                          card.last_text + "\" (" + card.last_place + "); lost: \"" +
                          card.first_text + "\" (" + card.first_place + ")";
    // The first and the last string are already quoted, so two are taken off: five strings give
    // "and 3 more".
    if (card.strings > 2) message += " and " + std::to_string(card.strings - 2) + " more";
    return message +
           ". A row cannot tell strings of one keyword apart: copy what is lost into the "
           "survey's notes, or give the other keyword a card of its own";
}

std::string text_of(const findings::card_in_rev2_fields& f) {
    // By the 160-byte step, index 21 covers bytes 3201-3280 and index 23 covers 3521-3600, and
    // each range named here lies at the end or the start of one of them. Index 22 covers 3361-3440
    // and touches neither, so a finding for it would be given the wrong range.
    const char* fields = f.card == 21 ? "3261-3280" : "3521-3532";
    return field_name(keywords::header_part::reel, (f.card - 1u) * 160u + 1u, 80) + " holds \"" +
           f.writes.last_text + "\" (" + f.writes.last_place +
           "), in the binary header: a SEG-Y rev 2.1 copy (trimbora-standard --rev2) writes its "
           "own fields over bytes " +
           fields + " of it, and no reader shows it as text. Give the keyword a card of 1-19";
}

std::string text_of(const findings::card_cut_by_rev2_layout& f) {
    const std::string where =
        field_name(keywords::header_part::reel, (f.card - 1u) * 160u + 1u, 80);
    // Index 20 begins at byte 3041, which is where the 39th card of 80 characters starts. That
    // card is replaced as a whole, so it needs other words than a card that only loses its end.
    if (f.slot_20)
        return where +
               " is card 39 of the standard's forty, which a SEG-Y rev 2.1 copy "
               "(trimbora-standard --rev2) fills with \"C39 SEG-Y_REV2.1\": lost there: \"" +
               f.lost + "\" (" + f.writes.last_place + "). Give the keyword a card of 1-19";
    // Index c is the standard's card 2c - 1, because every second card is skipped: index 5 is card
    // 9. The prefix is four characters with either width of number, "C 9 " or "C11 ", which leaves
    // 76 of the 80; hence the extra space below 10.
    const unsigned card = 2u * f.card - 1u;
    return where + " holds " + std::to_string(f.writes.last_text.size()) +
           " characters: a SEG-Y rev 2.1 copy (trimbora-standard --rev2) keeps the first 76 "
           "after its card number \"C" +
           (card < 10 ? " " : "") + std::to_string(card) + " \"; lost there: \"" + f.lost + "\" (" +
           f.writes.last_place + ")";
}

// Hundredths of a unit as a decimal without trailing zeros: 250 is "2.5", -5 is "-0.05".
std::string hundredths_text(std::int32_t hundredths) {
    // Widening to 64 bits first lets the lowest 32-bit value be negated without overflow. The sign
    // is written apart from the digits, since -5 divided by 100 is 0 and would lose it.
    const std::int64_t value = hundredths;
    const std::uint64_t magnitude = static_cast<std::uint64_t>(value < 0 ? -value : value);
    std::string text = (value < 0 ? "-" : "") + std::to_string(magnitude / 100);
    const std::uint64_t fraction = magnitude % 100;
    if (fraction != 0) {
        text += '.';
        // The tenths digit is written even when it is 0, or 5 hundredths would read as 0.5. The
        // second digit follows only if it is not 0: 250 leaves 50, gives '5' and stops at "2.5".
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    }
    return text;
}

// The list may hold fewer names than the count, which is the true total; the difference is stated,
// and nothing is added when the list is complete.
std::string named_files(const std::vector<std::string>& names, std::size_t count) {
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i)
        joined += (i == 0 ? "" : ", ") + names[i];
    if (count > names.size()) joined += " and " + std::to_string(count - names.size()) + " more";
    return joined;
}

std::string text_of(const findings::offset_not_whole& f) {
    return "source-receiver offsets are no whole number of units in " + std::to_string(f.traces) +
           " trace(s) of " + std::to_string(f.file_count) + " file(s) (" +
           named_files(f.files, f.file_count) +
           "): trace 37-40 holds whole units, cut toward "
           "zero (the first, " +
           hundredths_text(f.hundredths) + ", is written as " + std::to_string(f.written) +
           "), in SEG-Y rev 1 and rev 2.1 alike; the coordinates in 73-88 (scalar -100) keep "
           "the hundredths: take the offsets from them";
}

std::string text_of(const findings::delay_change& f) {
    std::string steps;
    // A delay can change between two traces of one file as well as between files. Equal names mark
    // the first case, where "after" the same file name would make no sense.
    for (const findings::delay_step& step : f.steps)
        steps +=
            std::string(steps.empty() ? "" : "; ") + step.file + " " + std::to_string(step.delay) +
            " ms " +
            (step.file == step.before ? "in a later trace, after " : "after " + step.before + " ") +
            std::to_string(step.before_delay) + " ms";
    if (f.count > f.steps.size())
        steps += "; and " + std::to_string(f.count - f.steps.size()) + " more";
    return "the recording delay (trace 109-110) changes " + std::to_string(f.count) +
           " time(s): " + steps +
           ". Records with different delays have different times 0: shift them to one before "
           "processing them together";
}

std::string row_label(const findings::row_name& row) {
    return "line " + std::to_string(row.line) + " (" + row.name + ", code " +
           std::to_string(row.code) + ")";
}

std::string names_of(const std::vector<std::string>& names) {
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The last name is joined with "and" and the earlier ones with commas: "A", "A and B", "A,
        // B and C". An empty list gives an empty string.
        if (i > 0) joined += i + 1 == names.size() ? " and " : ", ";
        joined += names[i];
    }
    return joined;
}

std::string text_of(const findings::no_match& f) {
    std::string message = f.keyword +
                          " meets no dictionary row: the conversion prints \"No match found for " +
                          f.first_string + "\"";
    // The finding stands for all strings of the keyword, and the one quoted in the message is not
    // counted again.
    if (f.strings > 1) message += " and " + std::to_string(f.strings - 1) + " more like it";
    return message;
}

std::string text_of(const findings::prefix_trap_found& f) {
    return row_label(f.row) + " also meets " + f.keyword + ", a longer keyword that begins with " +
           f.row.name + " (" + std::to_string(f.strings) +
           " string(s)): it stores that string's values too";
}

std::string text_of(const findings::overlap_found& f) {
    // Trace fields are filled anew for each trace, so an overlap there is counted in traces. The
    // reel header goes out once, and its sentence has no count.
    const bool trace = f.header == keywords::header_part::trace;
    std::string message = field_name(f.header, f.first_byte, f.byte_count) + " is written by " +
                          names_of(f.writers) +
                          (trace ? " within one trace" : " before the reel header goes out") +
                          "; " + f.winner + " wins";
    if (trace) message += ", in " + std::to_string(f.times) + " trace(s)";
    return message;
}

std::string text_of(const findings::overlaps_not_listed& f) {
    return std::to_string(f.count) + " more overlaps not listed";
}

std::string text_of(const findings::unmet_row& f) {
    std::string message = row_label(f.row) + ": no string of the survey meets it";
    // The closest keyword is a hint for a misspelt row; when none was found the sentence ends
    // without it.
    if (!f.closest.empty()) message += " (the survey has " + f.closest + ")";
    return message;
}

std::string text_of(const findings::no_sample_interval& f) {
    std::string message = std::to_string(f.traces) + " of " + std::to_string(f.written) +
                          " trace(s) have no sample interval: trace 117-118 is 0";
    if (f.reel_too) message += ", and so is reel 3217-3220";
    return message + "; readers will see 0 (ObsPy takes 1 s, segyio 4 ms)";
}

// A field of a dictionary line as written.
std::string quoted(const std::string& field) {
    if (field.empty()) return "(a space or tab at the end of the line)";
    // Parentheses matter here: they make a string of one quote character, whereas braces would
    // make a string of two characters, the first with the value 1.
    std::string text(1, '"');
    text.append(findings::printable(field)).push_back('"');
    return text;
}

std::string line_fault_text(const findings::line_finding& f) {
    using findings::line_fault;
    const std::string n = std::to_string(f.number);
    // The numbers of a finding change their meaning with the fault: the first is a code in one
    // case, a parameter's or position's place in another, a value as read in a third. A new fault
    // must be filled in where it is found in the same order as it is read here. With no default
    // label, compilers can warn about an enumerator that has no case.
    switch (f.fault) {
        case line_fault::star_row:
            return "begins with a space or tab before \"*\": it is a row, not a comment";
        case line_fault::keyword_only:
            return "holds only a keyword: read as code 0, and it meets no string";
        case line_fault::not_whole_number:
            return f.field + " " + quoted(f.text) + " is not a whole number: read as " + n;
        case line_fault::undefined_code:
            return "code " + n + " is not defined: the conversion prints \"Function " + n +
                   " not defined.\" for every string it meets";
        case line_fault::not_a_number:
            return "parameter " + n + " " + quoted(f.text) + " is not a number: read as " +
                   std::to_string(f.value);
        case line_fault::ignored_parameters:
            return n + " parameter(s) after the first " + std::to_string(f.second) +
                   " are ignored by code " + std::to_string(f.third);
        case line_fault::no_index:
            return "no index, read as 0";
        case line_fault::word_outside:
            return "target word " + n + " lies outside the " + f.field + " header (words 1-" +
                   std::to_string(f.second) + "): nothing is stored";
        case line_fault::factor_zero:
            // A factor written as 0 and one left out have the same effect, but the user mends them
            // differently, so the text says which it was.
            return f.given ? "factor 0: every value is stored as 0"
                           : "no factor, read as 0: every value is stored as 0";
        case line_fault::mode_outside:
            return "mode " + n + " of code 5 is not 0 to 3: nothing is stored";
        case line_fault::no_positions:
            return "gives no positions: nothing is stored";
        case line_fault::position_outside:
            // Positions and values pair up by their place in the row, so the same number names
            // both the bad position and the value that is lost.
            return "position " + n + " (" + quoted(f.text) +
                   ") lies outside the trace header: value " + n + " is not stored";
        case line_fault::positions_unfilled:
            return "positions " + n + " to " + std::to_string(f.second) +
                   " are never filled: the strings it meets hold at most " +
                   std::to_string(f.third) + " value(s)";
        case line_fault::card_outside:
            return "text card index " + n + " lies outside the reel header (index 1-" +
                   std::to_string(f.second) + "): nothing is stored";
        case line_fault::card_in_binary:
            return "text card index " + n + " fills " +
                   field_name(keywords::header_part::reel,
                              keywords::text_card_first_byte(static_cast<int>(f.number)),
                              keywords::text_card_bytes) +
                   ", inside the binary part of the reel header";
    }
    // Reached only with a value that has no case above; the caller then prints the line and row
    // with nothing after the colon.
    return {};
}

}  // namespace

std::string warning_text(const findings::line_finding& finding) {
    return "line " + std::to_string(finding.line) + " (" + finding.row_name +
           "): " + line_fault_text(finding);
}

std::string warning_text(const findings::survey_finding& finding) {
    // The text_of overloads must be declared above this lambda. They sit in an unnamed namespace
    // that argument-dependent lookup does not search for findings types, so one added further down
    // would not be found. A new alternative of the variant needs its own overload there.
    return std::visit([](const auto& details) { return text_of(details); }, finding.details);
}

std::string warning_text(const findings::recording_finding& finding) {
    return std::visit([](const auto& details) { return text_of(details); }, finding.details);
}

std::string decimal_text(const findings::asked_value& asked) {
    // A product formed in double precision has no exact digits to show. Ten significant digits
    // keep more of it than the six that number() gives, so a small difference from a whole number
    // can still be seen.
    if (!asked.exact) {
        char text[32];
        std::snprintf(text, sizeof text, "%.10g", asked.product);
        return text;
    }
    // The digits are handled without their sign, so that the zeros and the point below are placed
    // by counting digits alone.
    const bool negative = asked.digits < 0;
    std::string digits = std::to_string(negative ? -asked.digits : asked.digits);
    if (asked.exponent >= 0) {
        // A whole number gets its zeros back: 25 with exponent 1 becomes "250". Zero is left out,
        // or it would print as "00".
        if (asked.digits != 0) digits.append(static_cast<std::size_t>(asked.exponent), '0');
    } else {
        const auto after_point = static_cast<std::size_t>(-asked.exponent);
        // Enough zeros go in front to leave one digit before the point. For 5 with exponent -3
        // that is 3 - 1 + 1 = 3 zeros, "0005", and the point then makes "0.005". For 625 with
        // exponent -1 none are needed, and the result is "62.5".
        if (digits.size() <= after_point) digits.insert(0, after_point - digits.size() + 1, '0');
        digits.insert(digits.size() - after_point, 1, '.');
    }
    return negative ? "-" + digits : digits;
}

std::string warning_line(const findings::conversion_finding& finding) {
    std::string line = "Warning: " + finding.file_name + ": ";
    switch (finding.kind) {
        case findings::conversion_kind::interval_not_held:
            return line + "sample interval " + decimal_text(finding.asked) + " us stored as " +
                   std::to_string(finding.interval) + " us (" + why_not_held(finding.asked) + ")";
        case findings::conversion_kind::setting_differs:
            return line + std::to_string(finding.samples) +
                   (finding.samples == 1 ? " sample at " : " samples at ") +
                   std::to_string(finding.interval) + " us, but the reel header says " +
                   std::to_string(finding.reel_samples) + " at " +
                   std::to_string(finding.reel_interval) +
                   " us (the first trace written): convert such files separately";
    }
    // Both kinds return from the switch, so only a value outside them gets here, and it yields the
    // prefix with the file's name alone.
    return line;
}

}  // namespace trimbora::words
