/*
 * Polls a folder and appends each finished SEG-2 file to an output, until a signal comes or, in a
 * single run, nothing is left to do. Setup comes first, then the resuming of earlier outputs, then
 * a loop of polls and waits. A poll lets a file through once it has settled, its blocks lie inside
 * it and its bytes are not those of a renamed file. Taking it writes the shot, records it in the
 * taken list, measures it, may have it drawn, and reports it. All steps share one watch_state,
 * whose sets of names keep messages from repeating. Failed outputs and signals arrive as
 * exceptions.
 */
#include "line/watch_run.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "keywords/dictionary.h"
#include "line/file_numbers.h"
#include "line/line_files.h"
#include "line/line_report.h"
#include "line/recordings.h"
#include "line/watch_folder.h"
#include "line/watch_output.h"
#include "line/watch_picture.h"
#include "line/watch_report.h"
#include "line/watch_resume.h"
#include "line/watch_state.h"
#include "line/watch_taken.h"
#include "platform/error_text.h"
#include "platform/files.h"
#include "platform/interrupts.h"
#include "platform/path_names.h"
#include "platform/version.h"
#include "qc/record_measures.h"
#include "seg2/whole_file.h"

namespace trimbora::line {

namespace {

// The recorder's numbers in the names: a number taken twice, and numbers skipped.
void note_number(watch_state& s, const std::string& name) {
    std::string prefix;
    const std::int32_t number = name_number(name, prefix);
    // Names without a number take no part in the check and leave the last number as it was.
    if (number < 0) return;
    // A repeated number is reported as such and never also as a gap. After 7, a file numbered 10
    // gives "8 to 9" and one numbered 9 gives just "8". A lower number not seen before passes
    // silently.
    if (const auto earlier = s.numbers_taken.find(number); earlier != s.numbers_taken.end())
        say(s, shown(name) + ": shot number " + std::to_string(number) + " again, after " +
                   shown(earlier->second));
    else if (s.last_number >= 0 && number > s.last_number + 1)
        say(s, "gap: no file numbered " + std::to_string(s.last_number + 1) +
                   (number - 1 > s.last_number + 1 ? " to " + std::to_string(number - 1) : "") +
                   " before " + shown(name));
    // emplace keeps the first name under a number, so a third file with it is again reported
    // against the first.
    s.numbers_taken.emplace(number, name);
    // Set even when the number went down, so the next gap is counted from the file taken last, not
    // from the highest.
    s.last_number = number;
}

// Into the current recording's output, or a new one where its settings are not the current's.
void take_file(watch_state& s, const line_file& file, std::int16_t number, const file_stamp& stamp,
               std::uint64_t content) {
    const file_settings settings = settings_of(s, file.path);
    watched_output* output = s.current ? &*s.current : nullptr;
    // Settings must be known on both sides to part two recordings. A file whose settings cannot be
    // read goes into the current output, and begins a new one just where there is none.
    const bool new_recording = !output || (settings.read && output->has_settings &&
                                           (settings.sample_count != output->sample_count ||
                                            settings.sample_interval != output->sample_interval));
    if (new_recording) {
        const std::string path =
            group_recordings({file}, {settings}, s.options.output_folder).front().output;
        // Checked before the current output is closed, so that a refused file leaves it open for
        // the next. The name goes into s.said, which makes later polls pass the file over.
        if (std::find(s.outputs.begin(), s.outputs.end(), path) != s.outputs.end()) {
            say(s, shown(file.name) + ": its recording would be written to " + shown(path) +
                       ", which holds an earlier one: not taken");
            s.said.insert(file.name);
            s.account.worst(status::files_skipped);
            return;
        }
        if (s.current) close_watched_output(*s.current);
        s.current.reset();
        output = &s.current.emplace();
        begin_watched_output(*output, path, output_options(s.options, file.name));
        // The list is begun together with its output, before any shot, as every shot taken below
        // adds an entry to it.
        if (!begin_taken_list(path)) throw output_failed{taken_list_path(path), errno};
        if (std::find(s.outputs.begin(), s.outputs.end(), path) == s.outputs.end())
            s.outputs.push_back(path);
    }
    // The recording's first file may have had no readable settings; a later one then supplies
    // them.
    if (settings.read && !output->has_settings) adopt_settings(*output, settings);
    note_number(s, file.name);

    // The shot goes into the output before its entry goes into the list. In the other order, a
    // stop between the two would leave a list naming a shot the output lacks.
    const taken_shot shot = take_into(*output, file.path, number, static_cast<std::int16_t>(s.shot),
                                      s.dictionary, s.storage, false);
    // output->end is now the end of this shot. The last such value in a list is where a later
    // watch cuts the output and goes on.
    const taken_file record{++s.order,   stamp.size, stamp.modified, shot.traces,
                            output->end, content,    file.name};
    if (!add_taken_file(output->path, record))
        throw output_failed{taken_list_path(output->path), errno};
    s.taken[file.name] = record;
    ++s.files_taken;
    s.traces += shot.traces;
    std::string line = shown(file.name) + ": ";
    if (shot.traces > 0)
        line += "shot " + std::to_string(s.shot) + ", FFID " + std::to_string(shot.field_record) +
                ", " + std::to_string(shot.traces) + " traces to " + shown(output->path);
    else
        line += "no trace to " + shown(output->path);
    // Raised after the line above has used it, and just for files that gave traces, so shot
    // numbers run without holes.
    if (shot.traces > 0) ++s.shot;

    watched_record record_read;
    // The walk storage is lent again for a second reading; the buffers that settings_of and
    // take_into used are free by now.
    const survey::walk_buffers buffers = survey::lend(s.storage);
    seg2::seg2_reader reader(buffers.input, seg2::input_buffer_size, buffers.trace_pointers,
                             buffers.raw);
    std::vector<std::string> faults;
    // A file that does not read to its end, or has no traces, gets no QC words and does not join
    // the line's records. Its shot stays in the output.
    const bool measured = read_watched_record(reader, file.path, buffers.samples, record_read) &&
                          !record_read.input.traces.empty();
    if (measured)
        line += "; QC " +
                watched_shot_words(s.measured,
                                   qc::measure_record(record_read.input, s.limits, s.measuring),
                                   s.limits, faults);
    // Drawing comes after the shot is written and listed, so a failure here changes the status and
    // the line's words but does not undo the taking.
    if (!s.options.pictures.empty() && shot.traces > 0) {
        // The output holds the shot by now: trimbora-look reads it back from there.
        std::string written;
        const std::string failure =
            draw_watched_shot(s.options.picture_program, output->path, shot.field_record, s.limits,
                              s.options.pictures, written);
        if (failure.empty())
            line += "; drawn in " + shown(written);
        else {
            line += "; not drawn: " + failure;
            s.account.worst(status::write_failed);
        }
    }
    // The shot's own line goes out first, then what belongs to it. Line faults and warnings leave
    // the status alone; problems raise it to files_skipped.
    say(s, line);
    for (const std::string& fault : faults)
        say(s, fault);
    for (const std::string& problem : shot.problems)
        say(s, problem);
    for (const std::string& warning : shot.warnings)
        say(s, warning);
    if (!shot.problems.empty()) s.account.worst(status::files_skipped);
}

// A taken file seen again: said once when it has changed since.
void look_at_taken(watch_state& s, const std::string& name, const seen_file& seen,
                   watch_clock::time_point now, watch_clock::duration settle) {
    const taken_file& taken = s.taken.at(name);
    // A file still being changed is left for a later poll, so the message comes once it has
    // settled. An unchanged stamp is the usual case and says nothing.
    if (s.said.contains(name) || !settled(seen, now, settle) ||
        seen.stamp == file_stamp{taken.size, taken.modified})
        return;
    say(s, shown(name) + ": changed after it was taken: not taken again");
    s.said.insert(name);
}

// A new file with the bytes of a taken one whose name is gone: that file renamed.
const taken_file* renamed_from(const watch_state& s, std::uint64_t size, std::uint64_t content) {
    // The old name must be gone from the folder: a copy lying beside its original is not a
    // renaming, and is taken as a file of its own.
    for (const auto& [name, taken] : s.taken)
        if (taken.size == size && taken.content == content && !s.view.files.contains(name))
            return &taken;
    return nullptr;
}

// What a poll tells the loop in run_watch: under --once the watch ends after a poll with neither
// of these set.
struct poll_result {
    bool took = false;
    bool waiting = false;  // a file has not stood still for the settling time yet
};

// Goes through the folder once and takes what is ready. The tests run from cheap to costly: names
// already dealt with, then settling, then reading the whole file for its blocks and content sum. A
// file that fails one is looked at again in the next poll, unless its name has been put into
// s.said.
poll_result poll(watch_state& s, watch_clock::duration settle) {
    poll_result result;
    const watch_clock::time_point now = watch_clock::now();
    found_files found = poll_folder(s.view, s.folder, now);
    if (found.folder_unreadable) return result;
    for (const left_out_file& file : found.left_out) {
        const auto seen = s.view.files.find(file.name);
        // A file that does not look like SEG-2 may just be unfinished, so it is not reported until
        // it has settled, and counts as waiting until then.
        if (seen == s.view.files.end() || !settled(seen->second, now, settle)) {
            result.waiting = true;
            continue;
        }
        if (!s.said_left_out.insert(file.name).second) continue;
        // Wrapped in a list of its own, so that say_left_out reports this file alone and not the
        // others found with it.
        found_files one;
        one.left_out.push_back(file);
        say_left_out(s.account, one);
        std::fflush(s.account.out);
    }
    // Numbered over all files found, before any is passed over, so that numbers[i] belongs to
    // seg2[i] in the loop below.
    const numbered_line numbering = number_files(found.seg2);
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i < found.seg2.size(); ++i) {
        const line_file& file = found.seg2[i];
        const auto seen = s.view.files.find(file.name);
        if (seen == s.view.files.end()) continue;
        if (s.taken.contains(file.name)) {
            look_at_taken(s, file.name, seen->second, now, settle);
            continue;
        }
        if (s.said.contains(file.name)) continue;
        if (!settled(seen->second, now, settle)) {
            result.waiting = true;
            continue;
        }
        // result.waiting stays false here: a file cut off for good would otherwise keep a --once
        // watch from ending.
        if (!read_whole_file(file.path, seen->second.stamp.size, bytes) ||
            !seg2::blocks_inside(bytes.data(), bytes.size())) {
            // Said once while watching on: a recorder that stopped in the middle of a file
            // shows here. Under --once the end of the watch says it.
            if (s.not_whole.insert(file.name).second && !s.options.once)
                say(s, shown(file.name) + ": not whole yet (its blocks point past its end)");
            continue;
        }
        // The file may have been short in an earlier poll; without this it would be named again at
        // the end.
        s.not_whole.erase(file.name);
        const std::uint64_t content = content_sum(bytes.data(), bytes.size());
        if (const taken_file* before = renamed_from(s, bytes.size(), content)) {
            say(s, shown(file.name) + ": " + shown(before->name) +
                       " renamed, taken before: not taken again");
            s.said.insert(file.name);
            continue;
        }
        // A signal is looked for before a file is begun, so that one which came during the last
        // file stops the watch between two shots.
        stop_if_interrupted();
        take_file(s, file, numbering.numbers[i], seen->second.stamp, content);
        result.took = true;
    }
    return result;
}

// Sleeps for `period`, waking for a stopping signal.
void wait_for_next_poll(watch_clock::duration period) {
    const watch_clock::time_point until = watch_clock::now() + period;
    // Slept in slices of at most 20 ms, so a signal is noticed soon even when the period is a
    // second.
    while (watch_clock::now() < until) {
        stop_if_interrupted();
        std::this_thread::sleep_for(std::min<watch_clock::duration>(std::chrono::milliseconds(20),
                                                                    until - watch_clock::now()));
    }
}

void say_summary(watch_state& s) {
    say(s, "watched: " + std::to_string(s.files_taken) + " files taken, " +
               std::to_string(s.traces) + " traces");
}

}  // namespace

