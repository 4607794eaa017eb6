/*
 * Report texts get their printable form here, as a new string.
 */
#include "findings/shown_text.h"

#include "text/printable.h"

namespace trimbora::findings {

std::string printable(std::string_view text) {
    return text::printable_copy(text);
}

}  // namespace trimbora::findings
