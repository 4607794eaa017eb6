#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qc/line_reduction.h"
#include "qc/record_measures.h"

// A watch's picture of each shot it takes, as trimbora-look --qc draws that record of the output,
// marked with what the watch's own QC found. Built where cairo is; elsewhere it says so.
namespace trimbora::line {

// False where this build draws no pictures (no cairo).
bool pictures_drawn();

// What the watch's QC says of a shot: its flags as measured, its verdict once the line's faults
// so far are taken out, and those faults.
struct shot_marks {
    const qc::record_result* found = nullptr;
    bool bad = false, misfire = false;
    const std::vector<qc::line_fault>* line_faults = nullptr;
};

// Draws record `field_record` of the SEG-Y file `output` into `folder` as
// OUTPUT-NAME.record-N.png, written staged; its path in `written`. An empty string, or what went
// wrong.
std::string draw_watched_shot(const std::string& output, std::int32_t field_record,
                              const shot_marks& marks, const std::string& folder,
                              std::string& written);

// Frees what the drawing keeps for the whole process (fonts, their configuration), once the
// watch has drawn its last picture, so that no leak check counts it.
void release_picture_caches();

}  // namespace trimbora::line
