/*
 * Splits the first file's name into prefix, digits and extension, and rebuilds names from those
 * parts and a file number. The first number from split_first_name, with a count, gives
 * derive_file_sequence its range. For a name spelled in another letter case, name_in_other_case
 * searches a directory listing kept in the caller's index, and first_name_spelled_as carries the
 * spelling found back to the first name.
 */
#include "seg2/file_sequence.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/path_names.h"
#include "text/lenient_number.h"

namespace trimbora::seg2 {

namespace {
constexpr const char* digits = "1234567890";

// Folds A to Z only and leaves other bytes alone, so a folded name keeps its length.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string folded(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), lower);
    return text;
}

void read_directory(other_case_index& index, const std::string& directory) {
    // Marked as read before the listing starts, so a directory that cannot be opened leaves an
    // empty index and is not tried again for the next name in it.
    index = {true, directory, {}};
    std::error_code error;
    for (std::filesystem::directory_iterator entry(directory.empty() ? "." : directory, error), end;
         !error && entry != end; entry.increment(error)) {
        std::string name = entry->path().filename().string();
        index.by_folded.emplace_back(folded(name), std::move(name));
    }
    std::sort(index.by_folded.begin(), index.by_folded.end());
}
}  // namespace

sequence_names split_first_name(const char* first_seg2file) {
    sequence_names names;
    names.first_file_name = first_seg2file;
    // The rule reads the file's own name; a directory ("line.7/", "dir7/") is kept as written.
    const std::size_t own = platform::own_name_start(names.first_file_name);
    if (names.first_file_name.find('.', own) == std::string::npos) names.first_file_name += ".dat";

    const std::size_t dot = names.first_file_name.find('.', own);
    const std::string base = names.first_file_name.substr(0, dot);
    names.name_extension = names.first_file_name.substr(dot);

    // The search starts at the own name, so digits in the directory are ignored. The run must
    // reach the end of the base: shot0998 passes, 12a34 does not.
    const std::size_t first_digit = base.find_first_of(digits, own);
    if (first_digit == std::string::npos ||
        base.find_first_not_of(digits, first_digit) != std::string::npos)
        throw sequence_error{sequence_fault::invalid_name, names.first_file_name};

    long value = 0;
    for (std::size_t i = first_digit; i < base.size(); ++i) {
        value = value * 10 + (base[i] - '0');
        // Checked at each digit, so a run of any length stops before the value can overflow.
        if (value > highest_file_number)
            throw sequence_error{sequence_fault::invalid_name, names.first_file_name};
    }
    names.name_prefix = base.substr(0, first_digit);
    names.first_number = static_cast<std::int16_t>(value);
    names.digit_width = base.size() - first_digit;
    names.output_name = base + ".sgy";
    return names;
}

file_sequence derive_file_sequence(std::int16_t first_number, const char* number_of_files) {
    const std::int64_t count = text::leading_integer(number_of_files);
    file_sequence sequence{first_number, first_number - 1};
    if (count <= 0) return sequence;
    constexpr std::int64_t largest = INT64_MAX;
    // Compares before adding, so a huge count cannot overflow. From 1001, a count of 3 ends at
    // 1003.
    const std::int64_t last =
        count - 1 > largest - first_number ? largest : first_number + (count - 1);
    if (last > highest_file_number)
        throw sequence_error{sequence_fault::sequence_too_long, {}, last};
    sequence.last_file_number = static_cast<std::int32_t>(last);
    return sequence;
}

std::string build_input_name(const sequence_names& names, std::int32_t file_number) {
    const std::string number = std::to_string(file_number);
    std::string name = names.name_prefix;
    // With a width of 4, 7 becomes 0007 and 10000 stays as it is.
    if (number.size() < names.digit_width) name.append(names.digit_width - number.size(), '0');
    name += number;
    name += names.name_extension;
    return name;
}

std::string name_in_other_case(other_case_index& index, const std::string& name) {
    const std::size_t own = platform::own_name_start(name);
    const std::string directory = name.substr(0, own);
    const std::string own_name = name.substr(own);
    if (!index.read || index.directory != directory) read_directory(index, directory);
    const std::string key = folded(own_name);
    // The empty second string sorts before any name, so the search lands on the first entry with
    // this key.
    auto entry = std::lower_bound(index.by_folded.begin(), index.by_folded.end(),
                                  std::pair<std::string, std::string>{key, {}});
    for (; entry != index.by_folded.end() && entry->first == key; ++entry)
        if (entry->second != own_name) return directory + entry->second;
    return {};
}

std::string first_name_spelled_as(const sequence_names& names, const std::string& other) {
    sequence_names spelled = names;
    // Prefix and extension keep their lengths in another case, so they are cut by size, the
    // extension from the end because the number between may outgrow its width. With shot1001.dat
    // first, SHOT1003.DAT gives SHOT1001.DAT.
    spelled.name_prefix = other.substr(0, names.name_prefix.size());
    spelled.name_extension = other.substr(other.size() - names.name_extension.size());
    return build_input_name(spelled, names.first_number);
}

}  // namespace trimbora::seg2
