/*
 * Turns the program's arguments into a run's names, file range and first shot number. A
 * sequence_error from the seg2 rules becomes a console message and a fatal_error, so the catch
 * blocks here do not come back with a value.
 */
#include "run/command_line.h"

#include <cstdint>

#include "run/messages.h"
#include "text/lenient_number.h"

namespace trimbora::run {

void check_argument_count(int argument_count, std::FILE* console) {
    // The count includes the program name, so 3 means two arguments.
    if (argument_count < 3 || argument_count > 4) fail_usage(console);
}

sequence_names split_first_name(const char* first_seg2file, std::FILE* console) {
    try {
        return seg2::split_first_name(first_seg2file);
    } catch (const seg2::sequence_error& error) {
        fail_invalid_name(console, error.name.c_str());
    }
}

file_sequence derive_file_sequence(std::int16_t first_number, const char* number_of_files,
                                   std::FILE* console) {
    try {
        return seg2::derive_file_sequence(first_number, number_of_files);
    } catch (const seg2::sequence_error& error) {
        fail_sequence_too_long(console, error.last_file_number);
    }
}

std::int16_t derive_shot_number(const char* shot_number_argument) {
    if (!shot_number_argument) return 1;
    // The number wraps to 16 bits: a parsed 40000 becomes -25536.
    return static_cast<std::int16_t>(
        static_cast<std::uint16_t>(text::lenient_int(shot_number_argument)));
}

}  // namespace trimbora::run
