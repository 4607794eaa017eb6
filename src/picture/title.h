#pragma once

#include <string>

#include "picture/gather.h"

namespace trimbora::look {

// The recording's date and time as its first trace holds them (year, day of the year, hour,
// minute, second), with the calendar day when the day of the year is a real one:
// "1996 day 072 (12 Mar) 10:23:11", or "no date" when every field is zero.
std::string recording_time(const trace& t);

// The line above a record's picture: file, record number, energy source point, date and time.
std::string record_title(const std::string& file_name, const record& r);

}  // namespace trimbora::look
