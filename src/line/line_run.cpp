/*
 * Finds and numbers the SEG-2 files, groups them into recordings, walks each recording into its
 * outputs and reports what came of it. run_line owns the account, the summary and the optional QC;
 * write_line takes the steps in order and returns early for a refusal, a plan or a signal. For
 * each recording, convert_recording drives survey::walk_survey with a recording_observer, which
 * passes the events on to the findings, the QC and the writers. Outputs are committed only once
 * their recording's walk is over. A pending signal travels as an `interrupted` exception up to
 * write_line, which says what became of the outputs.
 */
#include "line/line_run.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string_view>

#include "findings/conversion_findings.h"
#include "keywords/dictionary.h"
#include "line/file_numbers.h"
#include "line/first_trace_values.h"
#include "line/json_lines.h"
#include "line/line_files.h"
#include "line/line_qc.h"
#include "line/line_report.h"
#include "line/qc_report.h"
#include "line/ranked_findings.h"
#include "line/recordings.h"
#include "line/standard_writer.h"
#include "line/suggested_dictionary.h"
#include "platform/error_text.h"
#include "platform/files.h"
#include "platform/interrupts.h"
#include "platform/path_names.h"
#include "platform/version.h"
#include "suggestion/survey_scan.h"
#include "survey/survey_walk.h"
#include "survey/walk_storage.h"
#include "text/printable.h"
#include "words/fixed_texts.h"
#include "words/reasons.h"
#include "words/warning_text.h"

namespace trimbora::line {

namespace {

// Thrown between files or traces and caught in write_line, so that the walk and the writers unwind
// normally before the run returns 128 plus this number.
struct interrupted {
    int signal_number;
};

// A signal takes effect only where this is called: after a file has been announced, after a trace
// has gone to the writers, and in write_line after a recording's walk and after the last
// recording.
void stop_if_interrupted() {
    if (const int signal_number = platform::pending_interrupt()) throw interrupted{signal_number};
}

// The walk's listener for one recording: its records to the writers, its faults to the account.
struct recording_observer {
    recording_observer(line_account& to, suggestion::scan_listener& heard,
                       std::vector<standard_writer*> outputs, line_qc* checks)
        : account(to), facts(heard), writers(std::move(outputs)), qc(checks) {}

    line_account& account;
    suggestion::scan_listener& facts;  // what trimbora-strings would find in the same walk
    std::vector<standard_writer*> writers;
    line_qc* qc;  // null without --qc
    findings::conversion_watch watch;
    // The converter's reel header, held until the first trace shows what rev 2.1 adds to it.
    std::optional<segy::reel_header> reel;
    bool reel_written = false;           // by an earlier walk of the same recording
    standard_format::rev2_values first;  // the first trace's, once written
    // Set by run_stopped and cleared, with `files_done` and `shots`, before each walk; `traces`,
    // `reel_written` and `watch` run on over all the walks of the recording.
    bool stopped = false;
    std::size_t files_done = 0;  // files heard to their end in this walk
    std::int32_t shots = 0;      // files that wrote a trace
    std::uint64_t traces = 0;

