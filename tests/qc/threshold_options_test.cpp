// The thresholds' option table: every field of the thresholds has one option, the options set
// exactly their field, and values that are not numbers of their kind are refused.
#include "qc/threshold_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace trimbora::qc {
namespace {

// Every field the same, as the report states them.
bool same_fields(const thresholds& a, const thresholds& b) {
    for (const threshold_option& option : threshold_options)
        if (threshold_value(a, option) != threshold_value(b, option)) return false;
    return true;
}

// How many fields differ.
int fields_apart(const thresholds& a, const thresholds& b) {
    int apart = 0;
    for (const threshold_option& option : threshold_options)
        apart += threshold_value(a, option) != threshold_value(b, option) ? 1 : 0;
    return apart;
}

TEST(ThresholdOptions, EachSetsItsOwnFieldAndTogetherEveryField) {
    std::set<std::string_view> names;
    thresholds all;
    for (const threshold_option& option : threshold_options) {
        EXPECT_TRUE(names.insert(option.name).second) << option.name;
        EXPECT_TRUE(option.name.starts_with("--qc-")) << option.name;
        EXPECT_NE(option.number == nullptr, option.count == nullptr) << option.name;
        EXPECT_EQ(find_threshold_option(option.name), &option);
        thresholds limits;
        std::string why;
        ASSERT_TRUE(set_threshold(limits, option, "7", why)) << why;
        EXPECT_EQ(fields_apart(limits, thresholds{}), 1) << option.name;
        EXPECT_EQ(threshold_value(limits, option), "7");
        ASSERT_TRUE(set_threshold(all, option, "7", why)) << why;
    }
    // Every field moved from its default: no field of the thresholds is without an option.
    const thresholds defaults;
    const auto moved = [&](auto member) { return all.*member != defaults.*member; };
    EXPECT_TRUE(
        moved(&thresholds::dead_of_record_median) && moved(&thresholds::weak_of_neighbours) &&
        moved(&thresholds::wild_of_neighbours) && moved(&thresholds::clipped_runs) &&
        moved(&thresholds::clipped_run_length) && moved(&thresholds::spike_of_adjacent) &&
        moved(&thresholds::spike_of_rms) && moved(&thresholds::reversed_velocity) &&
        moved(&thresholds::assumed_receiver_spacing) &&
        moved(&thresholds::reversed_min_correlation) && moved(&thresholds::noisy_before_of_after) &&
        moved(&thresholds::misfire_after_of_before) && moved(&thresholds::bad_record_traces) &&
        moved(&thresholds::bad_record_fraction) && moved(&thresholds::bad_record_adjacent));
    EXPECT_EQ(threshold_option_count, 15u);  // the fields above, one option each
    EXPECT_EQ(find_threshold_option("--qc"), nullptr);
}

struct value_case {
    const char* option;
    const char* value;
    bool taken;
    const char* shown;  // as the report states it, when taken
};

const value_case value_cases[] = {
    {"--qc-dead", "0.0001", true, "0.0001"},
    {"--qc-dead", "1e-5", true, "1e-05"},
    {"--qc-weak", "0.25", true, "0.25"},
    {"--qc-weak", "0", false, ""},
    {"--qc-weak", "-0.1", false, ""},
    {"--qc-weak", "", false, ""},
    {"--qc-weak", "0.1x", false, ""},
    {"--qc-weak", "inf", false, ""},
    {"--qc-weak", "nan", false, ""},
    {"--qc-clip-runs", "4", true, "4"},
    {"--qc-clip-runs", "0", false, ""},
    {"--qc-clip-runs", "2.5", false, ""},
    {"--qc-clip-runs", "99999999999", false, ""},
    {"--qc-bad-adjacent", " 3", false, ""},
};

TEST(ThresholdOptions, TakeNumbersOfTheirKindOnly) {
    for (const value_case& c : value_cases) {
        const threshold_option* option = find_threshold_option(c.option);
        ASSERT_NE(option, nullptr) << c.option;
        thresholds limits;
        std::string why;
        EXPECT_EQ(set_threshold(limits, *option, c.value, why), c.taken)
            << c.option << " " << c.value;
        if (c.taken) {
            EXPECT_EQ(threshold_value(limits, *option), c.shown);
        } else {
            EXPECT_TRUE(same_fields(limits, thresholds{})) << c.option << " " << c.value;
            EXPECT_NE(why.find(c.option), std::string::npos) << why;
        }
    }
}

// Both programs that take the thresholds list every one in their manual page, with its default.
TEST(ThresholdOptions, EachIsInBothManualPagesWithItsDefault) {
    for (const char* page : {"docs/trimbora-line.1", "docs/trimbora-show.1"}) {
        std::ifstream in(std::filesystem::path(TRIMBORA_SOURCE_DIR) / page);
        ASSERT_TRUE(in) << page;
        std::stringstream text;
        text << in.rdbuf();
        // Options as roff writes them: each "-" as "\-"; an option's paragraph is its ".TP" entry.
        const std::string roff = text.str();
        const thresholds defaults;
        for (const threshold_option& option : threshold_options) {
            std::string name;
            for (const char c : option.name)
                name += c == '-' ? std::string("\\-") : std::string(1, c);
            const std::size_t at = roff.find(name);
            ASSERT_NE(at, std::string::npos) << page << " " << option.name;
            const std::size_t end = roff.find(".TP", at);
            EXPECT_NE(roff.substr(at, end - at).find(threshold_value(defaults, option)),
                      std::string::npos)
                << page << " " << option.name << " default " << threshold_value(defaults, option);
        }
    }
}

}  // namespace
}  // namespace trimbora::qc
