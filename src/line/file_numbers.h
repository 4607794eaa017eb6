#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "line/line_files.h"

// The number each file of a line takes: the recorder's own, read from the names as the converter
// reads a first name, where every name fits one prefix without a value twice; else 1, 2, ... in
// the files' order.
namespace trimbora::line {

enum class numbering_kind {
    recorder_numbers,
    name_does_not_fit,  // `example`: the first name that does not
    mixed_prefixes,     // `example`: a name whose prefix is not the first one's
    value_twice,        // `example`: the second name of a value already taken
};

struct numbered_line {
    numbering_kind kind = numbering_kind::recorder_numbers;
    std::string example;
    std::vector<std::int16_t> numbers;  // one per file, in the files' order
    std::vector<std::int32_t> gaps;     // recorder numbers between the first and last not there
};

// A name's number as the converter reads a first name: the part before its first "." ends in a
// run of digits of value at most 32767. -1 where it does not fit; `prefix` is what comes before
// the run.
std::int32_t name_number(const std::string& name, std::string& prefix);

// Numbers the files; by recorder numbers the files are put in the order of their numbers.
numbered_line number_files(std::vector<line_file>& files);

}  // namespace trimbora::line
