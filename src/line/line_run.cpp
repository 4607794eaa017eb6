#include "line/line_run.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "findings/conversion_findings.h"
#include "keywords/dictionary.h"
#include "keywords/dictionary_error.h"
#include "line/file_numbers.h"
#include "line/json_lines.h"
#include "line/line_files.h"
#include "line/recordings.h"
#include "line/standard_writer.h"
#include "platform/error_text.h"
#include "platform/files.h"
#include "platform/interrupts.h"
#include "platform/path_names.h"
#include "survey/survey_walk.h"
#include "survey/walk_storage.h"
#include "text/printable.h"
#include "words/fixed_texts.h"
#include "words/reasons.h"
#include "words/warning_text.h"

namespace trimbora::line {

namespace {

struct interrupted {
    int signal_number;
};

void stop_if_interrupted() {
    if (const int signal_number = platform::pending_interrupt()) throw interrupted{signal_number};
}

std::string shown(std::string_view name) {
    return text::printable_copy(name);
}

// What the line found, said as the report goes.
struct line_account {
    std::FILE* out;
    bool json = false;  // JSON Lines instead of the text report
    int status = status::converted;
    std::vector<std::string> problems;  // reason lines of files skipped or cut short
    std::vector<std::string> warnings;  // values in the outputs not what the strings say
    // Notes about the dictionary itself: each keyword that meets no row, with its strings.
    std::map<std::string, std::uint64_t> unmet_keywords;

    void worst(int s) { status = std::max(status, s); }
};

// The walk's listener for one recording: its records to the writers, its faults to the account.
struct recording_observer {
    line_account& account;
    std::vector<standard_writer*> writers;
    findings::conversion_watch watch;
    bool reel_written = false;  // by an earlier walk of the same recording
    bool stopped = false;
    std::size_t files_done = 0;  // files heard to their end in this walk
    std::int32_t shots = 0;      // files that wrote a trace
    std::uint64_t traces = 0;

