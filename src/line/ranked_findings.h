#pragma once

#include <string>
#include <vector>

#include "findings/survey_facts.h"
#include "line/segy_revision.h"
#include "suggestion/survey_report.h"

// A recording's findings in the two ranks the report gives them, worded as trimbora-strings
// words them: those that say a value in the output is not what the strings say, then the notes
// about the dictionary itself.
namespace trimbora::line {

struct ranked_findings {
    std::vector<std::string> values;
    std::vector<std::string> notes;  // besides the keywords that meet no row, counted apart
};

// From the facts a scan gathered along the recording's walk, for outputs of `revision`: what a
// rev 2.1 layout does to the text cards is a value warning only where rev 2.1 is written. The
// interval SEG-Y cannot hold is left to the converter's own warning, settings that differ to the
// recordings themselves, and offsets and delays to the line's own findings.
ranked_findings rank_findings(const suggestion::survey_report& report, segy_revision revision);

// What the files of the whole line show, across its outputs: offsets that are no whole unit and
// a delay that changes, each once with its files.
std::vector<std::string> line_value_warnings(const std::vector<findings::file_facts>& files);

// Adds each line not yet in `to`, in order.
void add_once(std::vector<std::string>& to, const std::vector<std::string>& lines);

}  // namespace trimbora::line
