#pragma once

#include "line/line_qc.h"
#include "line/line_report.h"

// What trimbora-line --qc says after its table: a line per record, the line's faults and
// checks, the thresholds used and a summary; in JSON a qc_record object per record and one
// qc_line object.
namespace trimbora::line {

void say_qc(const line_account& account, const line_qc& qc, const line_qc_report& report);

}  // namespace trimbora::line
