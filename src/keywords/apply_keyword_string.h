#pragma once

#include <cstdio>

#include "keywords/keyword_table.h"
#include "segy/header_record.h"

namespace trimbora::keywords {

// Moves one SEG-2 string into the headers: every dictionary row whose name begins the string is
// carried out, in load order. Prints "No match found" when no row matched.
void apply_keyword_string(const keyword_table& table, const char* text, segy::headers& headers,
                          std::FILE* console);

}  // namespace trimbora::keywords
