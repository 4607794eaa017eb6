#pragma once

#include <vector>

#include "picture/gather.h"

namespace trimbora::look {

// One scale for the whole record, so that amplitude differences between traces show, or one per
// trace, so that every trace fills its width.
enum class gain_mode { record, trace };

// The magnitude at `percentile` (0-100, nearest rank) of the finite values among `values`; when
// that is 0 (a mostly silent trace), the largest finite magnitude instead.
float clip_level(const std::vector<float>& values, double percentile);

// The amplitude drawn at full deflection for each trace of `r`, in trace order. Dead traces
// take no part in a record's scale. A level of 0 means the trace holds nothing to scale.
std::vector<float> clip_levels(const record& r, gain_mode mode, double percentile);

}  // namespace trimbora::look