    void file_begins(const survey::file_place&) {
        findings::watch_file_begins(watch);
        stop_if_interrupted();
    }
    void file_missing(const survey::missing_file& missing) {
        account.problems.push_back(
            words::reason_line(shown(missing.name), words::open_failure_reason(missing)));
        account.worst(status::files_skipped);
        ++files_done;
    }
    void string_read(const survey::string_read&) {}
    void keyword_applied(const keywords::keyword_event& event) {
        findings::watch_keyword(watch, event);
        if (!event.row) {
            const std::string_view text = event.text;
            ++account.unmet_keywords[std::string(text.substr(0, text.find_first_of(" \t")))];
        }
    }
    void file_start_kept() { findings::watch_file_start_kept(watch); }
    void trace_begins() { findings::watch_trace_begins(watch); }
    void trace_described(const survey::described_trace&) {}
    std::uint32_t* samples_place(std::uint32_t) { return nullptr; }
    void reel_header_ready(const survey::reel_ready& ready) {
        if (reel_written) return;
        for (standard_writer* w : writers)
            write_reel(*w, ready.reel);
        reel_written = true;
    }
    void trace_finished(const survey::finished_trace& trace) {
        if (!trace.by_conversion) return;
        for (standard_writer* w : writers)
            write_trace_record(*w, trace.written, trace.samples, trace.sample_count);
        findings::watch_trace_written(watch, trace.file_name, trace.written, trace.sample_count);
        ++traces;
        stop_if_interrupted();
    }
    void file_cut_short(const survey::cut_short_file& cut) {
        account.problems.push_back(
            words::reason_line(shown(cut.name), words::cut_short_reason(cut)));
        account.worst(status::files_skipped);
    }
    void data_format_unknown(const survey::unknown_data_format& unknown) {
        account.problems.push_back(
            words::reason_line(shown(unknown.name), words::data_format_reason(unknown)));
        account.worst(status::files_skipped);
    }
    // The converter would stop here; the line skips the file and goes on with the next.
    bool run_stopped(const survey::run_stop& stop) {
        account.problems.push_back(words::reason_line(shown(stop.name), words::stop_reason(stop)));
        account.worst(status::files_skipped);
        stopped = true;
        return false;
    }
    void file_ended(const survey::file_end& end) {
        ++files_done;
        if (end.traces_written > 0) ++shots;
    }
};

std::string first_last(const std::vector<line_file>& files, const recording& r) {
    const std::string first = shown(files[r.first].name);
    if (r.count == 1) return first;
    return first + "-" + shown(files[r.first + r.count - 1].name);
}

// "1001 and 1007 missing", the numbers of the recording's gaps.
std::string missing_text(const numbered_line& numbering, const recording& r) {
    if (numbering.kind != numbering_kind::recorder_numbers) return "-";
    const std::int32_t first = numbering.numbers[r.first];
    const std::int32_t last = numbering.numbers[r.first + r.count - 1];
    std::vector<std::int32_t> gaps;
    for (std::int32_t gap : numbering.gaps)
        if (gap > first && gap < last) gaps.push_back(gap);
    if (gaps.empty()) return "none";
    std::string text;
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        if (i > 0) text += i + 1 == gaps.size() ? " and " : ", ";
        text += std::to_string(gaps[i]);
    }
    return text + " missing";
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
                why = left.error_number ? platform::error_text(left.error_number)
                                        : "too short to be SEG-2";
                break;
        }
        if (!account.json) {
            std::fprintf(account.out, "Left out: %s: %s\n", shown(left.name).c_str(), why.c_str());
            continue;
        }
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
    constexpr std::size_t named = 3;
    for (const char* keyword : {"SHOT_SEQUENCE_NUMBER", "RAW_RECORD"}) {
        const bool shot = std::string_view(keyword) == "SHOT_SEQUENCE_NUMBER";
        std::size_t count = 0;
        std::string examples;
        for (std::size_t i = 0; i < files.size(); ++i) {
            std::string prefix;
            const std::int32_t number = name_number(files[i].name, prefix);
            const std::int64_t value = shot ? settings[i].shot_sequence : settings[i].raw_record;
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
               const std::vector<std::string>& converter_commands = {}) {
    std::FILE* out = account.out;
    if (!account.json)
        std::fputs("recording  files  count  missing  traces  samples  interval  output\n", out);
    for (std::size_t i = 0; i < recordings.size(); ++i) {
        const recording& r = recordings[i];
        if (!account.json) {
            std::fprintf(
                out, "%zu%s  %s  %zu  %s  %s  %u  %s  %s\n", i + 1, r.comes_back ? " (again)" : "",
                first_last(files, r).c_str(), r.count, missing_text(numbering, r).c_str(),
                i < traces.size() ? std::to_string(traces[i]).c_str() : "-", r.sample_count,
                r.sample_interval.empty() ? "-" : shown(r.sample_interval).c_str(),
                shown(r.output).c_str());
            continue;
        }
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
        if (numbering.kind != numbering_kind::recorder_numbers) {
            commands.push_back("none: " + shown(numbering.example) + " does not fit");
            continue;
        }
        const std::int32_t count =
            numbering.numbers[r.first + r.count - 1] - numbering.numbers[r.first] + 1;
        commands.push_back("trimbora " + shown(files[r.first].path) + " " + std::to_string(count) +
                           " " + std::to_string(first_shots[i]));
    }
    return commands;
}

// The command that lists the notes: this run's arguments after --notes, quoted for a shell
// where they need it.
std::string notes_command(const line_options& options) {
    std::string command = "trimbora-line --notes";
    for (const std::string& argument : options.arguments) {
        command += ' ';
        if (argument.find_first_of(" \t'\"$\\*?;&|<>()`") == std::string::npos &&
            !argument.empty()) {
            command += shown(argument);
            continue;
        }
        command += '\'';
        for (char c : shown(argument))
            command += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += '\'';
    }
    return command;
}

// Each keyword that meets no row of the dictionary, with how many strings it began: its values
// are in no output.
void say_notes(const line_account& account) {
    for (const auto& [keyword, strings] : account.unmet_keywords)
        say_message(account, "note",
                    words::no_match_line(keyword) + " (" + std::to_string(strings) + " strings)");
    say_message(
        account, "notes",
        std::to_string(account.unmet_keywords.size()) + " keywords meet no row of the dictionary");
}

// Walks one recording into its outputs; a file that would stop the converter is skipped and the
// walk goes on after it.
void convert_recording(const std::vector<line_file>& files, const numbered_line& numbering,
                       const recording& r, const keywords::keyword_table& dictionary,
                       const survey::walk_storage& storage, std::vector<standard_writer*> writers,
                       std::int32_t& shot, line_account& account, std::uint64_t& traces) {
    recording_observer observer{account, std::move(writers), {}, false, false, 0, 0, 0};
    std::size_t next = r.first;
    const std::size_t end = r.first + r.count;
    while (next < end) {
        std::vector<survey::listed_file> listed;
        for (std::size_t i = next; i < end; ++i)
            listed.push_back({files[i].path, numbering.numbers[i]});
        survey::survey_plan plan;
        plan.files = &listed;
        plan.dictionary = &dictionary;
        plan.first_shot_number = static_cast<std::int16_t>(shot);
        observer.stopped = false;
        observer.files_done = 0;
        observer.shots = 0;
        survey::walk_survey(plan, survey::lend(storage), observer);
        shot += observer.shots;
        next += std::max<std::size_t>(observer.files_done, 1);
        if (!observer.stopped) break;
    }
    traces = observer.traces;
    for (const findings::conversion_finding& finding : observer.watch.found)
        account.warnings.push_back(words::warning_line(finding));
}

}  // namespace

namespace {

// What the summary object says of the run.
struct line_summary {
    std::size_t seg2_files = 0;
    std::size_t recordings = 0;
    std::uint64_t traces = 0;
    bool recorder_numbers = true;
};

int write_line(const line_options& options, line_account& account, line_summary& summary,
               int& ended_by_signal) {
    const bool folder = options.names.size() == 1 && platform::is_folder(options.names[0]);
    found_files found =
        folder ? find_folder_files(options.names[0]) : find_named_files(options.names);
    if (found.folder_unreadable) {
        say_message(account, "refused",
                    shown(options.names[0]) + ": " + platform::error_text(found.error_number));
        return status::refused;
    }
    say_left_out(account, found);
    if (found.seg2.empty()) {
        say_message(account, "refused", "No SEG-2 file: nothing to convert");
        return status::refused;
    }
    numbered_line numbering = number_files(found.seg2);
    const std::vector<line_file>& files = found.seg2;
    summary.seg2_files = files.size();
    summary.recorder_numbers = numbering.kind == numbering_kind::recorder_numbers;

    survey::walk_storage storage;
    if (!survey::allocate_walk_storage(storage)) throw std::bad_alloc();
    std::vector<file_settings> settings;
    {
        const survey::walk_buffers buffers = survey::lend(storage);
        seg2::seg2_reader reader(buffers.input, seg2::input_buffer_size, buffers.trace_pointers,
                                 buffers.raw);
        for (const line_file& file : files)
            settings.push_back(read_file_settings(reader, file.path));
    }
    const std::vector<recording> recordings =
        group_recordings(files, settings, options.output_folder);
    summary.recordings = recordings.size();
    check_name_numbers(files, settings, account);
    if (const std::string line = numbering_line(numbering); !line.empty())
        say_message(account, "numbering", line);

    if (options.plan) {
        std::vector<std::int32_t> first_shots;
        std::int32_t shot = 1;
        for (const recording& r : recordings) {
            first_shots.push_back(shot);
            for (std::size_t i = r.first; i < r.first + r.count; ++i)
                if (settings[i].read) ++shot;
        }
        const std::vector<std::string> commands =
            converter_commands(files, numbering, recordings, first_shots);
        say_table(account, files, numbering, recordings, {}, commands);
        if (account.json) return status::converted;
        for (const recording& r : recordings) {
            say_message(account, "plan", "would write: " + shown(r.output));
            if (options.little_endian)
                say_message(
                    account, "plan",
                    "would write: " + shown(r.output.substr(0, r.output.size() - 4) + ".le.sgy"));
        }
        for (const std::string& command : commands)
            say_message(account, "plan", "converter: " + command);
        return status::converted;
    }

    if (const std::string clash = clashing_output(recordings); !clash.empty()) {
        say_message(
            account, "refused",
            "Two recordings would both be written to " + shown(clash) + ": nothing written");
        return status::refused;
    }
    std::optional<keywords::keyword_table> dictionary;
    try {
        dictionary = options.dictionary.empty() ? keywords::load_keyword_table()
                                                : keywords::load_keyword_table(options.dictionary);
    } catch (const keywords::dictionary_error& error) {
        say_dictionary_missing(account, error);
        return status::refused;
    }
    if (!options.notes && !options.output_folder.empty()) {
        if (const int error = platform::make_folders(options.output_folder); error != 0) {
            say_message(account, "refused",
                        shown(options.output_folder) + ": " + platform::error_text(error));
            return status::refused;
        }
    }

    std::vector<std::uint64_t> traces(recordings.size(), 0);
    std::int32_t shot = 1;
    try {
        for (std::size_t i = 0; i < recordings.size(); ++i) {
            const recording& r = recordings[i];
            std::optional<standard_writer> standard;
            std::optional<standard_writer> little;
            std::vector<standard_writer*> writers;
            if (!options.notes) {
                standard.emplace(
                    writer_options{output_bytes::standard, options.revision, options.ieee});
                open_writer(*standard, r.output);
                writers.push_back(&*standard);
            }
            if (!options.notes && options.little_endian) {
                little.emplace(
                    writer_options{output_bytes::little_endian, options.revision, false});
                open_writer(*little, r.output.substr(0, r.output.size() - 4) + ".le.sgy");
                writers.push_back(&*little);
            }
            convert_recording(files, numbering, r, *dictionary, storage, writers, shot, account,
                              traces[i]);
            for (standard_writer* w : writers)
                commit_writer(*w);
            summary.traces += traces[i];
        }
    } catch (const output_failed& failed) {
        account.problems.push_back(shown(failed.name) + ": " +
                                   platform::error_text(failed.error_number));
        account.worst(status::write_failed);
    } catch (const interrupted& stop) {
        ended_by_signal = stop.signal_number;
        return 128 + stop.signal_number;
    }
    if (options.notes) {
        say_notes(account);
        return account.status;
    }
    say_table(account, files, numbering, recordings, traces);
    for (const std::string& line : account.problems)
        say_message(account, "file", line);
    for (const std::string& line : account.warnings)
        say_message(account, "value", line);
    if (!account.unmet_keywords.empty())
        say_message(account, "notes",
                    std::to_string(account.unmet_keywords.size()) +
                        " notes about the dictionary: " + notes_command(options) + " lists them");
    return account.status;
}

}  // namespace

int run_line(const line_options& options, std::FILE* out, int& ended_by_signal) {
    line_account account{out, options.json, status::converted, {}, {}, {}};
    line_summary summary;
    const int status = write_line(options, account, summary, ended_by_signal);
    if (account.json) {
        json_object object;
        add(object, "type", "summary");
        add(object, "status", std::int64_t{status});
        add(object, "seg2_files", static_cast<std::int64_t>(summary.seg2_files));
        add(object, "recordings", static_cast<std::int64_t>(summary.recordings));
        add(object, "traces", static_cast<std::int64_t>(summary.traces));
        add(object, "recorder_numbers", summary.recorder_numbers);
        add(object, "dictionary_notes", static_cast<std::int64_t>(account.unmet_keywords.size()));
        std::fputs(line_of(object).c_str(), out);
    }
    return status;
}

}  // namespace trimbora::line
