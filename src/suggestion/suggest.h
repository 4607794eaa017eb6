#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "suggestion/survey_report.h"

namespace trimbora::suggestion {

// A starting dictionary for the survey: the rows of `default_text` for the standard keywords it
// holds, with their comments; a code-0 row for every other keyword, its first value in a comment;
// and at each prefix trap a comment saying what happens and what to do. Where the survey holds a
// keyword's _UTC form as well, the row goes to that form, which meets only it.
std::string suggestion_text(const survey_report& report, std::string_view default_text);

// The same text on `out`.
void print_suggestion(std::FILE* out, const survey_report& report, std::string_view default_text);

}  // namespace trimbora::suggestion
