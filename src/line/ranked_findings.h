#pragma once

#include <string>
#include <vector>

#include "suggestion/survey_report.h"

// A recording's findings in the two ranks the report gives them, worded as trimbora-strings
// words them: those that say a value in the output is not what the strings say, then the notes
// about the dictionary itself.
namespace trimbora::line {

struct ranked_findings {
    std::vector<std::string> values;
    std::vector<std::string> notes;  // besides the keywords that meet no row, counted apart
};

// From the facts a scan gathered along the recording's walk. The interval SEG-Y cannot hold is
// left to the converter's own warning, and settings that differ to the recordings themselves.
ranked_findings rank_findings(const suggestion::survey_report& report);

// Adds each line not yet in `to`, in order.
void add_once(std::vector<std::string>& to, const std::vector<std::string>& lines);

}  // namespace trimbora::line
