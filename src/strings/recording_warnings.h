#pragma once

#include <vector>

#include "strings/survey_report.h"
#include "strings/warnings.h"

namespace trimbora::strings {

// The traps of what the recorders wrote: a sample interval SEG-Y cannot hold, files of different
// settings in one output, values that are no listed word, keywords passed in silence by a shorter
// code-0 row, dates without a month, times that run backwards, text cards written twice.
void add_recording_warnings(const survey_report& report, std::vector<warning>& out);

}  // namespace trimbora::strings
