#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "seg2/file_sequence.h"

namespace trimbora::run {

using seg2::build_input_name;
using seg2::file_sequence;
using seg2::highest_file_number;
using seg2::sequence_names;

// Accepts two or three arguments after the program name; ends the run with status 1 otherwise.
void check_argument_count(int argument_count, std::FILE* console);

// The sequence's rules (seg2/file_sequence.h), ending the run with its message: status 2 for a
// first name that does not fit the pattern.
sequence_names split_first_name(const char* first_seg2file, std::FILE* console);

// Status 1 for a sequence that would pass file number 32767, before anything is created.
file_sequence derive_file_sequence(std::int16_t first_number, const char* number_of_files,
                                   std::FILE* console);

// The shot number of the first converted file: the third argument as a 16-bit number, or 1.
std::int16_t derive_shot_number(const char* shot_number_argument);

}  // namespace trimbora::run
