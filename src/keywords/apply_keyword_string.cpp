#include "keywords/apply_keyword_string.h"

#include "keywords/keyword_functions.h"

namespace trimbora::keywords {

void carry_out(const keyword_entry& row, std::string_view text, segy::headers& headers,
               row_effect& effect) {
    switch (row.function_code) {
        case 0:
            break;
        case 1:
            store_scaled_value(row, text, headers.trace, effect);
            break;
        case 2:
            store_reel_code(row, text, headers.reel, effect);
            break;
        case 3:
            store_text_card(row, text, headers.reel, effect);
            break;
        case 4:
            store_trace_kind(row, text, headers.trace, effect);
            break;
        case 5:
            store_value_list(row, text, headers.trace, effect);
            break;
        case 6:
            store_acquisition_date(row, text, headers.trace, effect);
            break;
        default:
            effect.undefined_function = true;
            break;
    }
}

}  // namespace trimbora::keywords