int run_watch(const line_options& options, std::FILE* out, int& ended_by_signal) {
    // The status starts as converted; later calls to account.worst record what went wrong on the
    // way.
    line_account account{out, options.json, status::converted, {}, {}, {}, {}};
    watch_state s(options, account);
    s.folder = options.names.front();
    if (!platform::is_folder(s.folder)) {
        say_message(account, "refused", shown(s.folder) + ": not a folder");
        return status::refused;
    }
    try {
        s.dictionary = options.dictionary.empty()
                           ? keywords::load_keyword_table()
                           : keywords::load_keyword_table(options.dictionary);
    } catch (const keywords::dictionary_error& error) {
        say_dictionary_missing(account, error);
        return status::refused;
    }
    // Both folders are made before the first poll, so one that cannot be made refuses the run
    // before any file is taken. An empty name stands for no folder to make.
    for (const std::string& folder : {options.output_folder, options.pictures})
        if (!folder.empty())
            if (const int error = platform::make_folders(folder); error != 0) {
                say_message(account, "refused", shown(folder) + ": " + platform::error_text(error));
                return status::refused;
            }
    if (!survey::allocate_walk_storage(s.storage)) throw std::bad_alloc();
    const auto settle = std::chrono::duration_cast<watch_clock::duration>(
        std::chrono::duration<double>(options.settle));
    // Every second, or as often as the settling time asks when it is shorter.
    const watch_clock::duration period =
        std::min<watch_clock::duration>(std::chrono::seconds(1), settle / 2);
    try {
        resume_watch(s);
        for (;;) {
            stop_if_interrupted();
            const poll_result polled = poll(s, settle);
            // A poll that took something is followed by another, since more files may have come in
            // the meantime.
            if (options.once && !polled.took && !polled.waiting) break;
            // At least 10 ms, since a settling time of 0 gives a period of 0 and the loop would
            // spin. A settling time of 0.5 s gives polls 250 ms apart, one of 4 s gives one
            // second.
            wait_for_next_poll(
                std::max<watch_clock::duration>(period, std::chrono::milliseconds(10)));
        }
    } catch (const output_failed& failed) {
        // The watch ends, but goes on to the closing and the summary below.
        say_message(account, "file",
                    shown(failed.name) + ": " + platform::error_text(failed.error_number));
        account.worst(status::write_failed);
    } catch (const watch_interrupted& stop) {
        // The open output is closed first, so the shots taken so far are kept. The exit status
        // follows the shell's custom: signal 2 gives 130.
        if (s.current) close_watched_output(*s.current);
        say_summary(s);
        ended_by_signal = stop.signal_number;
        return 128 + stop.signal_number;
    }
    if (s.current && !close_watched_output(*s.current)) {
        say_message(account, "file", shown(s.current->path) + ": " + platform::error_text(errno));
        account.worst(status::write_failed);
    }
    // Files that settled but never became whole; under --once this is the first word of them.
    for (const std::string& name : s.not_whole)
        if (!s.taken.contains(name)) {
            say(s, shown(name) + ": its blocks point past its end: not taken");
            account.worst(status::files_skipped);
        }
    say_summary(s);
    return account.status;
}

}  // namespace trimbora::line
