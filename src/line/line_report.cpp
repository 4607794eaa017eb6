/*
 * Turns what a run found into lines on the account's stream, plain text or JSON objects as
 * `account.json` says. say_message carries the one-line messages, while say_left_out and say_table
 * build objects of their own because they have more fields. numbering_line, converter_commands and
 * notes_command print nothing: write_line passes their strings on. check_name_numbers only adds to
 * the account's warnings. `files`, `settings` and `numbering.numbers` run in parallel, and a
 * recording is a range of indices into them, so they must keep one order.
 */
#include "line/line_report.h"

#include "line/json_lines.h"
#include "platform/error_text.h"
#include "platform/path_names.h"
#include "text/printable.h"
#include "words/fixed_texts.h"

namespace trimbora::line {

namespace {

// Expects at least one file in the recording: with a count of 0 the index of the last file would
// fall before `r.first`. Files 1000.dat to 1010.dat give "1000.dat-1010.dat", a lone file only its
// name.
std::string first_last(const std::vector<line_file>& files, const recording& r) {
    const std::string first = shown(files[r.first].name);
    if (r.count == 1) return first;
    return first + "-" + shown(files[r.first + r.count - 1].name);
}

// "1001 and 1007 missing", the numbers of the recording's gaps.
std::string missing_text(const numbered_line& numbering, const recording& r) {
    // The dash stands apart from "none": here the numbers are only the files' places in name
    // order, so nothing can be said about missing ones.
    if (numbering.kind != numbering_kind::recorder_numbers) return "-";
    const std::int32_t first = numbering.numbers[r.first];
    const std::int32_t last = numbering.numbers[r.first + r.count - 1];
    std::vector<std::int32_t> gaps;
    // `gaps` is the whole line's, so only numbers strictly inside this recording's range are
    // taken. With recordings 1000-1005 and 1008-1012, a gap at 1006 shows in neither row.
    for (std::int32_t gap : numbering.gaps)
        if (gap > first && gap < last) gaps.push_back(gap);
    if (gaps.empty()) return "none";
    std::string text;
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        // The last separator is " and ", those before it are commas: 1001, 1002 and 1007 come out
        // as "1001, 1002 and 1007 missing".
        if (i > 0) text += i + 1 == gaps.size() ? " and " : ", ";
        text += std::to_string(gaps[i]);
    }
    return text + " missing";
}

}  // namespace

std::string shown(std::string_view name) {
    return text::printable_copy(name);
}

std::string numbering_line(const numbered_line& numbering) {
    const std::string name = shown(numbering.example);
    switch (numbering.kind) {
        case numbering_kind::recorder_numbers:
            return "";
        case numbering_kind::name_does_not_fit:
            return "Files numbered 1, 2, ... in name order: " + name +
                   " has no number the converter reads";
        case numbering_kind::mixed_prefixes:
            return "Files numbered 1, 2, ... in name order: " + name + " has a prefix of its own";
        case numbering_kind::value_twice:
            return "Files numbered 1, 2, ... in name order: " + name +
                   " has the number of another file";
    }
    return "";
}

// A line of the report that is not in the table: as it is, or as a warning object of `kind`.
void say_message(const line_account& account, const char* kind, const std::string& text) {
    // `kind` shows only in JSON. The type there is "warning" even for a refusal or a plan line, so
    // a reader has to tell them apart by `kind`.
    if (!account.json) {
        std::fprintf(account.out, "%s\n", text.c_str());
        return;
    }
    json_object object;
    add(object, "type", "warning");
    add(object, "kind", kind);
    add(object, "text", text);
    std::fputs(line_of(object).c_str(), account.out);
}