    void file_begins(const survey::file_place& place) {
        facts.file_begins(place);
        findings::watch_file_begins(watch);
        if (qc) qc_file_begins(*qc);
        stop_if_interrupted();
    }
    void file_missing(const survey::missing_file& missing) {
        facts.file_missing(missing);
        account.problems.push_back(
            words::reason_line(shown(missing.name), words::open_failure_reason(missing)));
        account.worst(status::files_skipped);
        // A file that could not be opened counts as done, or the next walk would start too early
        // in the list.
        ++files_done;
    }
    void string_read(const survey::string_read& read) {
        facts.string_read(read);
        if (qc) qc_string_read(*qc, read);
    }
    void keyword_applied(const keywords::keyword_event& event) {
        facts.keyword_applied(event);
        findings::watch_keyword(watch, event);
        if (!event.row) {
            const std::string_view text = event.text;
            // Keyed by the text up to the first blank or tab, or all of it where there is neither:
            // "DELAY 0.000" and "DELAY 0.010" both count under DELAY, giving 2.
            ++account.unmet_keywords[std::string(text.substr(0, text.find_first_of(" \t")))];
        }
    }
    void file_start_kept() {
        facts.file_start_kept();
        findings::watch_file_start_kept(watch);
    }
    void trace_begins() {
        facts.trace_begins();
        findings::watch_trace_begins(watch);
        if (qc) qc_trace_begins(*qc);
    }
    void trace_described(const survey::described_trace& described) {
        facts.trace_described(described);
    }
    std::uint32_t* samples_place(std::uint32_t) { return nullptr; }
    void samples_decoded(const survey::decoded_samples& decoded) {
        if (qc) qc_samples_decoded(*qc, decoded);
    }
    void reel_header_ready(const survey::reel_ready& ready) {
        facts.reel_header_ready(ready);
        // A later walk over the rest of the recording may bring a reel header again. Once one is
        // written it must not be taken, or it would land in the middle of the traces.
        if (!reel_written) reel = ready.reel;
    }
    void trace_finished(const survey::finished_trace& trace) {
        facts.trace_finished(trace);
        // A trace without `by_conversion` is heard by the scan only: it reaches no writer, no QC
        // and no count.
        if (!trace.by_conversion) return;
        // The first converted trace supplies the values the reel header waits for, so the header
        // goes out here, ahead of that trace's own record. Where no such trace comes, this
        // observer writes no reel header.
        if (reel) {
            first = first_trace_values(watch.current, trace.written);
            for (standard_writer* w : writers)
                write_reel(*w, *reel, first);
            reel.reset();
            reel_written = true;
        }
        for (standard_writer* w : writers)
            write_trace_record(*w, trace.written, trace.samples, trace.sample_count);
        findings::watch_trace_written(watch, trace.file_name, trace.written, trace.sample_count);
        if (qc) qc_trace_finished(*qc, trace);
        ++traces;
        // Checked after the record has gone to each writer, so a signal met here finds the
        // standard and the little-endian output at the same trace.
        stop_if_interrupted();
    }
    void file_cut_short(const survey::cut_short_file& cut) {
        facts.file_cut_short(cut);
        account.problems.push_back(
            words::reason_line(shown(cut.name), words::cut_short_reason(cut)));
        account.worst(status::files_skipped);
    }
    void data_format_unknown(const survey::unknown_data_format& unknown) {
        facts.data_format_unknown(unknown);
        account.problems.push_back(
            words::reason_line(shown(unknown.name), words::data_format_reason(unknown)));
        account.worst(status::files_skipped);
    }
    // The converter would stop here; the line skips the file and goes on with the next.
    bool run_stopped(const survey::run_stop& stop) {
        facts.run_stopped(stop);
        account.problems.push_back(words::reason_line(shown(stop.name), words::stop_reason(stop)));
        account.worst(status::files_skipped);
        // Tells convert_recording to walk again from the files that remain; without it the loop
        // there would end with this walk.
        stopped = true;
        return false;
    }
    void file_ended(const survey::file_end& end) {
        facts.file_ended(end);
        if (qc) qc_file_ended(*qc, end);
        ++files_done;
        if (end.traces_written > 0) ++shots;
    }
};

// What a recording's walk wrote.
struct written_recording {
    std::uint64_t traces = 0;
    standard_format::rev2_values first;  // of its first trace
    std::uint16_t first_interval = 0;    // its 117-118, the whole microseconds
    // What its files' traces hold, for the findings of the whole line.
    std::vector<findings::file_facts> files;
};

// Walks one recording into its outputs; a file that would stop the converter is skipped and the
// walk goes on after it.
void convert_recording(const std::vector<line_file>& files, const numbered_line& numbering,
                       const recording& r, const keywords::keyword_table& dictionary,
                       const survey::walk_storage& storage, std::vector<standard_writer*> writers,
                       segy_revision revision, std::int32_t& shot, line_account& account,
                       written_recording& done, line_qc* qc) {
    suggestion::survey_report report;
    report.first_name = files[r.first].name;
    report.table = dictionary;
    report.has_dictionary = true;
    suggestion::scan_listener facts(report);
    recording_observer observer(account, facts, std::move(writers), qc);
    std::size_t next = r.first;
    const std::size_t end = r.first + r.count;
    // One pass unless a file stops the walk. With files 4 to 8, a walk that stops after two of
    // them are done goes on from 6, and the second pass lists only 6, 7 and 8.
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
        // Files that wrote no trace leave no hole in the shot numbers: starting at 1, three files
        // of which one wrote nothing leave `shot` at 3 for the next walk or recording.
        shot += observer.shots;
        // Moves on by at least one file: a walk that stopped before any file was counted as done
        // would otherwise start at the same place for ever.
        next += std::max<std::size_t>(observer.files_done, 1);
        if (!observer.stopped) break;
    }
    done.traces = observer.traces;
    done.first = observer.first;
    done.first_interval = observer.watch.first_interval;
    // The order matters: the listener finishes the report, rank_findings reads it, and only then
    // are its files moved out.
    facts.finish();
    for (const findings::conversion_finding& finding : observer.watch.found)
        account.warnings.push_back(words::warning_line(finding));
    const ranked_findings ranked = rank_findings(report, revision);
    done.files = std::move(report.files);
    // Named as the table names them.
    for (findings::file_facts& f : done.files)
        f.name = platform::own_name(f.name);
    add_once(account.warnings, ranked.values);
    add_once(account.notes, ranked.notes);
}

// What a signal leaves of an output not committed: the older file under its name as it was, or
// none; a part of it only where it is written in place.
std::string unwritten_line(const standard_writer& w) {
    using words::output_fate;
    // An output written in place with records in it is partial even if an older file had the name.
    // After that the older file decides, so one opened in place with nothing written yet counts as
    // left as it was.
    const output_fate fate = w.file.in_place && w.written > 0 ? output_fate::partial
                             : w.file.existed                 ? output_fate::left_as_it_was
                                                              : output_fate::not_written;
    return words::output_fate_line(shown(w.name), fate);
}

// Where the whole microseconds that rev 1 readers take (3217-3218, 117-118) are not the exact
// interval of a rev 2.1 output: one line; empty where they are.
std::string rev1_fallback(const std::string& output, const written_recording& done) {
    // No line without a trace, without a known interval or where both values agree. An exact 62.5
    // held as 62 gives "interval 62.5 us is 62 in 3217-3218 and 117-118 for rev 1 readers".
    const double exact = done.first.exact_interval;
    if (done.traces == 0 || exact <= 0 || exact == done.first_interval) return {};
    char number[32];
    std::snprintf(number, sizeof number, "%.10g", exact);
    return shown(output) + ": interval " + number + " us is " +
           std::to_string(done.first_interval) + " in 3217-3218 and 117-118 for rev 1 readers";
}

}  // namespace

