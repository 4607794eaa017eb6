/*
 * Rebuilds a watch's memory from the taken lists and puts the last output back into a state where
 * shots can be added. The lists first restore the names, numbers and counters of all earlier
 * outputs. The files of the last one are then walked again to bring its encoder and end position
 * up to date, and the result is checked against what the list recorded. Where the two differ the
 * list wins, and the output is cut to the recorded end before anything new is written.
 */
#include "line/watch_resume.h"

#include <algorithm>
#include <cerrno>

#include "line/file_numbers.h"
#include "platform/files.h"

namespace trimbora::line {

namespace {

// Where a taken file is now: under its name, else under the name of a file of the folder with
// its bytes (renamed since); empty when neither.
std::string taken_file_now(const watch_state& s, const taken_file& file) {
    file_stamp now;
    const std::string path = path_of(s, file.name);
    // A file still under its own name is judged by size and time alone; when these differ it
    // counts as changed, and no search for a renamed copy follows.
    if (platform::file_stamp(path, now.size, now.modified))
        return now == file_stamp{file.size, file.modified} ? path : "";
    std::vector<std::string> names;
    platform::folder_entries(s.folder, names);
    std::vector<unsigned char> bytes;
    for (const std::string& name : names) {
        const std::string other = path_of(s, name);
        // The size is compared first, so that files of another length are never read.
        if (platform::file_stamp(other, now.size, now.modified) && now.size == file.size &&
            read_whole_file(other, now.size, bytes) &&
            content_sum(bytes.data(), bytes.size()) == file.content)
            return other;
    }
    return {};
}

}  // namespace

void resume_watch(watch_state& s) {
    const std::vector<taken_list> lists = read_taken_lists(s.options.output_folder);
    for (const taken_list& list : lists) {
        s.outputs.push_back(list.output);
        for (const taken_file& file : list.files) {
            s.taken[file.name] = file;
            // Files without traces use up no shot number, as when they were taken.
            if (file.traces > 0) ++s.shot;
            std::string prefix;
            const std::int32_t number = name_number(file.name, prefix);
            if (number >= 0) s.numbers_taken.emplace(number, file.name);
            // The highest order marks the file taken last, whichever list holds it; gaps in the
            // numbering are counted on from its number.
            if (file.order > s.order) {
                s.order = file.order;
                if (number >= 0) s.last_number = number;
            }
        }
    }
    if (lists.empty()) return;
    const taken_list& last = lists.back();
    watched_output& output = s.current.emplace();
    reopen_watched_output(output, last.output, output_options(s.options, last.files[0].name));
    std::uint64_t size = 0;
    platform::regular_file_size(output.descriptor, size);
    std::uint64_t recorded_traces = 0;
    bool same = true;
    std::int32_t shot = s.shot;
    // Steps back to the number the last output's first shot had: with 5 shots in all, 2 of them
    // here, s.shot is 6 and the replay starts at 4.
    for (const taken_file& file : last.files)
        if (file.traces > 0) --shot;
    for (const taken_file& file : last.files) {
        recorded_traces += file.traces;
        const std::string path = taken_file_now(s, file);
        if (path.empty()) {
            same = false;
            continue;
        }
        const file_settings settings = settings_of(s, path);
        if (settings.read && !output.has_settings) adopt_settings(output, settings);
        std::string prefix;
        const std::int32_t number = name_number(file.name, prefix);
        const taken_shot replayed =
            take_into(output, path, static_cast<std::int16_t>(std::max(number, 0)),
                      static_cast<std::int16_t>(shot), s.dictionary, s.storage, true);
        if (replayed.traces > 0) ++shot;
    }
    const std::uint64_t recorded_end = last.files.back().output_end;
    // Bytes the list counts on are missing, so nothing can be appended. The files stay in s.taken
    // and the path in s.outputs.
    if (size < recorded_end) {
        say(s, shown(output.path) +
                   ": shorter than the files taken into it; they are not taken "
                   "again, and the next file begins an output of its own");
        output.end = size;
        close_watched_output(output);
        s.current.reset();
        return;
    }
    if (!same || output.end != recorded_end) {
        say(s, shown(output.path) +
                   ": files taken into it have changed since; it goes on after its last whole "
                   "shot");
        // With a file gone or changed the replay's end and trace count cannot be relied on, so
        // both come from the list.
        output.end = recorded_end;
        output.encoder->traces = recorded_traces;
    }
    output.files = last.files.size();
    rewrite_reel_header(output);
    // A shot is written before its list entry, so a watch stopped between the two leaves bytes
    // past the recorded end. They are cut off here, and that file, being unlisted, is taken as
    // new.
    if (!platform::truncate_to(output.descriptor, output.end))
        throw output_failed{output.path, errno};
    say(s, "going on in " + shown(output.path) + " after " + std::to_string(s.taken.size()) +
               " files taken before");
}

}  // namespace trimbora::line
