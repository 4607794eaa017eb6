#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "segy/segy_reader.h"

namespace trimbora::look {

// Exit statuses: 0 every record asked for was drawn; 1 the file is not a SEG-Y file as trimbora
// or trimbora-standard write it, or holds no trace; 2 the command line is wrong; 3 a picture
// could not be written, or the file is cut short (drawn up to its last whole trace, the status
// trimbora-show gives such a file); 4 a record asked for is not in the file (the others were
// drawn); 5 the width or height asked for makes a picture larger than trimbora-look draws (the
// others were drawn); 6 drawing stopped because memory ran out or on another failure of the system.
// Of several, the last one met.
inline constexpr int status_input_refused = 1;
inline constexpr int status_usage = 2;
inline constexpr int status_output_failed = 3;
inline constexpr int status_not_whole = 3;
inline constexpr int status_record_missing = 4;
inline constexpr int status_picture_too_large = 5;
inline constexpr int status_stopped = 6;

// Why `file` could not be read; the exit status.
int report(std::FILE* console, const segy::read_error& e, const std::string& file);

void report_no_traces(std::FILE* console, const std::string& file);
// The file ends inside trace `cut.trace`: where, and up to where it is drawn (`last_trace` of
// record `last_record`; none when 0). The exit status.
int report_cut(std::FILE* console, const segy::read_error& cut, const std::string& file,
               std::uint64_t last_trace, std::int32_t last_record);
// --tmax could not shorten record `number`: its traces have no sample interval, or it begins at
// `first_ms`, not before the limit.
void report_limit_not_applied(std::FILE* console, const std::string& file, std::int32_t number,
                              double until_ms, bool no_interval, double first_ms);
// With --qc: a record of `samples` samples, more than QC measures at once, drawn unmarked.
void report_not_measured(std::FILE* console, const std::string& file, std::int32_t number,
                         std::size_t samples);
void report_missing(std::FILE* console, const std::string& file, std::int32_t number,
                    const std::vector<std::int32_t>& present);
void report_lengths(std::FILE* console, const std::string& file, std::int32_t number,
                    std::size_t shortest, std::size_t longest);
void report_too_large(std::FILE* console, const std::string& file, std::int32_t number,
                      double width, double height);
// A stopping signal arrived while `picture` was to be drawn or written: it is not; the
// pictures already listed are whole. The status of a failed write (the program then ends by the
// signal).
int report_interrupted(std::FILE* console, const std::string& file, int signal_number,
                       const std::string& picture);
void report_not_written(std::FILE* console, const std::string& file, std::int32_t number,
                        const std::string& why);

}  // namespace trimbora::look
