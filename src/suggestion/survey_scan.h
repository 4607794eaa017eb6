#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "seg2/file_sequence.h"
#include "suggestion/survey_report.h"
#include "survey/survey_walk.h"
#include "survey/walk_storage.h"

namespace trimbora::suggestion {

// Reads every file of the sequence as a conversion reads it, strings, samples and all, and carries
// out every string with `report.table` when it has a dictionary, keeping the headers as the
// converter keeps them, so that each trace's header is the one a conversion would write.
// `on_problem` hears of each file the conversion would not read whole, as it is met.
void scan_survey(survey_report& report, const seg2::sequence_names& names,
                 const seg2::file_sequence& sequence, const survey::walk_storage& buffers,
                 const std::function<void(const file_problem&)>& on_problem);

// The same over a list of files, each with the number a conversion gives it.
void scan_files(survey_report& report, const std::vector<survey::listed_file>& files,
                const survey::walk_storage& buffers,
                const std::function<void(const file_problem&)>& on_problem);

}  // namespace trimbora::suggestion
