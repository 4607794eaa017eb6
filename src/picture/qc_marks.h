#pragma once

#include <iterator>
#include <string>
#include <vector>

#include "picture/colour.h"
#include "picture/gather.h"
#include "picture/legend.h"
#include "picture/record_checks.h"
#include "qc/record_measures.h"

namespace trimbora::look {

// Every kind of QC flag in the order a trace of several takes its colour and the legend lists
// them.
inline constexpr qc::trace_flag flags_in_order[] = {
    qc::trace_flag::dead,
    qc::trace_flag::weak,
    qc::trace_flag::wild,
    qc::trace_flag::clipped,
    qc::trace_flag::spike,
    qc::trace_flag::reversed,
    qc::trace_flag::noisy_before_time_zero,
};
static_assert(std::size(flags_in_order) == qc::trace_flag_count);

// The colours of each kind of QC flag: a pale shade behind the trace, a dark ink for its
// channel number, each kind its own hue. Dead is the pale red every dead trace is drawn in.
trace_mark mark_of(qc::trace_flag flag);

// The mark of each trace of `r`, in its order: the first of its flags in the order of
// qc::trace_flag (dead, weak, wild, clipped, spike, reversed, noisy before time 0); dead for a
// trace drawn dead (code 2 or all zero) whatever QC says; none for a trace without flag (an
// auxiliary trace among them).
std::vector<trace_mark> trace_marks(const record& r, const record_check& check);

// The legend of a record's QC: its verdict, then one row for each kind present with the
// channels it flags, those flagged so in every record of the file named apart.
legend qc_legend(const record& r, const record_check& check,
                 const std::vector<qc::line_fault>& line_faults);

}  // namespace trimbora::look
