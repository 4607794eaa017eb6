#pragma once

#include <string>

#include "keywords/apply_keyword_string.h"

namespace trimbora::keywords {

// One line for each keyword event a program has something to say about, in the events' own
// terms: a string that no row matches, and a row whose function code stores nothing. (The
// converter's words for them are checked with its messages.)
inline void add_event_line(std::string& lines, const keyword_event& event) {
    if (!event.row)
        lines += "no row matches " + std::string(event.text) + "\n";
    else if (event.effect->undefined_function)
        lines += "function " + std::to_string(event.row->function_code) + " undefined\n";
}

}  // namespace trimbora::keywords
