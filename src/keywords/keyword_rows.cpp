/*
 * Packs each row into a record of bytes and turns such records back into a keyword_entry.
 * append_row writes the fields one after another into the last page and notes where the record
 * starts in `places`; the readers look that place up and decode from there. A record carries no
 * field marks, so read_row must take the fields in exactly the order and encoding that append_row
 * put them. The row's number is also part of the decoding, since the line number is stored
 * relative to it.
 */
#include "keywords/keyword_rows.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace trimbora::keywords {

namespace {

// Rows are appended to a page of this size; a row that does not fit in one has a page of its own.
constexpr std::size_t page_bytes = std::size_t{1} << 20;
constexpr int offset_bits = 24;  // page_bytes fits, and a page of its own starts at 0

// 10^22 is the last power of ten that a double holds exactly, so the table ends there.
constexpr double powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t decimal_places = std::size(powers_of_ten);
// Places run from 0 to 22, so 23 is free to mark raw bytes and a tag splits by modulo 24.
constexpr std::uint64_t as_bits = decimal_places;  // the tag of a parameter kept as its 8 bytes

// Seven bits a byte, lowest first, the high bit set on each byte but the last: 300 becomes AC 02.
void put_number(std::string& to, std::uint64_t value) {
    while (value >= 0x80) {
        to.push_back(static_cast<char>(value | 0x80));
        value >>= 7;
    }
    to.push_back(static_cast<char>(value));
}

// Leaves `at` behind the number. It stops only at a byte below 0x80, so `at` must stand where
// put_number began.
std::uint64_t take_number(const unsigned char*& at) {
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char byte = *at++;
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (byte < 0x80) return value;
    }
}

// Signed values as small unsigned ones: 0, -1, 1, -2, ... become 0, 1, 2, 3, ...
std::uint64_t zigzag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}
std::int64_t unzigzag(std::uint64_t value) {
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

// Unlike ==, tells -0 from 0 and finds a NaN equal to itself.
bool same_bits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Most parameters are written as short decimals (1000000, 0.001, -2.5): k / 10^e, which IEEE
// division rounds exactly as the text's conversion did. Kept that way only where it gives back
// the same bits (so never -0 or a NaN).
bool as_decimal(double value, std::int64_t& k, std::uint64_t& places) {
    if (!std::isfinite(value)) return false;
    // The fewest places win: for -2.5, e = 0 gives back -2 and fails, e = 1 gives k = -25.
    for (std::uint64_t e = 0; e < decimal_places; ++e) {
        const double scaled = std::nearbyint(value * powers_of_ten[e]);
        // A larger e only makes the product larger, so the search can end here.
        if (!(std::fabs(scaled) < 9007199254740992.0)) return false;  // 2^53: k exact
        const auto candidate = static_cast<std::int64_t>(scaled);
        if (same_bits(static_cast<double>(candidate) / powers_of_ten[e], value)) {
            k = candidate;
            places = e;
            return true;
        }
    }
    return false;
}

void put_parameter(std::string& to, double value) {
    std::int64_t k = 0;
    std::uint64_t places = 0;
    if (as_decimal(value, k, places)) {
        // -2.5 (k = -25, one place) becomes 49 * 24 + 1 = 1177, two bytes. With k below 2^53 the
        // product stays below 2^59 and cannot overflow.
        put_number(to, zigzag(k) * (decimal_places + 1) + places);
        return;
    }
    put_number(to, as_bits);
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int b = 0; b < 8; ++b)
        to.push_back(static_cast<char>(bits >> (8 * b)));
}

double take_parameter(const unsigned char*& at) {
    const std::uint64_t tag = take_number(at);
    const std::uint64_t places = tag % (decimal_places + 1);
    if (places == as_bits) {
        std::uint64_t bits = 0;
        for (int b = 0; b < 8; ++b)
            bits |= static_cast<std::uint64_t>(*at++) << (8 * b);
        return std::bit_cast<double>(bits);
    }
    // 1177 gives back 1177 / 24 = 49, so k = -25, and one place: -25 / 10.
    return static_cast<double>(unzigzag(tag / (decimal_places + 1))) / powers_of_ten[places];
}

const unsigned char* record_of(const keyword_rows& rows, std::size_t row) {
    const std::uint64_t place = rows.places[row];
    const std::string& page = rows.pages[place >> offset_bits];
    return reinterpret_cast<const unsigned char*>(page.data()) +
           (place & ((std::uint64_t{1} << offset_bits) - 1));
}

}  // namespace

void append_row(keyword_rows& rows, const keyword_entry& row) {
    std::string record;
    put_number(record, row.name.size());
    record += row.name;
    // Modulo 2^64 both ways, so that any line number comes back, 0 for a row built in code too.
    put_number(record, zigzag(static_cast<std::int64_t>(
                           static_cast<std::uint64_t>(row.line_number) - rows.places.size() - 1)));
    put_number(record, zigzag(row.function_code));
    put_number(record, zigzag(row.index));
    // Zeros between other parameters are kept, as position counts; a trailing -0 is kept too,
    // because its bits differ from those of 0.
    std::size_t count = max_parameters;
    while (count > 0 && same_bits(row.parameters[count - 1], 0.0))
        --count;
    record.push_back(static_cast<char>(count));
    for (std::size_t p = 0; p < count; ++p)
        put_parameter(record, row.parameters[p]);

    // A record longer than a page leaves that page over-full, so the next row opens another and
    // offsets never pass page_bytes.
    if (rows.pages.empty() || rows.pages.back().size() + record.size() > page_bytes) {
        rows.pages.emplace_back();
        // Room is taken up front so that appending does not reallocate the page under views from
        // name_of.
        rows.pages.back().reserve(std::max(page_bytes, record.size()));
    }
    std::string& page = rows.pages.back();
    // The offset is the page's size before the record is added, so this must come before the
    // append.
    rows.places.push_back(static_cast<std::uint64_t>(rows.pages.size() - 1) << offset_bits |
                          page.size());
    page += record;
}

std::string_view name_of(const keyword_rows& rows, std::size_t row) {
    const unsigned char* at = record_of(rows, row);
    const std::uint64_t size = take_number(at);
    return {reinterpret_cast<const char*>(at), static_cast<std::size_t>(size)};
}

void read_row(const keyword_rows& rows, std::size_t row, keyword_entry& into) {
    const unsigned char* at = record_of(rows, row);
    const auto size = static_cast<std::size_t>(take_number(at));
    into.name.assign(reinterpret_cast<const char*>(at), size);
    at += size;
    into.line_number =
        static_cast<std::size_t>(static_cast<std::uint64_t>(unzigzag(take_number(at))) + row + 1);
    into.function_code = static_cast<std::int16_t>(unzigzag(take_number(at)));
    into.index = static_cast<std::int16_t>(unzigzag(take_number(at)));
    const std::size_t count = *at++;
    // `into` may still hold an earlier row's parameters, and the record leaves out trailing zeros.
    into.parameters.fill(0.0);
    for (std::size_t p = 0; p < count; ++p)
        into.parameters[p] = take_parameter(at);
}

keyword_entry keyword_rows::operator[](std::size_t row) const {
    keyword_entry entry;
    read_row(*this, row, entry);
    return entry;
}

keyword_rows::operator std::vector<keyword_entry>() const {
    std::vector<keyword_entry> all(size());
    for (std::size_t r = 0; r < all.size(); ++r)
        read_row(*this, r, all[r]);
    return all;
}

}  // namespace trimbora::keywords
