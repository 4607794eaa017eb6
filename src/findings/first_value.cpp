/*
 * Reads the first or second token of a string with a scanner started afresh each time; the results
 * are views that own no text, so use them briefly.
 */
#include "findings/first_value.h"

#include "keywords/token_scanner.h"

namespace trimbora::findings {

std::string_view keyword_of_string(std::string_view text) {
    keywords::token_scanner scanner{text};
    std::string_view token;
    scanner.next(keywords::spaces, token);
    return token;
}

std::string_view first_value(std::string_view text) {
    keywords::token_scanner scanner{text};
    std::string_view token;
    scanner.next(keywords::spaces, token);
    if (!scanner.next(keywords::spaces, token)) return {};
    return token;
}

}  // namespace trimbora::findings
