#pragma once

#include <string>

#include "keywords/keyword_effect.h"

// Header places named the way the README's tables name them.
namespace trimbora::words {

// "trace 117-118", "reel 3213-3214", "reel bytes 161-240 (card 3)".
std::string field_name(keywords::header_part header, unsigned first_byte, unsigned byte_count);

}  // namespace trimbora::words
