/*
 * Sorts a program's arguments into options and names, guided by a table the program supplies. One
 * pass looks first for the common arguments, then for the table's options, and takes the rest as
 * names; the count of names is checked at the end. A table with `only_names` takes a separate path
 * that knows no options. Callers then look options up by their main spelling.
 */
#include "platform/command_line.h"

#include "platform/common_arguments.h"

namespace trimbora::platform {

namespace {

// The test for an empty `other_name` keeps an empty argument from matching a row that has no
// second spelling. The result points into the table's rows.
const option_row* row_of(const command_line_table& table, std::string_view argument) {
    for (const option_row& row : table.options)
        if (argument == row.name || (!row.other_name.empty() && argument == row.other_name))
            return &row;
    return nullptr;
}

// The converter's names: what the one argument asks, or every argument but a leading "--".
parsed_command_line names_only(const command_line_table& table,
                               std::span<const std::string> arguments) {
    parsed_command_line parsed;
    // "-h" is not tested here, so it falls through and is kept as a name.
    if (arguments.size() == 1) {
        const common_argument common = common_argument_of(arguments[0]);
        if (common == common_argument::help) parsed.request = command_request::help;
        if (common == common_argument::version) parsed.request = command_request::version;
        if (parsed.request != command_request::run) return parsed;
    }
    // Only the first "--" is dropped: "--" "--" leaves one name, "--".
    const bool dashes =
        !arguments.empty() && common_argument_of(arguments[0]) == common_argument::options_end;
    parsed.names.assign(arguments.begin() + (dashes ? 1 : 0), arguments.end());
    if (parsed.names.size() < table.least_names || parsed.names.size() > table.most_names) {
        parsed.request = command_request::usage_error;
        parsed.error = "wrong number of arguments";
    }
    return parsed;
}

}  // namespace

parsed_command_line parse_command_line(const command_line_table& table,
                                       std::span<const std::string> arguments) {
    if (table.only_names) return names_only(table, arguments);
    parsed_command_line parsed;
    // The first error is kept while the loop goes on, so that a later "--help" or "--version"
    // still wins over it.
    std::string error;
    bool options_end = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!options_end) {
            const common_argument common = common_argument_of(argument);
            if (common == common_argument::help || common == common_argument::short_help) {
                parsed.request = command_request::help;
                return parsed;
            }
            if (common == common_argument::version) {
                parsed.request = command_request::version;
                return parsed;
            }
            if (common == common_argument::options_end) {
                options_end = true;
                continue;
            }
            if (const option_row* row = row_of(table, argument)) {
                if (!row->takes_value) {
                    // The row's main spelling is stored as a view, so the text behind the table
                    // must outlive the result.
                    parsed.options.push_back({row->name, {}});
                } else if (i + 1 < arguments.size()) {
                    // Advancing `i` consumes the value unread: after an option that takes a value,
                    // even "--help" or "--" is just that value.
                    parsed.options.push_back({row->name, arguments[++i]});
                } else if (error.empty()) {
                    error = argument + " needs a value";
                }
                continue;
            }
            // The length test lets a lone "-" through to the names; an empty argument gets there
            // too.
            if (argument.size() > 1 && argument[0] == '-') {
                if (error.empty()) error = "unknown option " + argument;
                continue;
            }
        }
        parsed.names.push_back(argument);
    }
    // Counts are judged only when nothing failed before, since a misread option could itself have
    // upset them.
    if (error.empty() && parsed.names.size() < table.least_names)
        error = "missing " + std::string(table.names);
    if (error.empty() && parsed.names.size() > table.most_names)
        error = "too many names: " + std::string(table.names) + " only";
    if (!error.empty()) {
        parsed.request = command_request::usage_error;
        parsed.error = std::move(error);
    }
    return parsed;
}

// Later options override earlier ones. An option without a value yields a pointer to an empty
// string, not null, which is what `given` relies on. The pointer is into `parsed.options` and
// lasts only while that is unchanged.
const std::string* last_value(const parsed_command_line& parsed, std::string_view name) {
    const std::string* value = nullptr;
    for (const given_option& option : parsed.options)
        if (option.name == name) value = &option.value;
    return value;
}

bool given(const parsed_command_line& parsed, std::string_view name) {
    return last_value(parsed, name) != nullptr;
}

}  // namespace trimbora::platform
