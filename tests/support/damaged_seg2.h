#pragma once

#include <functional>
#include <ostream>
#include <string_view>
#include <vector>

#include "seg2/format_error.h"
#include "support/seg2_writer.h"

// The damaged SEG-2 files the tests read, written once: each case is a named damage done to a
// good file's recipe and then to its bytes, in the trace a test puts it in when it is a trace's.
// The tests of the reader, the walk, the converter and trimbora-strings draw their cases from it.
namespace trimbora::testing {

// Where the damage is.
enum class damaged_part {
    whole_file,  // not SEG-2 from its first byte
    file_descriptor,
    pointers,  // the trace pointer sub-block, part of the file descriptor block
    file_strings,
    trace_descriptor,
    trace_strings,
    trace_data,
};

// What reading the file makes of it.
enum class damage_effect {
    cut_short,            // a read needs a byte past the end: the file is skipped from there
    impossible_length,    // a string length of 1 or below 0: skipped like a file cut short
    unknown_data_format,  // the file ends at the trace; the run goes on
    format_error,         // the run stops (`fault`)
};

struct damaged_seg2 {
    const char* name;
    damaged_part part;
    damage_effect effect;
    seg2::format_fault fault = seg2::format_fault::not_seg2;  // for format_error
    // Each given the index of the damaged trace (0 for the first); `bytes` the layout of the
    // recipe as built.
    std::function<void(seg2_file&, std::size_t trace)> recipe = nullptr;
    std::function<void(std::vector<unsigned char>&, const seg2_layout&, std::size_t trace)> bytes =
        nullptr;

    bool in_trace() const {
        return part == damaged_part::trace_descriptor || part == damaged_part::trace_strings ||
               part == damaged_part::trace_data;
    }
};

// Failures name the case.
inline void PrintTo(const damaged_seg2& damage, std::ostream* os) {
    *os << damage.name;
}

// Every case. A recipe it damages has two traces at least, file strings, and strings and more
// than 5 bytes of data in the damaged trace.
const std::vector<damaged_seg2>& damaged_seg2_catalogue();
// The case of that name; throws std::invalid_argument for a name the catalogue lacks.
const damaged_seg2& damaged_seg2_case(std::string_view name);

// The good file's recipe with the damage done, in trace `trace` (from 1) for a trace's damage.
std::vector<unsigned char> build_damaged(const damaged_seg2& damage, seg2_file good, int trace = 1);
std::vector<unsigned char> build_damaged(const damaged_seg2& damage, seg2_file good, int trace,
                                         seg2_layout& layout);

}  // namespace trimbora::testing
