#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "seg2/format_error.h"

// The converter's fixed texts about its inputs and their strings: the lines after a reason line,
// and what it says of a string the dictionary does not know. Each is given without its last line
// end, so that a companion can quote it.
namespace trimbora::words {

// After an input that cannot be opened.
std::string open_failure_lines(std::string_view name);
// After an input cut short or damaged.
std::string cut_short_line(std::string_view name);
// After a trace whose data format code is not 1 to 5.
std::string data_format_line(unsigned data_format_code);
// After the fault of an input that stops the run.
std::string stop_lines(const seg2::format_error& error);
// A string that meets no dictionary row.
std::string no_match_line(std::string_view text);
// A string that meets a row whose function code is undefined.
std::string undefined_function_line(int function_code);

// What became of an output a run did not finish: the existing file kept, no file made, or a file
// written in place holding part of the conversion.
enum class output_fate : std::uint8_t { left_as_it_was, not_written, partial };
// "1001.sgy not written", "1001.sgy left as it was", "1001.sgy holds a partial conversion".
std::string output_fate_line(std::string_view output_name, output_fate fate);
// The last line of a run a signal stopped: "Interrupted: " and what became of its output.
std::string interrupted_line(std::string_view what_became);

}  // namespace trimbora::words