void say_left_out(const line_account& account, const found_files& found) {
    for (const left_out_file& left : found.left_out) {
        std::string why;
        switch (left.reason) {
            case left_out_reason::not_seg2:
                why = "not SEG-2 (its first bytes are not 55 3A or 3A 55)";
                break;
            case left_out_reason::not_regular:
                why = "not a regular file";
                break;
            case left_out_reason::unreadable:
                // Error number 0 has no system text to show; such a file is reported as too short
                // to be SEG-2.
                why = left.error_number ? platform::error_text(left.error_number)
                                        : "too short to be SEG-2";
                break;
        }
        if (!account.json) {
            std::fprintf(account.out, "Left out: %s: %s\n", shown(left.name).c_str(), why.c_str());
            continue;
        }
        // The object keeps the name as found, while the text line quotes it through shown. Its
        // type is "file", as in say_table; the `left_out` key tells the two apart.
        json_object object;
        add(object, "type", "file");
        add(object, "name", left.name);
        add(object, "left_out", why);
        std::fputs(line_of(object).c_str(), account.out);
    }
}

// The number in a name against the file's own SHOT_SEQUENCE_NUMBER or RAW_RECORD: one warning a
// keyword, naming its first files.
void check_name_numbers(const std::vector<line_file>& files,
                        const std::vector<file_settings>& settings, line_account& account) {
    // At most this many files are named, though `count` goes on past it: five mismatches give "5
    // file(s)", three examples and ", ...".
    constexpr std::size_t named = 3;
    for (const char* keyword : {"SHOT_SEQUENCE_NUMBER", "RAW_RECORD"}) {
        const bool shot = std::string_view(keyword) == "SHOT_SEQUENCE_NUMBER";
        std::size_t count = 0;
        std::string examples;
        for (std::size_t i = 0; i < files.size(); ++i) {
            std::string prefix;
            const std::int32_t number = name_number(files[i].name, prefix);
            const std::int64_t value = shot ? settings[i].shot_sequence : settings[i].raw_record;
            // A negative on either side is taken as nothing to compare. A file numbered 1007 whose
            // string says 1006 is counted; one that says 1007 is not.
            if (number < 0 || value < 0 || value == number) continue;
            if (++count <= named)
                examples += (count > 1 ? ", " : "") + shown(files[i].name) + " says " +
                            std::to_string(value);
        }
        if (count == 0) continue;
        account.warnings.push_back("Warning: " + std::string(keyword) +
                                   " is not the number in the name of " + std::to_string(count) +
                                   " file(s): " + examples + (count > named ? ", ..." : ""));
    }
}

void say_dictionary_missing(const line_account& account, const keywords::dictionary_error& error) {
    // A dictionary that is not found takes two lines, the path with its reason first and then the
    // fixed wording. Any other fault falls to the last branch, which names the keyword.
    if (error.fault == keywords::dictionary_fault::missing) {
        say_message(account, "refused",
                    shown(error.path) + ": " +
                        (error.not_regular ? std::string("not a regular file")
                                           : platform::error_text(error.error_number)));
        say_message(account, "refused",
                    "segy keyword file  SEGYKEYW.ORD  not found. Can not continue");
    } else {
        say_message(account, "refused",
                    "The dictionary's " + shown(error.keyword) +
                        " line has more parameters than its function takes");
    }
}

