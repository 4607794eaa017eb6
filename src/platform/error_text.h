#pragma once

#include <string>

namespace trimbora::platform {

// The system's words for a failure's errno (on Windows also for the Windows error codes that
// platform calls report, see windows_error), one line without its newline.
std::string error_text(int error_number);

}  // namespace trimbora::platform
