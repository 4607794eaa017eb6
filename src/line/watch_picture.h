#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qc/thresholds.h"

// A watch's picture of each shot it takes, drawn by the trimbora-look beside this program as
// trimbora-look --qc draws that record of the output, with the watch's own thresholds. This
// program draws nothing itself.
namespace trimbora::line {

// The trimbora-look in this program's folder, or empty where there is none to run.
std::string picture_program();

// trimbora-look's arguments for record `field_record` of `output`, drawn into `folder` with
// QC at `limits` (those that are not the defaults given).
std::vector<std::string> picture_arguments(const std::string& output, std::int32_t field_record,
                                           const qc::thresholds& limits, const std::string& folder);

// Runs `program` to draw that record into `folder` as OUTPUT-NAME.record-N.png; the path it
// wrote in `written`. An empty string, or why it was not drawn.
std::string draw_watched_shot(const std::string& program, const std::string& output,
                              std::int32_t field_record, const qc::thresholds& limits,
                              const std::string& folder, std::string& written);

}  // namespace trimbora::line
