/*
 * Scans a recording's files for their strings, turns the report into dictionary text, and writes
 * that text through a staged output that takes its name only on commit. The functions share no
 * state; path and text go between them as plain values.
 */
#include "line/suggested_dictionary.h"

#include <cerrno>

#include "line/standard_writer.h"
#include "platform/files.h"
#include "platform/staged_output.h"
#include "suggestion/default_dictionary.h"
#include "suggestion/suggest.h"
#include "suggestion/survey_scan.h"

namespace trimbora::line {

std::string suggested_dictionary(const std::vector<line_file>& files,
                                 const numbered_line& numbering, const recording& r,
                                 const survey::walk_storage& storage) {
    std::vector<survey::listed_file> listed;
    // The same index picks the file and its number, so both lists must run in step: first 3 and
    // count 2 take entries 3 and 4.
    for (std::size_t i = r.first; i < r.first + r.count; ++i)
        listed.push_back({files[i].path, numbering.numbers[i]});
    // No dictionary: what is suggested depends on the strings alone.
    suggestion::survey_report report;
    // Read without a check, so the recording must hold at least one file.
    report.first_name = files[r.first].name;
    // The walk of the conversion says what goes wrong with a file; the scan only listens.
    suggestion::scan_files(report, listed, storage, [](const suggestion::file_problem&) {});
    return suggestion::suggestion_text(report, suggestion::default_dictionary_text);
}

std::string suggestion_path(const recording& r) {
    // The last four characters are taken to be the extension: "a/L1.sgy" gives
    // "a/L1.segykeyw.ord".
    return r.output.substr(0, r.output.size() - 4) + ".segykeyw.ord";
}

void write_suggestion(const std::string& path, const std::string& text) {
    platform::staged_output file = platform::open_staged_output(path);
    if (file.descriptor < 0) throw output_failed{path, file.error_number};
    std::size_t done = 0;
    while (done < text.size()) {
        const std::int64_t wrote =
            platform::write_some(file.descriptor, text.data() + done, text.size() - done);
        // Nothing was written, so the same bytes are tried again from `done`.
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            // A write of 0 bytes sets no errno, so it is reported as a full disk. The error is
            // saved before the discard, which could change errno.
            const int error = wrote < 0 ? errno : ENOSPC;
            platform::discard_staged_output(file);
            throw output_failed{path, error};
        }
        done += static_cast<std::size_t>(wrote);
    }
    if (const platform::staged_result result = platform::commit_staged_output(file); !result)
        throw output_failed{path, result.error_number};
}

}  // namespace trimbora::line
