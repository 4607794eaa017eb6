#include "qc/record_input.h"

namespace trimbora::qc {

bool is_auxiliary(const trace_input& trace) {
    // SEG-Y codes 3-10: dummy, time break, uphole, sweep, timing, water break, gun signatures.
    if (trace.trace_id >= 3 && trace.trace_id <= 10) return true;
    // SEG-2 names seismic traces SEISMIC_DATA (DEAD ones are seismic channels the recorder
    // marked); TEST_DATA, UPHOLE, RADAR_DATA and any other name are not seismic.
    return !trace.trace_type.empty() && trace.trace_type != "SEISMIC_DATA" &&
           trace.trace_type != "DEAD";
}

}  // namespace trimbora::qc
