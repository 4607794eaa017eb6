/*
 * Supplies the wording shared by the text and CSV reports for a file's fault and for where a
 * keyword occurs. For one fault, conversion_outcome tells what a conversion would do, fault_name
 * gives a fixed code and fault_words a phrase with the details. Their switches have no default and
 * fall through to a general word, so a new file_fault needs a case in all three.
 */
#include <string>

#include "strings/report.h"
#include "survey/exit_status.h"

namespace trimbora::strings {

namespace {
// The number is worked out by end_of and exit_status, so the wording follows any change made
// there.
std::string stops_with(seg2::format_fault fault) {
    return "stops with status " + std::to_string(survey::exit_status(survey::end_of(fault)));
}
}  // namespace

// A missing, cut or unknown-format file costs at most that file. The other five faults end the
// whole conversion; they are the ones that seg2::format_error brings to read_file.
std::string conversion_outcome(file_fault fault) {
    switch (fault) {
        case file_fault::missing:
            return "skips the file";
        // Both can turn up after some traces of the file have been written, and those traces stay
        // in the output.
        case file_fault::cut_short:
        case file_fault::data_format:
            return "skips the rest of the file";
        case file_fault::not_seg2:
            return stops_with(seg2::format_fault::not_seg2);
        case file_fault::too_many_traces:
            return stops_with(seg2::format_fault::too_many_traces);
        case file_fault::negative_trace_count:
            return stops_with(seg2::format_fault::negative_trace_count);
        case file_fault::bad_trace_block_id:
            return stops_with(seg2::format_fault::bad_trace_block_id);
        case file_fault::too_many_samples:
            return stops_with(seg2::format_fault::too_many_samples);
    }
    return "stops";
}

// A record with neither flag set would read as "trace", so at least one must have been set before.
std::string where_text(const keyword_record& record) {
    if (record.in_file_block && record.in_trace_blocks) return "file+trace";
    return record.in_file_block ? "file" : "trace";
}

// The result is a string literal, so it needs no freeing and stays valid. It goes out as the third
// field of the CSV file line.
const char* fault_name(file_fault fault) {
    switch (fault) {
        case file_fault::missing:
            return "missing";
        case file_fault::cut_short:
            return "cut_short";
        case file_fault::data_format:
            return "data_format";
        case file_fault::not_seg2:
            return "not_seg2";
        case file_fault::too_many_traces:
            return "too_many_traces";
        case file_fault::negative_trace_count:
            return "negative_trace_count";
        case file_fault::bad_trace_block_id:
            return "bad_trace_block_id";
        case file_fault::too_many_samples:
            return "too_many_samples";
    }
    return "fault";
}

// The converter's reason, where the walk gave one; a trace's own fault needs no summary before it.
std::string fault_words(const file_problem& problem) {
    const std::string where = problem.trace == 0 ? std::string("in the file descriptor block")
                                                 : "in trace " + std::to_string(problem.trace);
    const std::string detail = std::to_string(problem.detail);
    // Carries its own colon and is empty without a reason, so the cases that append it need no
    // test.
    const std::string reason = problem.reason.empty() ? "" : ": " + problem.reason;
    switch (problem.fault) {
        case file_fault::missing:
            return problem.reason.empty() ? "missing or unreadable" : problem.reason;
        case file_fault::cut_short:
            // For this fault the reason names the place of the damage, so it follows the word
            // "in".
            if (!problem.reason.empty()) return "cut short or damaged in " + problem.reason;
            return "cut short or damaged " + where +
                   " (it ends inside a block, or holds impossible lengths)";
        // Here, as for a bad trace block id and too many samples, a given reason replaces the
        // whole phrase instead of being added to it.
        case file_fault::data_format:
            if (!problem.reason.empty()) return problem.reason;
            return "data format code " + detail + " " + where + " is not 1 to 5";
        case file_fault::not_seg2:
            return "not SEG-2 data (no file descriptor block id)" + reason;
        // Worked through, -8180 * 4 + 65536 is 32816, and a quarter of that is 8204. A detail of 0
        // or more is printed as it is.
        case file_fault::too_many_traces:
            // The pointer block size (bytes 5-6) is an unsigned 16-bit field, read signed below
            // this report: 32816 bytes come as -8180 pointers, and print as the 8204 they are.
            return "more traces than its " +
                   std::to_string(problem.detail < 0 ? (problem.detail * 4 + 65536) / 4
                                                     : problem.detail) +
                   " trace pointers" + reason;
        case file_fault::negative_trace_count:
            return "a negative trace count (" + detail + ")" + reason;
        case file_fault::bad_trace_block_id:
            if (!problem.reason.empty()) return problem.reason;
            return "no trace descriptor block id " + where;
        case file_fault::too_many_samples:
            if (!problem.reason.empty()) return problem.reason;
            return std::to_string(problem.detail) + " samples " + where + ", more than 65535";
    }
    return "damaged";
}

}  // namespace trimbora::strings
