#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace trimbora::keywords {

inline constexpr int max_parameters = 10;

// One dictionary line: a SEG-2 keyword prefix, what to do with a matching string, and where.
struct keyword_entry {
    std::string name;
    std::int16_t function_code = 0;
    std::int16_t index = 0;
    std::array<double, max_parameters> parameters{};
    std::size_t line_number = 0;  // in the dictionary file, from 1; 0 for a row built in code
};

// The rows of a dictionary as they are kept. A dictionary may hold millions of rows, and a
// keyword_entry takes some 130 bytes whatever its line says, so each row is packed into about as
// many bytes as its line: its name, then its line number (as the distance from its row number),
// code and index as variable-length integers, and its parameters up to the last one that is not
// zero, each as a decimal k / 10^e where that gives back the very same double, else its 8 bytes.
// The rows stand in pages that are never moved as the store grows, so that loading never holds
// two copies. A row is read back as a keyword_entry when asked for.
struct keyword_rows {
    std::vector<std::string> pages;
    std::deque<std::uint64_t> places;  // per row: its page (high bits) and offset in the page

    class iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = keyword_entry;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = keyword_entry;
        iterator(const keyword_rows& rows, std::size_t row) : rows_(&rows), row_(row) {}
        keyword_entry operator*() const { return (*rows_)[row_]; }
        iterator& operator++() {
            ++row_;
            return *this;
        }
        bool operator==(const iterator& other) const { return row_ == other.row_; }

      private:
        const keyword_rows* rows_;
        std::size_t row_;
    };

    std::size_t size() const { return places.size(); }
    bool empty() const { return places.empty(); }
    keyword_entry operator[](std::size_t row) const;
    iterator begin() const { return {*this, 0}; }
    iterator end() const { return {*this, size()}; }
    operator std::vector<keyword_entry>() const;
};

// Appends `row` as the next row.
void append_row(keyword_rows& rows, const keyword_entry& row);

// Row `row` read back into `into`, whose name keeps its storage.
void read_row(const keyword_rows& rows, std::size_t row, keyword_entry& into);

// The name of row `row`, where it is kept.
std::string_view name_of(const keyword_rows& rows, std::size_t row);

}  // namespace trimbora::keywords
