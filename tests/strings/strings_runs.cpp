/*
 * Runs the strings program on a folder and takes its text output apart for the tests. The output
 * of a run goes through csv_records, which makes a list of fields from each line, and records_of
 * then keeps the records whose first field is the wanted type. The other helpers supply a test's
 * input and expected values: a small survey in memory, and row numbers looked up in the default
 * dictionary.
 */
#include "strings_runs.h"

#include <gtest/gtest.h>

#include <sstream>

#ifndef TRIMBORA_STRINGS_BINARY
#error "TRIMBORA_STRINGS_BINARY must name the built trimbora-strings"
#endif

namespace trimbora::testing {

run_result run_strings(const std::filesystem::path& dir, const std::vector<std::string>& args) {
    return run_program(TRIMBORA_STRINGS_BINARY, dir, args);
}

std::vector<std::vector<std::string>> csv_records(const std::string& text) {
    std::vector<std::vector<std::string>> records;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // One empty field is there from the start, so fields.back() is valid at the first
        // character and an empty line gives a record with one empty string.
        std::vector<std::string> fields(1);
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (quoted) {
                // Inside quotes a doubled quote stands for one quote character: "a""b" is read as
                // a"b. The extra step of i passes the second of the pair, which would otherwise
                // end the quoted part.
                if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                    fields.back() += '"';
                    ++i;
                } else if (c == '"') {
                    quoted = false;
                } else {
                    fields.back() += c;
                }
            } else if (c == '"') {
                quoted = true;
            } else if (c == ',') {
                fields.emplace_back();
            } else {
                fields.back() += c;
            }
        }
        records.push_back(std::move(fields));
    }
    return records;
}

std::vector<std::vector<std::string>> records_of(const std::vector<std::vector<std::string>>& all,
                                                 const std::string& type) {
    std::vector<std::vector<std::string>> found;
    for (const auto& r : all)
        if (!r.empty() && r[0] == type) found.push_back(r);
    return found;
}

std::string read_text(const std::filesystem::path& path) {
    const std::vector<unsigned char> bytes = read_bytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::string default_row_line(const std::string& name, int nth) {
    std::istringstream lines(read_text(TRIMBORA_DEFAULT_DICTIONARY));
    std::string line;
    // The space after the name keeps a longer name with the same beginning from matching. nth goes
    // down at matching rows alone, so with nth 2 the second match brings it to 0 and its line
    // number is returned.
    for (int number = 1; std::getline(lines, line); ++number)
        if (line.starts_with(name + " ") && --nth == 0) return std::to_string(number);
    ADD_FAILURE() << "no row " << name << " in the default dictionary";
    return "?";
}

seg2_file survey_file(std::vector<string_entry> file_strings,
                      std::vector<std::vector<string_entry>> trace_strings) {
    seg2_file file;
    file.strings = std::move(file_strings);
    for (auto& strings : trace_strings) {
        seg2_trace trace = int32_trace({1, -2, 3, -4});
        trace.strings = std::move(strings);
        file.traces.push_back(std::move(trace));
    }
    return file;
}

}  // namespace trimbora::testing
