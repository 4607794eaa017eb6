/*
 * Turns a parsed command line into the options of a run, refusing combinations that contradict
 * each other. Once all checks have passed, it also rebuilds an argument list from the given
 * options and names, without those that the loop filters out. When reading fails, the options may
 * already be partly filled, so they are to be used only after a true result.
 */
#include "line/line_options.h"

#include "line/watch_options.h"
#include "words/qc_options.h"

namespace trimbora::line {

segy_revision chosen_revision(const platform::parsed_command_line& parsed) {
    return platform::given(parsed, "--rev1") ? segy_revision::rev1 : segy_revision::rev2_1;
}

bool read_line_options(const platform::parsed_command_line& parsed, line_options& options,
                       std::string& why) {
    options.names = parsed.names;
    if (const std::string* folder = platform::last_value(parsed, "-o")) {
        // An empty folder name is refused here instead of being stored as if a folder had been
        // chosen.
        if (folder->empty()) {
            why = "-o needs a folder";
            return false;
        }
        options.output_folder = *folder;
    }
    if (const std::string* dictionary = platform::last_value(parsed, "--dictionary"))
        options.dictionary = *dictionary;
    options.suggest = platform::given(parsed, "--suggest");
    // Tests whether --dictionary was given at all, so even an empty value conflicts with
    // --suggest.
    if (options.suggest && platform::given(parsed, "--dictionary")) {
        why = "--dictionary and --suggest both name the dictionary";
        return false;
    }
    options.revision = chosen_revision(parsed);
    options.ieee = platform::given(parsed, "--ieee");
    options.little_endian = platform::given(parsed, "--little-endian");
    options.plan = platform::given(parsed, "--plan");
    options.notes = platform::given(parsed, "--notes");
    options.json = platform::given(parsed, "--json");
    if (!words::read_qc_options(parsed, options.qc, options.qc_limits, why,
                                platform::given(parsed, "--watch")))
        return false;
    // Comes after read_qc_options, which is handed options.qc. If both --plan and --notes were
    // given, the message names --plan.
    if (options.qc && (options.plan || options.notes)) {
        why = std::string("--qc checks the records as they are written: not with ") +
              (options.plan ? "--plan" : "--notes");
        return false;
    }
    if (!read_watch_options(parsed, options, why)) return false;
    for (const platform::given_option& given : parsed.options) {
        // --qc and its thresholds are refused beside --notes: the command that lists the notes
        // leaves them out.
        if (given.name == "--notes" || given.name == "--json" || given.name == "--qc" ||
            qc::find_threshold_option(given.name))
            continue;
        options.arguments.emplace_back(given.name);
        // These two take a value, which follows as an argument of its own, so a folder name with
        // spaces stays in one piece.
        if (given.name == "-o" || given.name == "--dictionary")
            options.arguments.push_back(given.value);
    }
    // A first name such as "-a.sg2" would otherwise be taken for an option when the list is parsed
    // again. The marker has to stand after the options and before the names.
    if (!parsed.names.empty() && !parsed.names[0].empty() && parsed.names[0][0] == '-')
        options.arguments.emplace_back("--");
    options.arguments.insert(options.arguments.end(), parsed.names.begin(), parsed.names.end());
    return true;
}

}  // namespace trimbora::line
