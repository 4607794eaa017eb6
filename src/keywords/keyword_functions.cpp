#include "keywords/keyword_functions.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "keywords/decimal_product.h"
#include "keywords/token_scanner.h"
#include "text/lenient_number.h"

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

template <std::size_t N>
struct word_code {
    std::string_view words[N];
    std::int16_t codes[N];

    // The code of the first listed word equal to the token, byte for byte; -1 when none is.
    int find(std::string_view token) const {
        for (std::size_t i = 0; i < N; ++i)
            if (words[i] == token) return codes[i];
        return -1;
    }
};

constexpr word_code<8> reel_codes{{"AS_ACQUIRED", "CDP_GATHER", "CDP_STACK", "COMMON_OFFSET",
                                   "COMMON_RECEIVER", "COMMON_SOURCE", "METERS", "FEET"},
                                  {1, 2, 4, 3, 1, 1, 1, 2}};

constexpr word_code<5> trace_kinds{{"SEISMIC_DATA", "DEAD", "TEST_DATA", "UPHOLE", "RADAR_DATA"},
                                   {1, 2, 3, 5, 1}};

struct month_offset {
    std::string_view name;
    std::string_view digits;
    std::int16_t days_before;
};

// January, in whatever form, is absent: it adds nothing, like any unlisted month.
constexpr month_offset month_offsets[] = {
    {"FEB", "02", 31},  {"MAR", "03", 59},  {"APR", "04", 90},  {"MAY", "05", 120},
    {"JUN", "06", 151}, {"JUL", "07", 181}, {"AUG", "08", 212}, {"SEP", "09", 243},
    {"OCT", "10", 273}, {"NOV", "11", 304}, {"DEC", "12", 334}};

// The first word a value-list position p points at, truncate(p - offset) + 1; 0 when the
// position is not a number a record could hold.
long long position_word(double p, double offset) {
    const double whole = std::trunc(p - offset);
    if (!(whole > -1e6 && whole < 1e6)) return 0;
    return static_cast<long long>(whole) + 1;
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

void store_scaled_value(const keyword_entry& row, std::string_view text, segy::trace_header& trace,
                        row_effect& effect) {
    token_scanner scanner = after_keyword(text);
    std::string_view value;
    if (!scanner.next(spaces, value) || !segy::trace_header::holds(row.index)) return;
    const double factor = row.parameters[0];
    // Halves go up for either sign: -2.7 gives -3, -2.5 gives -2.
    const auto exact = exact_decimal_product(value, factor, decimal_rounding::half_up);
    const std::int64_t product =
        exact ? *exact : truncate_to_int64(std::floor(lenient_real(value) * factor + 0.5));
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
    constexpr std::size_t card_length = 80;
    constexpr std::size_t slot_spacing = 160;
    constexpr int last_slot = 23;  // the last whose 80 bytes end inside the 3600-byte record
    if (row.index < 1 || row.index > last_slot) return;
    unsigned char* card = reel.bytes.data() + (row.index - 1) * slot_spacing;
    const std::size_t length = std::min(text.size(), card_length);
    std::memcpy(card, text.data(), length);
    std::memset(card + length, 0, card_length - length);
    const std::size_t first_word = (row.index - 1) * slot_spacing / 2 + 1;
    record(effect, header_part::reel, value_form::text, first_word, card_length,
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
    if (mode < 0 || mode > 3) return;
    const std::string_view set = mode == 0 ? spaces_and_colons : spaces;
    const double factor = row.parameters[0];
    token_scanner scanner = after_keyword(text);
    std::string_view token;
    for (int n = 1; n <= 9 && scanner.next(set, token); ++n) {
        const double p = row.parameters[n];
        switch (mode) {
            case 0: {
                const long long word = position_word(p, 1.0);
                if (!segy::trace_header::holds(word)) break;
                put_word(trace, word, low16(truncate_to_int64(token_int(token) * factor)), effect);
                break;
            }
            case 1: {
                // Mode 1 counts its positions one word further on: p names the second word.
                const long long word = position_word(p, 2.0);
                if (!segy::trace_header::holds(word, 2)) break;
                put_bits32(trace, word, low32(truncate_to_int64(token_int(token) * factor)),
                           value_form::int32, effect);
                break;
            }
            case 2: {
                const long long word = position_word(p, 1.0);
                if (!segy::trace_header::holds(word, 2)) break;
                const auto exact =
                    exact_decimal_product(token, factor, decimal_rounding::toward_zero);
                const std::int64_t product =
                    exact ? *exact : truncate_to_int64(lenient_real(token) * factor);
                put_bits32(trace, word, low32(product), value_form::int32, effect);
                break;
            }
            case 3: {
                const long long word = position_word(p, 1.0);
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
    for (const month_offset& month : month_offsets) {
        if (month_token == month.name || month_token == month.digits) {
            day = static_cast<std::int16_t>(day + month.days_before);
            break;
        }
    }
    const auto year = static_cast<std::int16_t>(token_int(year_token));
    // Every fourth year is a leap year here, centuries included, and two-digit years as written.
    if (year % 4 == 0 && day > 59) day = static_cast<std::int16_t>(day + 1);
    put_word(trace, row.index, year, effect);
    put_word(trace, row.index + 1, day, effect);
}

}  // namespace trimbora::keywords
