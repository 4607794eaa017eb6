#pragma once

#include <string>

#include "findings/asked_value.h"
#include "findings/conversion_findings.h"
#include "findings/dictionary_findings.h"
#include "findings/recording_findings.h"
#include "findings/survey_findings.h"

// The one wording of the warnings, shared by the programs that print them.
namespace trimbora::words {

// A value asked for, as a decimal: "62.5", "250", "-0.5"; a product formed in double precision
// with up to 10 significant digits.
std::string decimal_text(const findings::asked_value& asked);

// The converter's line at the end of its sequence, which trimbora-strings quotes:
// "Warning: 1001.dat: sample interval 62.5 us stored as 63 us (...)".
std::string warning_line(const findings::conversion_finding& finding);

// A trap of what the recorders wrote, as trimbora-strings' report says it.
std::string warning_text(const findings::recording_finding& finding);

// A dictionary line that cannot mean what it seems: "line 3 (DELAY): code 7 is not defined: ...".
std::string warning_text(const findings::line_finding& finding);

// What the dictionary's rows do with the survey's strings, as trimbora-strings' report says it.
std::string warning_text(const findings::survey_finding& finding);

}  // namespace trimbora::words