// The table of recordings; in JSON each file and each recording an object.
void say_table(const line_account& account, const std::vector<line_file>& files,
               const numbered_line& numbering, const std::vector<recording>& recordings,
               const std::vector<std::uint64_t>& traces,
               const std::vector<std::string>& converter_commands) {
    std::FILE* out = account.out;
    if (!account.json)
        std::fputs("recording  files  count  missing  traces  samples  interval  output\n", out);
    for (std::size_t i = 0; i < recordings.size(); ++i) {
        const recording& r = recordings[i];
        if (!account.json) {
            // The strings made inside the call live until fprintf returns, so their c_str()
            // pointers hold for all of it. `traces` is empty under --plan, and the column then
            // shows "-".
            std::fprintf(
                out, "%zu%s  %s  %zu  %s  %s  %u  %s  %s\n", i + 1, r.comes_back ? " (again)" : "",
                first_last(files, r).c_str(), r.count, missing_text(numbering, r).c_str(),
                i < traces.size() ? std::to_string(traces[i]).c_str() : "-", r.sample_count,
                r.sample_interval.empty() ? "-" : shown(r.sample_interval).c_str(),
                shown(r.output).c_str());
            continue;
        }
        // The file objects come before the object of their recording and carry its number, counted
        // from 1, so that a reader can join them.
        for (std::size_t f = r.first; f < r.first + r.count; ++f) {
            json_object file;
            add(file, "type", "file");
            add(file, "name", files[f].name);
            add(file, "number", std::int64_t{numbering.numbers[f]});
            add(file, "recording", static_cast<std::int64_t>(i + 1));
            std::fputs(line_of(file).c_str(), out);
        }
        json_object object;
        add(object, "type", "recording");
        add(object, "recording", static_cast<std::int64_t>(i + 1));
        add(object, "first", files[r.first].name);
        add(object, "last", files[r.first + r.count - 1].name);
        add(object, "files", static_cast<std::int64_t>(r.count));
        add(object, "missing", missing_text(numbering, r));
        // A recording without an entry gets no key at all; a 0 here would claim that it wrote no
        // trace.
        if (i < traces.size()) add(object, "traces", static_cast<std::int64_t>(traces[i]));
        add(object, "samples", std::int64_t{r.sample_count});
        add(object, "interval", r.sample_interval);
        add(object, "output", r.output);
        add(object, "again", r.comes_back);
        if (i < converter_commands.size()) add(object, "converter", converter_commands[i]);
        std::fputs(line_of(object).c_str(), out);
    }
}

// The converter's command for each recording, where its names make one.
std::vector<std::string> converter_commands(const std::vector<line_file>& files,
                                            const numbered_line& numbering,
                                            const std::vector<recording>& recordings,
                                            const std::vector<std::int32_t>& first_shots) {
    std::vector<std::string> commands;
    for (std::size_t i = 0; i < recordings.size(); ++i) {
        const recording& r = recordings[i];
        // An entry is added even where no command can be made, so that commands[i] keeps matching
        // recordings[i], as say_table relies on.
        if (numbering.kind != numbering_kind::recorder_numbers) {
            commands.push_back("none: " + shown(numbering.example) + " does not fit");
            continue;
        }
        // Counts the numbers spanned, missing ones included, not the files: 1000 to 1010 gives 11
        // even where 1001 and 1007 are missing and only nine files exist.
        const std::int32_t count =
            numbering.numbers[r.first + r.count - 1] - numbering.numbers[r.first] + 1;
        commands.push_back("trimbora " + shown(platform::shell_word(files[r.first].path)) + " " +
                           std::to_string(count) + " " + std::to_string(first_shots[i]));
    }
    return commands;
}

// The command that lists the notes: this run's arguments after --notes.
std::string notes_command(const line_options& options) {
    std::string command = "trimbora-line --notes";
    for (const std::string& argument : options.arguments)
        command += ' ' + shown(platform::shell_word(argument));
    return command;
}

// Each keyword that meets no row of the dictionary, with how many strings it began: its values
// are in no output.
void say_notes(const line_account& account) {
    // `unmet_keywords` is a std::map, so the keywords come out sorted, whatever order the walk met
    // them in.
    for (const auto& [keyword, strings] : account.unmet_keywords)
        say_message(account, "note",
                    words::no_match_line(keyword) + " (" + std::to_string(strings) + " strings)");
    for (const std::string& note : account.notes)
        say_message(account, "note", note);
    // Said even when the count is 0, so the list has a closing line; the count of other notes
    // appears only when there are some.
    say_message(
        account, "notes",
        std::to_string(account.unmet_keywords.size()) + " keywords meet no row of the dictionary");
    if (!account.notes.empty())
        say_message(account, "notes",
                    std::to_string(account.notes.size()) + " other notes about the dictionary");
}

}  // namespace trimbora::line
