#include "keywords/keyword_functions.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "keywords/decimal_product.h"
#include "keywords/token_scanner.h"
#include "keywords/word_codes.h"
#include "text/lenient_number.h"
#include "text/printable.h"

namespace trimbora::keywords {

using text::lenient_int;
using text::lenient_real;
using text::truncate_to_int64;

namespace {

std::int32_t token_int(std::string_view token) {
    return lenient_int(token);
}
double token_real(std::string_view token) {
    return lenient_real(token);
}

std::int16_t low16(std::int64_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}
std::uint32_t low32(std::int64_t value) {
    return static_cast<std::uint32_t>(value);
}

// A scanner positioned behind the keyword, where scanner.next(spaces, ...) would leave it, which
// every scanning function takes first. Keywords run to twenty characters and more, so the
// library's search finds their end.
token_scanner after_keyword(std::string_view text) {
    token_scanner scanner{text};
    const std::size_t start = std::min(text.find_first_not_of(' '), text.size());
    const std::size_t end = text.find(' ', start);
    scanner.cursor = end == std::string_view::npos ? text.size() : end + 1;
    return scanner;
}

struct month_offset {
    std::string_view name;
    std::int16_t days_before;
};

// Index 0 is January; its name and number are recognised (so it is a month, not February) and
// add nothing.
constexpr month_offset month_offsets[] = {{"JAN", 0},   {"FEB", 31},  {"MAR", 59},  {"APR", 90},
                                          {"MAY", 120}, {"JUN", 151}, {"JUL", 181}, {"AUG", 212},
                                          {"SEP", 243}, {"OCT", 273}, {"NOV", 304}, {"DEC", 334}};

constexpr int february = 2;

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The month a token names, 1 to 12: a three-letter name in any letter case (Jun, jun, JUN), or
// a number of one or two digits (3, 03); 0 for anything else (13, June, 003, " 3").
int month_of(std::string_view token) {
    if (token.size() == 3 && !(token[0] >= '0' && token[0] <= '9')) {
        for (int m = 0; m < 12; ++m) {
            const std::string_view name = month_offsets[m].name;
            if (upper(token[0]) == name[0] && upper(token[1]) == name[1] &&
                upper(token[2]) == name[2])
                return m + 1;
        }
        return 0;
    }
    if (token.empty() || token.size() > 2) return 0;
    int number = 0;
    for (char c : token) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    return number >= 1 && number <= 12 ? number : 0;
}

// The Gregorian rule on the year as written: 1900 and 2100 are not leap years; 2000, 96 and 00
// are.
bool leap_year(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

void record(row_effect& effect, header_part header, value_form form, std::size_t word,
            std::uint16_t byte_count, std::int64_t value) {
    effect.stored[effect.count++] =
        stored_value{header, form, static_cast<std::uint16_t>(2 * word - 1), byte_count, value};
}

void put_word(segy::trace_header& trace, std::size_t word, std::int16_t value, row_effect& effect) {
    trace.set_word(word, value);
    record(effect, header_part::trace, value_form::int16, word, 2, value);
}

void put_bits32(segy::trace_header& trace, std::size_t word, std::uint32_t bits, value_form form,
                row_effect& effect) {
    trace.set_bits32(word, bits);
    const std::int64_t value = form == value_form::int32
                                   ? std::int64_t{static_cast<std::int32_t>(bits)}
                                   : std::int64_t{bits};
    record(effect, header_part::trace, form, word, 4, value);
}

}  // namespace

long long value_list_word(double p, int mode) {
    // Mode 1 counts its positions one word further on: p names the second word.
    const double whole = std::trunc(p - (mode == 1 ? 2.0 : 1.0));
    if (!(whole > -1e6 && whole < 1e6)) return 0;
    return static_cast<long long>(whole) + 1;
}

void store_scaled_value(const keyword_entry& row, std::string_view text, segy::trace_header& trace,
                        row_effect& effect) {
    token_scanner scanner = after_keyword(text);
    std::string_view value;
    if (!scanner.next(spaces, value) || !segy::trace_header::holds(row.index)) return;
    const double factor = row.parameters[0];
    // Halves go up for either sign: -2.7 gives -3, -2.5 gives -2.
    const std::int64_t product = scaled_product(value, factor, decimal_rounding::half_up);
    put_word(trace, row.index, low16(product), effect);
}

void store_reel_code(const keyword_entry& row, std::string_view text, segy::reel_header& reel,
                     row_effect& effect) {
    token_scanner scanner = after_keyword(text);
    std::string_view value;
    if (!scanner.next(spaces, value) || !segy::reel_header::holds(row.index)) return;
    const int code = reel_codes.find(value);
    if (code < 0) return;
    reel.set_word(row.index, static_cast<std::int16_t>(code));
    record(effect, header_part::reel, value_form::int16, row.index, 2, code);
}

void store_text_card(const keyword_entry& row, std::string_view text, segy::reel_header& reel,
                     row_effect& effect) {
    if (row.index < 1 || row.index > last_text_card) return;
    const std::size_t first_byte = text_card_first_byte(row.index);
    unsigned char* card = reel.bytes.data() + first_byte - 1;
    const std::size_t length = std::min(text.size(), text_card_bytes);
    // A control character (a NOTE's line feeds) would break the 80-column text header; it is
    // stored as a space. Bytes from 0x80 are the recorder's own characters and stay.
    for (std::size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        card[i] = text::is_control_byte(byte) ? ' ' : byte;
    }
    std::memset(card + length, 0, text_card_bytes - length);
    record(effect, header_part::reel, value_form::text, (first_byte + 1) / 2, text_card_bytes,
           static_cast<std::int64_t>(length));
}

void store_trace_kind(const keyword_entry& row, std::string_view text, segy::trace_header& trace,
                      row_effect& effect) {
    if (!segy::trace_header::holds(row.index)) return;
    // 1 unless the string names one of the listed kinds.
    std::int16_t kind = 1;
    token_scanner scanner = after_keyword(text);
    std::string_view value;
    if (scanner.next(spaces, value)) {
        const int code = trace_kinds.find(value);
        if (code >= 0) kind = static_cast<std::int16_t>(code);
    }
    put_word(trace, row.index, kind, effect);
}

void store_value_list(const keyword_entry& row, std::string_view text, segy::trace_header& trace,
                      row_effect& effect) {
    const int mode = row.index;
    const std::string_view set = mode == 0 ? spaces_and_colons : spaces;
    const double factor = row.parameters[0];
    token_scanner scanner = after_keyword(text);
    std::string_view token;
    for (int n = 1; n <= 9 && scanner.next(set, token); ++n) {
        effect.values_read = static_cast<std::uint8_t>(n);
        const double p = row.parameters[n];
        switch (mode) {
            case 0: {
                const long long word = value_list_word(p, mode);
                if (!segy::trace_header::holds(word)) break;
                put_word(trace, word, low16(truncate_to_int64(token_int(token) * factor)), effect);
                break;
            }
            case 1: {
                const long long word = value_list_word(p, mode);
                if (!segy::trace_header::holds(word, 2)) break;
                put_bits32(trace, word, low32(truncate_to_int64(token_int(token) * factor)),
                           value_form::int32, effect);
                break;
            }
            case 2: {
                const long long word = value_list_word(p, mode);
                if (!segy::trace_header::holds(word, 2)) break;
                const std::int64_t product =
                    scaled_product(token, factor, decimal_rounding::toward_zero);
                put_bits32(trace, word, low32(product), value_form::int32, effect);
                break;
            }
            case 3: {
                const long long word = value_list_word(p, mode);
                if (!segy::trace_header::holds(word, 2)) break;
                const float value = static_cast<float>(token_real(token) * factor);
                put_bits32(trace, word, std::bit_cast<std::uint32_t>(value), value_form::float32,
                           effect);
                break;
            }
        }
    }
}

void store_acquisition_date(const keyword_entry& row, std::string_view text,
                            segy::trace_header& trace, row_effect& effect) {
    token_scanner scanner = after_keyword(text);
    std::string_view day_token, month_token, year_token;
    if (!scanner.next(slashes, day_token) || !scanner.next(slashes, month_token) ||
        !scanner.next(spaces, year_token))
        return;
    if (!segy::trace_header::holds(row.index, 2)) return;
    auto day = static_cast<std::int16_t>(token_int(day_token));
    const int month = month_of(month_token);
    if (month != 0) day = static_cast<std::int16_t>(day + month_offsets[month - 1].days_before);
    const auto year = static_cast<std::int16_t>(token_int(year_token));
    // The leap day lies between 28 February and 1 March: a day in February never gets it, so
    // 29/FEB/1996 stays day 60 and 1/MAR/1996 is 61.
    if (day > 59 && leap_year(year) && month != february) day = static_cast<std::int16_t>(day + 1);
    put_word(trace, row.index, year, effect);
    put_word(trace, row.index + 1, day, effect);
}

}  // namespace trimbora::keywords
