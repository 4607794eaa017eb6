/*
 * Copies the C library's message for an errno into a string.
 */
#include <cstring>

#include "platform/error_text.h"

namespace trimbora::platform {

std::string error_text(int error_number) {
    return std::strerror(error_number);
}

}  // namespace trimbora::platform
