/*
 * Has a companion program draw one shot of an output and reports how that went. The arguments
 * carry the record number, the folder and the QC limits that differ from the defaults; the
 * program's last output line is taken as the picture's path and its last error line as the reason
 * for a failure. An empty return means `written` holds the path; otherwise the return is the
 * reason and `written` is left alone.
 */
#include "line/watch_picture.h"

#include <charconv>

#include "platform/companion.h"
#include "platform/error_text.h"
#include "qc/threshold_options.h"

namespace trimbora::line {

namespace {

// The number as the shortest text that reads back as the same double, so that the picture's
// QC is the watch's to the last bit.
std::string exact_text(double value) {
    // The shortest form of a double takes at most 24 characters, as in -1.7976931348623157e+308,
    // so 32 are enough.
    char text[32];
    const auto [end, failed] = std::to_chars(text, text + sizeof text, value);
    return failed == std::errc() ? std::string(text, end) : std::to_string(value);
}

// The last line of `text` that holds anything, without its newline.
std::string last_line(const std::string& text) {
    // For "a\nb\n", `end` drops from 4 to 3, the newline before the line is found at 1, and the
    // one character from 2 is "b".
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r'))
        --end;
    const std::size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1));
}

}  // namespace

std::string picture_program() {
    return platform::companion_path("trimbora-look");
}

std::vector<std::string> picture_arguments(const std::string& output, std::int32_t field_record,
                                           const qc::thresholds& limits,
                                           const std::string& folder) {
    std::vector<std::string> arguments{"--qc"};
    // Limits equal to these are not passed on, so the picture matches the watch only while the
    // program started has the same defaults.
    const qc::thresholds defaults;
    for (const qc::threshold_option& option : qc::threshold_options) {
        // An option points at either a count or a number member of the thresholds; a null `count`
        // means `number` is the one to read.
        if (option.count ? limits.*option.count == defaults.*option.count
                         : limits.*option.number == defaults.*option.number)
            continue;
        arguments.emplace_back(option.name);
        arguments.push_back(option.count ? std::to_string(limits.*option.count)
                                         : exact_text(limits.*option.number));
    }
    // "--" keeps an output named like an option a name.
    for (const std::string& word : {std::string("--record"), std::to_string(field_record),
                                    std::string("-o"), folder, std::string("--"), output})
        arguments.push_back(word);
    return arguments;
}

std::string draw_watched_shot(const std::string& program, const std::string& output,
                              std::int32_t field_record, const qc::thresholds& limits,
                              const std::string& folder, std::string& written) {
    const platform::companion_run run =
        platform::run_companion(program, picture_arguments(output, field_record, limits, folder));
    // Tested first, as a program that never started has no status or output to judge.
    if (!run.started)
        return "cannot run " + program + ": " + platform::error_text(run.error_number);
    const std::string said = last_line(run.errors);
    // Tested before the status, so a run ended by a signal is not taken for a success, whatever it
    // printed.
    if (run.signal_number != 0)
        return program + " ended by signal " + std::to_string(run.signal_number) +
               (said.empty() ? "" : ": " + said);
    const std::string path = last_line(run.output);
    // Both are needed: status 0 without a path falls through to the failure texts below.
    if (run.status == 0 && !path.empty()) {
        written = path;
        return {};
    }
    // The program's own words come first, then the system error of the run, and the bare status
    // when neither is there.
    if (!said.empty()) return said;
    if (run.error_number != 0) return program + ": " + platform::error_text(run.error_number);
    return program + " ended with status " + std::to_string(run.status) + " and drew nothing";
}

}  // namespace trimbora::line
