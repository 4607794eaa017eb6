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

void say_left_out(std::FILE* out, const found_files& found) {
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
        std::fprintf(out, "Left out: %s: %s\n", shown(left.name).c_str(), why.c_str());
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

bool say_dictionary_missing(std::FILE* out, const keywords::dictionary_error& error) {
    if (error.fault == keywords::dictionary_fault::missing) {
        std::fprintf(out, "%s: %s\n", shown(error.path).c_str(),
                     error.not_regular ? "not a regular file"
                                       : platform::error_text(error.error_number).c_str());
        std::fputs("segy keyword file  SEGYKEYW.ORD  not found. Can not continue\n", out);
    } else {
        std::fprintf(out, "The dictionary's %s line has more parameters than its function takes\n",
                     shown(error.keyword).c_str());
    }
    return false;
}

void say_table(std::FILE* out, const std::vector<line_file>& files, const numbered_line& numbering,
               const std::vector<recording>& recordings, const std::vector<std::uint64_t>& traces) {
    std::fputs("recording  files  count  missing  traces  samples  interval  output\n", out);
    for (std::size_t i = 0; i < recordings.size(); ++i) {
        const recording& r = recordings[i];
        std::fprintf(out, "%zu%s  %s  %zu  %s  %s  %u  %s  %s\n", i + 1,
                     r.comes_back ? " (again)" : "", first_last(files, r).c_str(), r.count,
                     missing_text(numbering, r).c_str(),
                     i < traces.size() ? std::to_string(traces[i]).c_str() : "-", r.sample_count,
                     r.sample_interval.empty() ? "-" : shown(r.sample_interval).c_str(),
                     shown(r.output).c_str());
    }
}

// The converter's command for each recording, where its names make one.
void say_plan(std::FILE* out, const std::vector<line_file>& files, const numbered_line& numbering,
              const std::vector<recording>& recordings,
              const std::vector<std::int32_t>& first_shots) {
    for (std::size_t i = 0; i < recordings.size(); ++i) {
        const recording& r = recordings[i];
        if (numbering.kind != numbering_kind::recorder_numbers) {
            std::fprintf(out, "converter: none: %s does not fit\n",
                         shown(numbering.example).c_str());
            continue;
        }
        const std::int32_t count =
            numbering.numbers[r.first + r.count - 1] - numbering.numbers[r.first] + 1;
        std::fprintf(out, "converter: trimbora %s %d %d\n", shown(files[r.first].path).c_str(),
                     count, first_shots[i]);
    }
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
void say_notes(std::FILE* out, const line_account& account) {
    for (const auto& [keyword, strings] : account.unmet_keywords)
        std::fprintf(out, "%s (%llu strings)\n", words::no_match_line(keyword).c_str(),
                     static_cast<unsigned long long>(strings));
    std::fprintf(out, "%zu keywords meet no row of the dictionary\n",
                 account.unmet_keywords.size());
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

int run_line(const line_options& options, std::FILE* out, int& ended_by_signal) {
    line_account account{out, status::converted, {}, {}, {}};
    const bool folder = options.names.size() == 1 && platform::is_folder(options.names[0]);
    found_files found =
        folder ? find_folder_files(options.names[0]) : find_named_files(options.names);
    if (found.folder_unreadable) {
        std::fprintf(out, "%s: %s\n", shown(options.names[0]).c_str(),
                     platform::error_text(found.error_number).c_str());
        return status::refused;
    }
    say_left_out(out, found);
    if (found.seg2.empty()) {
        std::fputs("No SEG-2 file: nothing to convert\n", out);
        return status::refused;
    }
    numbered_line numbering = number_files(found.seg2);
    const std::vector<line_file>& files = found.seg2;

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
    check_name_numbers(files, settings, account);
    if (const std::string line = numbering_line(numbering); !line.empty())
        std::fprintf(out, "%s\n", line.c_str());

    if (options.plan) {
        say_table(out, files, numbering, recordings, {});
        std::vector<std::int32_t> first_shots;
        std::int32_t shot = 1;
        for (const recording& r : recordings) {
            first_shots.push_back(shot);
            for (std::size_t i = r.first; i < r.first + r.count; ++i)
                if (settings[i].read) ++shot;
        }
        for (const recording& r : recordings) {
            std::fprintf(out, "would write: %s\n", shown(r.output).c_str());
            if (options.little_endian) {
                const std::string le = r.output.substr(0, r.output.size() - 4) + ".le.sgy";
                std::fprintf(out, "would write: %s\n", shown(le).c_str());
            }
        }
        say_plan(out, files, numbering, recordings, first_shots);
        return status::converted;
    }

    if (const std::string clash = clashing_output(recordings); !clash.empty()) {
        std::fprintf(out, "Two recordings would both be written to %s: nothing written\n",
                     shown(clash).c_str());
        return status::refused;
    }
    std::optional<keywords::keyword_table> dictionary;
    try {
        dictionary = options.dictionary.empty() ? keywords::load_keyword_table()
                                                : keywords::load_keyword_table(options.dictionary);
    } catch (const keywords::dictionary_error& error) {
        say_dictionary_missing(out, error);
        return status::refused;
    }
    if (!options.notes && !options.output_folder.empty()) {
        if (const int error = platform::make_folders(options.output_folder); error != 0) {
            std::fprintf(out, "%s: %s\n", shown(options.output_folder).c_str(),
                         platform::error_text(error).c_str());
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
        }
    } catch (const output_failed& failed) {
        std::fprintf(out, "%s: %s\n", shown(failed.name).c_str(),
                     platform::error_text(failed.error_number).c_str());
        account.worst(status::write_failed);
    } catch (const interrupted& stop) {
        ended_by_signal = stop.signal_number;
        return 128 + stop.signal_number;
    }
    if (options.notes) {
        say_notes(out, account);
        return account.status;
    }
    say_table(out, files, numbering, recordings, traces);
    for (const std::string& line : account.problems)
        std::fprintf(out, "%s\n", line.c_str());
    for (const std::string& line : account.warnings)
        std::fprintf(out, "%s\n", line.c_str());
    if (!account.unmet_keywords.empty())
        std::fprintf(out, "%zu notes about the dictionary: %s lists them\n",
                     account.unmet_keywords.size(), notes_command(options).c_str());
    return account.status;
}

}  // namespace trimbora::line
