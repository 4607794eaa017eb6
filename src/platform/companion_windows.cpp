#include <cerrno>

#include "platform/companion.h"

// This build runs no companion program: a caller finds none and says so.
namespace trimbora::platform {

std::string companion_path(const std::string&) {
    return {};
}

companion_run run_companion(const std::string&, const std::vector<std::string>&) {
    companion_run run;
    run.error_number = ENOSYS;
    return run;
}

}  // namespace trimbora::platform
