#pragma once

// Which SEG-Y standard a line's outputs follow. The one place it is chosen is
// chosen_revision (line_options.cpp); each revision's bytes are written by standard_writer.
namespace trimbora::line {

enum class segy_revision {
    rev2_1,  // the default: the exact interval, the time basis and the trace count from the line
    rev1,    // what trimbora then trimbora-standard write
};

}  // namespace trimbora::line
