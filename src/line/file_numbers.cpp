/*
 * Numbers a line's files in two attempts. The first reads every name in turn and stops at the
 * first that breaks a rule, leaving the reason and that name in the result. If it succeeds, files
 * and numbers are sorted together and the gaps listed; if not, the files keep their order and are
 * numbered by position.
 */
#include "line/file_numbers.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace trimbora::line {

// "shot0012.sg2" gives 12 and the prefix "shot". On -1 the prefix is left as it was.
std::int32_t name_number(const std::string& name, std::string& prefix) {
    const std::string base = name.substr(0, name.find('.'));
    std::size_t first_digit = base.size();
    while (first_digit > 0 && base[first_digit - 1] >= '0' && base[first_digit - 1] <= '9')
        --first_digit;
    if (first_digit == base.size()) return -1;
    std::int32_t value = 0;
    for (std::size_t i = first_digit; i < base.size(); ++i) {
        value = value * 10 + (base[i] - '0');
        // Tested after every digit, so a long run of digits returns before the value can overflow.
        if (value > 32767) return -1;
    }
    prefix = base.substr(0, first_digit);
    return value;
}

namespace {

// Where the recorder's numbers cannot be kept, why; or nothing.
bool recorder_numbers_kept(const std::vector<line_file>& files, numbered_line& line) {
    std::string first_prefix;
    std::set<std::int32_t> seen;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string prefix;
        const std::int32_t number = name_number(files[i].name, prefix);
        if (number < 0) {
            line.kind = numbering_kind::name_does_not_fit;
        } else if (i > 0 && prefix != first_prefix) {
            line.kind = numbering_kind::mixed_prefixes;
        } else if (!seen.insert(number).second) {
            // Values are compared, not spellings: with one prefix, "7" and "007" collide.
            line.kind = numbering_kind::value_twice;
        } else {
            if (i == 0) first_prefix = prefix;
            line.numbers.push_back(static_cast<std::int16_t>(number));
            continue;
        }
        line.example = files[i].name;
        // Drops the numbers gathered so far, since number_files appends its own from empty.
        line.numbers.clear();
        return false;
    }
    return true;
}

}  // namespace

numbered_line number_files(std::vector<line_file>& files) {
    numbered_line line;
    if (!recorder_numbers_kept(files, line)) {
        for (std::size_t i = 0; i < files.size(); ++i)
            line.numbers.push_back(static_cast<std::int16_t>(std::min<std::size_t>(i + 1, 32767)));
        return line;
    }
    std::vector<std::size_t> order(files.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return line.numbers[a] < line.numbers[b]; });
    std::vector<line_file> sorted;
    std::vector<std::int16_t> numbers;
    for (std::size_t i : order) {
        sorted.push_back(std::move(files[i]));
        numbers.push_back(line.numbers[i]);
    }
    files = std::move(sorted);
    line.numbers = std::move(numbers);
    // Numbers 3 and 6 give the gaps 4 and 5.
    for (std::size_t i = 1; i < line.numbers.size(); ++i)
        for (std::int32_t n = line.numbers[i - 1] + 1; n < line.numbers[i]; ++n)
            line.gaps.push_back(n);
    return line;
}

}  // namespace trimbora::line
