/*
 * Puts a name, a code or a fault into set wording and returns the text by value, with nothing
 * shared between calls. Where the wording depends on an enum, a switch picks it and a last return
 * covers a value outside the cases. Some texts hold line feeds inside them, so one returned string
 * can fill several console lines.
 */
#include "words/fixed_texts.h"

#include <cstdio>

#include "text/printable.h"

namespace trimbora::words {

std::string open_failure_lines(std::string_view name) {
    std::string lines = "*** SYSTEM REPORTS ERROR OPENING FILE ";
    lines.append(name).append("***\nSkipping to next file number.");
    return lines;
}

std::string cut_short_line(std::string_view name) {
    std::string line = "File ";
    line.append(name).append(" is cut short or damaged. Skipping to next file number.");
    return line;
}

std::string data_format_line(unsigned data_format_code) {
    return "Data type " + std::to_string(data_format_code) + " not available/valid";
}

// What error.detail holds depends on the fault: a count for the two trace count faults, the
// block's id for a bad trace block. It is therefore read only inside the case that knows its
// meaning.
std::string stop_lines(const seg2::format_error& error) {
    switch (error.fault) {
        case seg2::format_fault::not_seg2:
            return "Not SEG-2 data can not continue";
        case seg2::format_fault::too_many_traces:
            return "Number of traces greater than number of trace pointers.\n"
                   "Number of pointers = " +
                   std::to_string(static_cast<int>(error.detail)) +
                   "\nDue to this inconsistency processing must stop";
        case seg2::format_fault::negative_trace_count:
            // The cast to int makes the count print with its minus sign.
            return "Number of traces " + std::to_string(static_cast<int>(error.detail)) +
                   " is negative. Processing must stop";
        case seg2::format_fault::bad_trace_block_id: {
            // The two bytes as read, least significant first: 84 C2 prints as c284.
            char id[24];
            // %x pads nothing, so an id of 0x0044 prints as 44. A 32-bit value takes at most 8
            // digits, well within the buffer.
            std::snprintf(id, sizeof id, "%x", static_cast<unsigned>(error.detail));
            return std::string("Not SEG-2 data. Can not process ") + id;
        }
        case seg2::format_fault::too_many_samples:
            return "I'm sorry. Your data contains more samples than I can handle";
    }
    return "Not SEG-2 data can not continue";
}

std::string no_match_line(std::string_view text) {
    // A NOTE's line feeds, or an escape sequence in a damaged file, must not forge lines.
    std::string line = "No match found for ";
    line.append(trimbora::text::printable_copy(text));
    return line;
}

std::string undefined_function_line(int function_code) {
    return "Function " + std::to_string(function_code) + " not defined.";
}

std::string output_fate_line(std::string_view output_name, output_fate fate) {
    std::string line(output_name);
    switch (fate) {
        case output_fate::left_as_it_was:
            return line + " left as it was";
        case output_fate::not_written:
            return line + " not written";
        case output_fate::partial:
            return line + " holds a partial conversion";
    }
    // Only a fate outside the three enumerators gets here.
    return line + " left as it was";
}

std::string interrupted_line(std::string_view what_became) {
    return "Interrupted: " + std::string(what_became);
}

}  // namespace trimbora::words
