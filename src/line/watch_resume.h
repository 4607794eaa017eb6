#pragma once

#include "line/watch_state.h"

namespace trimbora::line {

// Goes on in the last output an earlier watch filled, as the taken lists beside the outputs say:
// its files walked again, nothing written, so that the next shot continues its counts and its
// reel header, and the output cut back to the last whole shot its list names. Throws
// output_failed.
void resume_watch(watch_state& s);

}  // namespace trimbora::line
