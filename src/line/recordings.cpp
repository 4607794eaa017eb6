/*
 * Reads the settings of each file's first trace and splits a line's files into runs that share
 * them, each run to become one output. read_file_settings fills one entry per file;
 * group_recordings then takes files and entries in step and names the outputs, and clashing_output
 * looks for two runs that would write to the same path. Trouble in reading a file is not raised
 * here: the file is marked as unread and joins its neighbour.
 */
#include "line/recordings.h"

#include <set>
#include <string_view>
#include <utility>

#include "platform/path_names.h"
#include "seg2/format_error.h"
#include "text/lenient_number.h"

namespace trimbora::line {

namespace {

// The keyword of a string and its value after the spaces that follow it.
bool string_says(std::string_view text, std::string_view keyword, std::string& value) {
    // A text no longer than the keyword is turned down here, which also makes the character after
    // the keyword safe to index.
    if (text.size() <= keyword.size() || text.substr(0, keyword.size()) != keyword) return false;
    const char after = text[keyword.size()];
    // Without a space or tab here the text merely starts with the keyword, as a longer keyword
    // would, and must not count as a match.
    if (after != ' ' && after != '\t') return false;
    std::string_view rest = text.substr(keyword.size());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    // Takes the first word alone, so "SAMPLE_INTERVAL 0.002 s" gives "0.002". With no blank after
    // it, the search returns npos and substr takes the rest.
    const std::size_t end = rest.find_first_of(" \t\r\n");
    value = std::string(rest.substr(0, end));
    return true;
}

// A later string with the same keyword replaces the earlier value, so the order in which strings
// are fed in decides which one stands.
void note_string(file_settings& settings, std::string_view text) {
    std::string value;
    if (string_says(text, "SAMPLE_INTERVAL", value))
        settings.sample_interval = value;
    else if (string_says(text, "SHOT_SEQUENCE_NUMBER", value))
        settings.shot_sequence = text::leading_integer(value.c_str());
    else if (string_says(text, "RAW_RECORD", value))
        settings.raw_record = text::leading_integer(value.c_str());
}

bool same_settings(const file_settings& a, const recording& r) {
    // Intervals are compared as written, not as numbers: "0.002" and "0.0020" begin separate
    // recordings.
    return a.sample_count == r.sample_count && a.sample_interval == r.sample_interval;
}

}  // namespace

file_settings read_file_settings(seg2::seg2_reader& reader, const std::string& path,
                                 std::uint32_t* samples) {
    file_settings settings;
    // A file that does not open returns with `read` still false, which group_recordings takes as
    // unreadable.
    if (!seg2::open_seg2_file(reader, path)) return settings;
    const auto on_string = [&](std::string_view text) { note_string(settings, text); };
    try {
        // The file's strings must be read before the trace's, so that an interval given by the
        // trace overrides the file's.
        seg2::read_file_block(reader, on_string);
        if (seg2::read_next_trace_descriptor(reader) == seg2::trace_step::ready) {
            settings.sample_count = reader.trace.sample_count;
            // A trace's own interval is the one its header takes.
            seg2::read_trace_strings(reader, on_string);
            // Set before the samples are read: a file cut short within its first trace's samples
            // still has usable settings, but writes_a_trace stays false.
            settings.read = true;
            if (samples) {
                seg2::read_trace_samples(reader, samples);
                settings.writes_a_trace = true;
            }
        }
    } catch (const seg2::cut_short&) {
    } catch (const seg2::format_error&) {
    }
    // Reached after a normal read and after either caught error, so the reader is closed both ways
    // and can be used for the next file.
    seg2::close_seg2_file(reader);
    return settings;
}

// Needs one entry in `settings` for each file, in the same order. Files with settings A, A, B, A
// give three recordings with counts 2, 1 and 1, and the last has comes_back set.
std::vector<recording> group_recordings(const std::vector<line_file>& files,
                                        const std::vector<file_settings>& settings,
                                        const std::string& folder) {
    std::vector<recording> recordings;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const file_settings& s = settings[i];
        // A file whose settings cannot be read goes with the recording before it; the walk says
        // what is wrong with it.
        if (!recordings.empty() && (!s.read || same_settings(s, recordings.back()))) {
            // Only the latest recording can grow, so a recording is always the unbroken range of
            // `count` files starting at `first`.
            ++recordings.back().count;
            continue;
        }
        recording r;
        r.first = i;
        r.count = 1;
        r.sample_count = s.sample_count;
        r.sample_interval = s.sample_interval;
        for (const recording& earlier : recordings)
            if (s.read && same_settings(s, earlier)) r.comes_back = true;
        const std::string& name = files[i].name;
        // The name is cut at its first dot: "1001.a.dat" becomes "1001.sgy", and a name without a
        // dot is kept whole. Files that differ only after that dot can thus yield the same output.
        r.output = folder.empty()
                       ? name.substr(0, name.find('.')) + ".sgy"
                       : platform::path_in_folder(folder, name.substr(0, name.find('.')) + ".sgy");
        recordings.push_back(std::move(r));
    }
    // A recording begun by unreadable files takes the settings of the first file that has them.
    for (recording& r : recordings)
        if (!settings[r.first].read)
            for (std::size_t i = r.first; i < r.first + r.count; ++i)
                if (settings[i].read) {
                    r.sample_count = settings[i].sample_count;
                    r.sample_interval = settings[i].sample_interval;
                    break;
                }
    return recordings;
}

std::string clashing_output(const std::vector<recording>& recordings) {
    std::set<std::string> names;
    // insert reports false for a path already in the set, so the result is the first repeat in
    // recording order.
    for (const recording& r : recordings)
        if (!names.insert(r.output).second) return r.output;
    return {};
}

}  // namespace trimbora::line
