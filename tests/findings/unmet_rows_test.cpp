// The rows no string of a survey meets, each with the survey's keyword closest to its name: within
// two edits, the first in the survey's order at the least distance.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "findings/survey_findings.h"

namespace trimbora::findings {
namespace {

struct closest_case {
    const char* row;
    std::vector<const char*> keywords;  // in the order the survey met them
    const char* closest;                // "" for none
};

class UnmetRowClosest : public ::testing::TestWithParam<closest_case> {};

TEST_P(UnmetRowClosest, NamesTheFirstKeywordAtTheLeastDistanceWithinTwoEdits) {
    const closest_case& c = GetParam();
    survey_report report;
    keywords::keyword_entry met;
    met.name = "MET";
    met.line_number = 1;
    keywords::keyword_entry unmet;
    unmet.name = c.row;
    unmet.function_code = 1;
    unmet.line_number = 2;
    report.table = keywords::make_keyword_table(std::vector<keywords::keyword_entry>{met, unmet});
    report.rows.reset(2);
    ++report.rows[0].met;
    for (const char* name : c.keywords) {
        keyword_record record;
        record.name = name;
        report.keywords.push_back(record);
    }
    ASSERT_EQ(count_unmet_rows(report), 1u);
    std::vector<survey_finding> found;
    for_each_unmet_row(report, [&](survey_finding&& f) { found.push_back(std::move(f)); });
    ASSERT_EQ(found.size(), 1u);
    const auto* row = std::get_if<unmet_row>(&found[0].details);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->row.line, 2u);
    EXPECT_EQ(row->row.name, c.row);
    EXPECT_EQ(row->closest, c.closest);
}

INSTANTIATE_TEST_SUITE_P(
    Names, UnmetRowClosest,
    ::testing::Values(
        closest_case{"SAMPLE_INTERVL", {"NOTE", "SAMPLE_INTERVAL"}, "SAMPLE_INTERVAL"},
        // Two shorter, two longer, two replaced: still close; three shorter is too far.
        closest_case{"SAMPLE_INTERV", {"SAMPLE_INTERVAL"}, "SAMPLE_INTERVAL"},
        closest_case{"SAMPLE_INTERVAL_X", {"SAMPLE_INTERVAL"}, "SAMPLE_INTERVAL"},
        closest_case{"SAMPLE_INTERVXX", {"SAMPLE_INTERVAL"}, "SAMPLE_INTERVAL"},
        closest_case{"SAMPLE_INTER", {"SAMPLE_INTERVAL"}, ""},
        closest_case{"SAMPLE_INTXXXXL", {"SAMPLE_INTERVAL"}, ""},
        // The same name is no suggestion.
        closest_case{"NOTE", {"NOTE"}, ""},
        // A nearer keyword met later wins; of two as near, the first met.
        closest_case{"NOTESX", {"NOTE", "NOTES"}, "NOTES"},
        closest_case{"NOTED", {"NOTE", "NOTES"}, "NOTE"},
        closest_case{"NOTED", {"NOTES", "NOTE"}, "NOTES"},
        closest_case{"NOTEXX", {"NOTE", "NOTEXXY"}, "NOTEXXY"}));

}  // namespace
}  // namespace trimbora::findings