namespace {

// What the summary object says of the run.
struct line_summary {
    // Filled by write_line as it goes, so a run refused early keeps defaults, such as 0 files and
    // `recorder_numbers` true.
    std::size_t seg2_files = 0;
    std::size_t recordings = 0;
    std::uint64_t traces = 0;
    bool recorder_numbers = true;
};

int write_line(const line_options& options, line_account& account, line_summary& summary,
               int& ended_by_signal, std::optional<line_qc>& qc) {
    const bool folder = options.names.size() == 1 && platform::is_folder(options.names[0]);
    found_files found =
        folder ? find_folder_files(options.names[0]) : find_named_files(options.names);
    if (found.folder_unreadable) {
        say_message(account, "refused",
                    shown(options.names[0]) + ": " + platform::error_text(found.error_number));
        return status::refused;
    }
    // Said before the check for an empty list, so that a refusal for want of SEG-2 files comes
    // after the reasons why files were left out.
    say_left_out(account, found);
    if (found.seg2.empty()) {
        say_message(account, "refused", "No SEG-2 file: nothing to convert");
        return status::refused;
    }
    numbered_line numbering = number_files(found.seg2);
    // `files` refers into `found`, which must therefore stay as it is to the end of the function.
    // files[i], numbering.numbers[i] and settings[i] describe one file, and the recordings hold
    // indices into them, so nothing may be reordered or removed from here on.
    const std::vector<line_file>& files = found.seg2;
    summary.seg2_files = files.size();
    summary.recorder_numbers = numbering.kind == numbering_kind::recorder_numbers;

    survey::walk_storage storage;
    if (!survey::allocate_walk_storage(storage)) throw std::bad_alloc();
    std::vector<file_settings> settings;
    {
        // The reader works in buffers lent from `storage`; the block ends its life before the
        // walks borrow the same storage.
        const survey::walk_buffers buffers = survey::lend(storage);
        seg2::seg2_reader reader(buffers.input, seg2::input_buffer_size, buffers.trace_pointers,
                                 buffers.raw);
        // Under --plan the first trace is read whole too, to count the converter's shots.
        for (const line_file& file : files)
            settings.push_back(
                read_file_settings(reader, file.path, options.plan ? buffers.samples : nullptr));
    }
    const std::vector<recording> recordings =
        group_recordings(files, settings, options.output_folder);
    summary.recordings = recordings.size();
    check_name_numbers(files, settings, account);
    if (const std::string line = numbering_line(numbering); !line.empty())
        say_message(account, "numbering", line);

    // A plan returns before the dictionary is loaded and before any folder or output is made.
    if (options.plan) {
        std::vector<std::int32_t> first_shots;
        std::int32_t shot = 1;
        // The walk's count: every file that writes a trace is a shot, however its reading ends.
        for (const recording& r : recordings) {
            first_shots.push_back(shot);
            // Two files of which one writes no trace move `shot` from 1 to 2, so the next
            // recording's command starts at 2.
            for (std::size_t i = r.first; i < r.first + r.count; ++i)
                if (settings[i].writes_a_trace) ++shot;
        }
        const std::vector<std::string> commands =
            converter_commands(files, numbering, recordings, first_shots);
        say_table(account, files, numbering, recordings, {}, commands);
        if (account.json) return status::converted;
        for (const recording& r : recordings) {
            say_message(account, "plan", "would write: " + shown(r.output));
            if (options.suggest)
                say_message(account, "plan", "would write: " + shown(suggestion_path(r)));
            // Cuts the four characters of the extension, so "out/1000.sgy" becomes
            // "out/1000.le.sgy". The same expression names the file when it is opened below, and
            // the two must stay alike.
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
    // Holds a value once the block below is passed: an empty table with --suggest, which each turn
    // of the loop replaces before convert_recording reads it.
    std::optional<keywords::keyword_table> dictionary;
    try {
        if (options.suggest)
            dictionary.emplace();  // each recording's own, made as its turn comes
        else
            dictionary = options.dictionary.empty()
                             ? keywords::load_keyword_table()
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

    // Each entry is set only after its recording's outputs are committed. If a write fails, the
    // table still has a row for each recording, with 0 traces for the one that failed and those
    // after it.
    std::vector<std::uint64_t> traces(recordings.size(), 0);
    std::vector<std::string> fallbacks;
    std::vector<findings::file_facts> line_facts;  // every file's, in the line's order
    std::vector<std::string> unwritten;            // what a signal left of the outputs written
    std::int32_t shot = 1;
    try {
        for (std::size_t i = 0; i < recordings.size(); ++i) {
            const recording& r = recordings[i];
            // `writers` points into these two optionals, which live for one turn of the loop.
            // Under --notes both stay empty, and the walk then only gathers findings.
            std::optional<standard_writer> standard;
            std::optional<standard_writer> little;
            std::vector<standard_writer*> writers;
            if (!options.notes) {
                standard.emplace(
                    writer_options{.bytes = output_bytes::standard,
                                   .revision = options.revision,
                                   .ieee = options.ieee,
                                   .made = {.program = "trimbora-line",
                                            .version = platform::version,
                                            .first_file = platform::own_name(files[r.first].path),
                                            .files = r.count}});
                open_writer(*standard, r.output);
                writers.push_back(&*standard);
            }
            if (!options.notes && options.little_endian) {
                little.emplace(writer_options{.bytes = output_bytes::little_endian,
                                              .revision = options.revision,
                                              .ieee = false,
                                              .made = {}});
                open_writer(*little, r.output.substr(0, r.output.size() - 4) + ".le.sgy");
                writers.push_back(&*little);
            }
            std::string suggested;
            if (options.suggest) {
                // Loaded from its text by the file loader's own parser: no temporary file to
                // clash, linger or fill a disk, and the same rows a file of that text loads.
                suggested = suggested_dictionary(files, numbering, r, storage);
                dictionary = keywords::parse_keyword_table(suggested);
            }
            written_recording done;
            // What is left of the outputs has to be worked out in the handlers of this inner
            // block: the writers are destroyed before the outer handlers run.
            try {
                convert_recording(files, numbering, r, *dictionary, storage, writers,
                                  options.revision, shot, account, done, qc ? &*qc : nullptr);
                // A signal met after the last trace leaves the outputs uncommitted; one that
                // comes while the writer drains them still ends the run by it, the outputs whole.
                stop_if_interrupted();
            } catch (const interrupted&) {
                for (const standard_writer* w : writers)
                    unwritten.push_back(unwritten_line(*w));
                throw;
            } catch (const output_failed&) {
                // A write that a stopping signal broke off is the signal's, not the disk's.
                const int signal_number = platform::pending_interrupt();
                // Without a signal it is a plain write failure, which the outer handler reports.
                if (signal_number == 0) throw;
                for (const standard_writer* w : writers)
                    unwritten.push_back(unwritten_line(*w));
                throw interrupted{signal_number};
            }
            std::move(done.files.begin(), done.files.end(), std::back_inserter(line_facts));
            for (standard_writer* w : writers)
                commit_writer(*w);
            // Comes after the commits, so a commit that throws leaves no new suggestion beside its
            // outputs.
            if (options.suggest && !options.notes) write_suggestion(suggestion_path(r), suggested);
            traces[i] = done.traces;
            summary.traces += done.traces;
            if (standard && options.revision == segy_revision::rev2_1)
                if (std::string line = rev1_fallback(r.output, done); !line.empty())
                    fallbacks.push_back(std::move(line));
        }
        // Meets a signal that came while the last recording was being committed: the run still
        // ends by it, with nothing in `unwritten`.
        stop_if_interrupted();
    } catch (const output_failed& failed) {
        // A failed write ends the loop but not the report: the table and the problems and warnings
        // gathered so far still follow, and the status is raised to at least write_failed.
        account.problems.push_back(shown(failed.name) + ": " +
                                   platform::error_text(failed.error_number));
        account.worst(status::write_failed);
    } catch (const interrupted& stop) {
        // One line, as the converter ends: what became of the outputs being written.
        std::string became;
        for (const std::string& line : unwritten)
            became += (became.empty() ? "" : "; ") + line;
        if (became.empty())
            became = options.notes ? "nothing written" : "every output written whole";
        say_message(account, "interrupted", words::interrupted_line(became));
        ended_by_signal = stop.signal_number;
        // The shell's convention for a process ended by a signal: signal 2 gives 130. No table is
        // printed on this path.
        return 128 + stop.signal_number;
    }
    if (options.notes) {
        say_notes(account);
        return account.status;
    }
    // Compares files across the whole line, so it waits until the loop is over; `line_facts` is in
    // line order because the recordings are walked in order.
    add_once(account.warnings, line_value_warnings(line_facts));
    say_table(account, files, numbering, recordings, traces);
    for (const std::string& line : account.problems)
        say_message(account, "file", line);
    for (const std::string& line : account.warnings)
        say_message(account, "value", line);
    for (const std::string& line : fallbacks)
        say_message(account, "fallback", line);
    if (const std::size_t notes = account.unmet_keywords.size() + account.notes.size(); notes > 0)
        say_message(account, "notes",
                    std::to_string(notes) +
                        " notes about the dictionary: " + notes_command(options) + " lists them");
    return account.status;
}

}  // namespace

// The caller passes `ended_by_signal` as 0: it is written only on a signal, and a value left in it
// would keep the QC report from being said.
int run_line(const line_options& options, std::FILE* out, int& ended_by_signal) {
    // The values follow the order of line_account's members, so a member added or moved there has
    // to be matched here.
    line_account account{out, options.json, status::converted, {}, {}, {}, {}};
    line_summary summary;
    std::optional<line_qc> qc;
    // Without --qc `qc` stays empty and the observer gets a null pointer. The limits are in place
    // before the first file is walked.
    if (options.qc) qc.emplace().limits = options.qc_limits;
    // This local does not hide the namespace in `status::refused`: before `::` only namespaces,
    // types and templates are looked up.
    const int status = write_line(options, account, summary, ended_by_signal, qc);
    // Its findings are no status of the run's.
    if (qc && !ended_by_signal && status != status::refused)
        say_qc(account, *qc, finish_line_qc(*qc));
    // Written whatever write_line returned, so a JSON reader finds a summary at the end even after
    // a refusal or a signal, whose status is above 128.
    if (account.json) {
        json_object object;
        add(object, "type", "summary");
        add(object, "status", std::int64_t{status});
        add(object, "seg2_files", static_cast<std::int64_t>(summary.seg2_files));
        add(object, "recordings", static_cast<std::int64_t>(summary.recordings));
        add(object, "traces", static_cast<std::int64_t>(summary.traces));
        add(object, "recorder_numbers", summary.recorder_numbers);
        add(object, "dictionary_notes",
            static_cast<std::int64_t>(account.unmet_keywords.size() + account.notes.size()));
        std::fputs(line_of(object).c_str(), out);
    }
    return status;
}

}  // namespace trimbora::line
