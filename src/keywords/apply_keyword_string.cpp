#include "keywords/apply_keyword_string.h"

#include <cstring>
#include <string_view>

#include "keywords/keyword_functions.h"
#include "run/messages.h"

namespace trimbora::keywords {

void apply_keyword_string(const keyword_table& table, const char* text, segy::headers& headers,
                          std::FILE* console) {
    const std::string_view string(text, std::strlen(text));
    bool matched = false;
    for (const keyword_entry& row : table.entries) {
        if (!string.starts_with(row.name)) continue;
        matched = true;
        switch (row.function_code) {
            case 0:
                break;
            case 1:
                store_scaled_value(row, string, headers.trace);
                break;
            case 2:
                store_reel_code(row, string, headers.reel);
                break;
            case 3:
                store_text_card(row, string, headers.reel);
                break;
            case 4:
                store_trace_kind(row, string, headers.trace);
                break;
            case 5:
                store_value_list(row, string, headers.trace);
                break;
            case 6:
                store_acquisition_date(row, string, headers.trace);
                break;
            default:
                run::report_undefined_function(console, row.function_code);
                break;
        }
    }
    if (!matched) run::report_no_match(console, text);
}

}  // namespace trimbora::keywords
