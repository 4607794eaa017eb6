/*
 * Declares the command line for the front end and turns its parsed form into `options`. The table
 * is the input to the parsing, and options_of reads the result, so a new option needs both a row
 * and a branch here.
 */
#include "strings/options.h"

namespace trimbora::strings {

namespace {

constexpr platform::option_row rows[] = {
    {.name = "--csv"},
    {.name = "--suggest"},
    {.name = "--dictionary", .takes_value = true},
};

}  // namespace

const platform::command_line_table command_line{.options = rows,
                                                .least_names = 2,
                                                .most_names = 2,
                                                .names = "first_seg2file and number_of_files"};

options options_of(const platform::parsed_command_line& parsed) {
    options opts;
    // Taken in the order given, so a repeated --dictionary also keeps its last value.
    for (const platform::given_option& option : parsed.options) {
        if (option.name == "--csv") opts.output = output_kind::csv;
        if (option.name == "--suggest") opts.output = output_kind::suggest;
        if (option.name == "--dictionary") {
            opts.dictionary = option.value;
            opts.dictionary_given = true;
        }
    }
    // at() throws when a name is absent; the table's demand for exactly two names is what this
    // relies on.
    opts.first_seg2file = parsed.names.at(0);
    opts.number_of_files = parsed.names.at(1);
    return opts;
}

}  // namespace trimbora::strings
