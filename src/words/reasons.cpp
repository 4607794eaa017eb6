/*
 * Words the reason a file was skipped or a conversion stopped, from the event structs of the
 * survey walk. A reason leaves out the name of the file concerned; reason_line puts a name in
 * front of it. place_in_file supplies the position for files cut short, while stop_reason chooses
 * by fault and reads only the error members that fault uses.
 */
#include "words/reasons.h"

#include <cstdio>

#include "platform/error_text.h"
#include "seg2/seg2_file.h"

namespace trimbora::words {

std::string reason_line(std::string_view name, std::string_view reason) {
    std::string line(name);
    line.append(": ").append(reason);
    return line;
}

std::string place_in_file(survey::file_part part, std::int32_t trace) {
    // Built ahead of the switch for the three trace parts; the two file parts ignore it, so their
    // trace number of 0 never shows.
    const std::string in_trace = "trace " + std::to_string(trace);
    switch (part) {
        case survey::file_part::file_descriptor:
            return "file descriptor block";
        case survey::file_part::file_strings:
            return "file strings";
        case survey::file_part::trace_descriptor:
            return in_trace + " descriptor block";
        case survey::file_part::trace_strings:
            return in_trace + " strings";
        case survey::file_part::trace_data:
            return in_trace + " data block";
    }
    return "file";
}

std::string open_failure_reason(const survey::missing_file& missing) {
    // not_regular is tested first because error_number is 0 then, and its system text would
    // describe no error.
    std::string reason = missing.not_regular ? std::string("not a regular file")
                                             : platform::error_text(missing.error_number);
    // The two names are filled together, so testing one is enough. For 1001.dat the reason can end
    // "(there is 1001.DAT: give the first name with its extension, 1001.DAT)".
    if (!missing.other_case.empty())
        reason += " (there is " + missing.other_case +
                  ": give the first name with its extension, " + missing.other_case_first + ")";
    return reason;
}

std::string cut_short_reason(const survey::cut_short_file& cut) {
    const std::string place = place_in_file(cut.block, cut.trace);
    // Zero marks an impossible length, not a position. Without this test such a file would be
    // reported as ending before offset 0.
    if (cut.needed_offset == 0) return place + ": a string length of 1 or below 0";
    return place + ": offset " + std::to_string(cut.needed_offset) +
           " lies past the end of the file (" + std::to_string(cut.file_size) + " bytes)";
}

std::string data_format_reason(const survey::unknown_data_format& unknown) {
    return "trace " + std::to_string(unknown.trace) + " data format code " +
           std::to_string(unknown.code) + ", not 1 to 5";
}

std::string stop_reason(const survey::run_stop& stop) {
    const seg2::format_error& error = stop.error;
    const std::string in_trace = "trace " + std::to_string(stop.trace);
    switch (error.fault) {
        case seg2::format_fault::not_seg2: {
            // The lengths 0 and 1 are handled first, since the text below prints two bytes that so
            // short a file does not have.
            if (error.first_byte_count == 0) return "empty";
            if (error.first_byte_count == 1) return "1 byte long";
            char bytes[48];
            // With two hex digits a byte the text is 41 characters and a terminating zero, which
            // fits the 48.
            std::snprintf(bytes, sizeof bytes, "first two bytes %02X %02X, not 55 3A or 3A 55",
                          error.first_bytes[0], error.first_bytes[1]);
            return bytes;
        }
        case seg2::format_fault::too_many_traces:
        case seg2::format_fault::negative_trace_count: {
            // Both counts are given, because the fault lies in how they compare or in a sign. As
            // an example of the signed reading, a size of 40000 becomes -25536 in 16 bits.
            std::string reason = "pointer count " + std::to_string(error.pointer_count);
            // A sub-block size above 32767 is read as a negative number, and so is its count.
            if (error.pointer_count < 0)
                reason += " (a pointer sub-block of " +
                          std::to_string(static_cast<unsigned>(error.pointer_block_bytes)) +
                          " bytes, read as a signed number)";
            return reason + ", trace count " + std::to_string(error.trace_count);
        }
        case seg2::format_fault::bad_trace_block_id: {
            // The two bytes as read, least significant first: 84 C2 reads as c284.
            char id[24];
            std::snprintf(id, sizeof id, "%x", static_cast<unsigned>(error.detail));
            return in_trace + " descriptor block id " + id + ", not 4422 or 2244";
        }
        case seg2::format_fault::too_many_samples:
            // Names the limit itself, so the message follows seg2::max_samples when that changes.
            return in_trace + " holds " + std::to_string(error.detail) + " samples, more than " +
                   std::to_string(seg2::max_samples);
    }
    return "damaged";
}

}  // namespace trimbora::words
