/*
 * Picks the thresholds out of a parsed command line and stops at the first one refused, with
 * limits set earlier left changed.
 */
#include "words/qc_options.h"

namespace trimbora::words {

bool read_qc_options(const platform::parsed_command_line& parsed, bool& checked,
                     qc::thresholds& limits, std::string& why, bool checks_anyway) {
    // Settled before the loop, because --qc may follow its thresholds on the command line.
    checked = platform::given(parsed, "--qc") || checks_anyway;
    for (const platform::given_option& given : parsed.options) {
        const qc::threshold_option* option = qc::find_threshold_option(given.name);
        if (!option) continue;
        if (!checked) {
            why = std::string(option->name) + " is a threshold of --qc";
            return false;
        }
        if (!qc::set_threshold(limits, *option, given.value, why)) return false;
    }
    return true;
}

}  // namespace trimbora::words
