// Each trap of what recorders write, on the smallest survey that shows it: the warnings of its
// kind trimbora-strings gives, exactly, and their absence where the survey is sound. One row per
// survey: its dictionary, its files, and the whole messages expected.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "strings_runs.h"

namespace trimbora::testing {
namespace {

// Date and time go in as file strings and the interval as a string of both traces, so a case can
// vary one of the three and leave the rest sound. The default of 0.0005 s is 500 us, a whole
// number of microseconds, and both traces agree on it, so a case about dates or times does not
// also bring in an interval problem.
seg2_file timed_file(const std::string& date, const std::string& time,
                     const std::string& interval = "0.0005") {
    return survey_file({"ACQUISITION_DATE " + date, "ACQUISITION_TIME " + time},
                       {{"SAMPLE_INTERVAL " + interval}, {"SAMPLE_INTERVAL " + interval}});
}

// A row ties one survey to one kind of warning. Several kinds appear twice, once on a survey that
// draws the warning and once on a sound neighbour with an empty message list, so a check that
// warns too readily fails as surely as one that stays silent.
struct report_case {
    // Becomes the suffix of the test's name through the lambda that closes the table, so it must
    // be unique in the suite and hold nothing but letters, digits or underscores, as GoogleTest
    // demands of parameter names.
    const char* name;
    std::string dictionary;        // empty: the default one
    // The position in the list decides the name: index 0 is 1001.dat and index 2 is 1003.dat.
    // Messages quote these names, so reordering the files changes the text expected.
    std::vector<seg2_file> files;  // 1001.dat onwards
    // Warnings of another kind that the same survey draws are passed over, so a row need not list
    // them.
    const char* kind;
    // Compared as a whole list: an extra, missing or reordered message fails the case, and an
    // empty list demands that no warning of the kind is given.
    std::vector<std::string> messages;  // every warning of the kind, in the report's order
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of report_case. Without it a failing case would be shown as a dump of the struct's bytes instead
// of its name.
void PrintTo(const report_case& c, std::ostream* os) {
    *os << c.name;
}

// Holds no state: every case makes its own temporary folder, so the rows do not depend on the
// order in which they run.
class RecordingWarnings : public ::testing::TestWithParam<report_case> {};

// Writes the row's survey and dictionary to a fresh folder, runs the report once in CSV form,
// keeps the messages of the row's kind and compares them with the expected list. The conversion
// itself is not run here.
TEST_P(RecordingWarnings, AreExactlyTheExpectedMessagesOfTheirKind) {
    const report_case& c = GetParam();
    temp_dir dir;
    // Either way the dictionary ends up as segykeyw.ord in the folder of the run, where the
    // program looks without being told. Since an empty string selects the default dictionary, a
    // row cannot ask for a survey that has none.
    if (c.dictionary.empty())
        std::filesystem::copy_file(TRIMBORA_DEFAULT_DICTIONARY, dir / "segykeyw.ord");
    else
        write_text(dir / "segykeyw.ord", c.dictionary);
    // Numbers run on without a gap from 1001, and the count handed to the program below is the
    // size of the same list, so the sequence covers exactly the files written here.
    for (std::size_t f = 0; f < c.files.size(); ++f)
        write_bytes(dir / (std::to_string(1001 + f) + ".dat"), build_seg2(c.files[f]));
    const run_result r = run_strings(dir.path, {"--csv", "1001", std::to_string(c.files.size())});
    ASSERT_EQ(r.status, 0) << r.errors;
    std::vector<std::string> found;
    // Column 1 is the kind and column 5 the message. The size test comes first because it guards
    // both reads; a record too short to hold a message is skipped, and then shows up as a message
    // missing from the list.
    for (const auto& w : records_of(csv_records(r.output), "warning"))
        if (w.size() > 5 && w[1] == c.kind) found.push_back(w[5]);
    // The whole report is printed on a mismatch, because the two lists alone do not show what
    // other kinds of warning the survey drew.
    EXPECT_EQ(found, c.messages) << r.output;
}

// Differs from the other files of its survey in interval, 0.001 s or 1000 us, and within itself in
// length: the first trace keeps the 4 samples survey_file gives it while the second has 6. That is
// what the expected "4 to 6 samples at 1000 us" rests on.
seg2_file longer_second_trace() {
    seg2_file longer = timed_file("02/JUL/2019", "13:51:38", "0.001");
    // Replaces the whole trace, strings included, so the interval has to be set again on the next
    // line; otherwise the second trace would have none and the file would show a different fault.
    longer.traces[1] = int32_trace({1, 2, 3, 4, 5, 6});
    longer.traces[1].strings = {"SAMPLE_INTERVAL 0.001"};
    return longer;
}

// 1.dat ... 12.dat linked by a glob: 1, 10, 11, 12, 2, 3.
std::vector<seg2_file> globbed_files() {
    std::vector<seg2_file> files;
    // The minute repeats the number in the original name, so 1001.dat to 1006.dat are recorded at
    // 10:01, 10:10, 10:11, 10:12, 10:02 and 10:03. The clock steps back once, from 1004.dat to
    // 1005.dat. 1006.dat is earlier than 1004.dat but later than 1005.dat, and the single expected
    // report shows that a file is compared with its neighbour, not with the latest time so far.
    for (const char* time :
         {"10:01:00", "10:10:00", "10:11:00", "10:12:00", "10:02:00", "10:03:00"})
        files.push_back(timed_file("02/JUL/2019", time));
    return files;
}

INSTANTIATE_TEST_SUITE_P(
    Surveys, RecordingWarnings,
    ::testing::Values(
        report_case{"IntervalOfAFractionOfAMicrosecond",
                    "",
                    {timed_file("02/JUL/2019", "13:49:38", "0.0000625"),
                     timed_file("02/JUL/2019", "13:50:38", "0.0000625")},
                    "inexact_interval",
                    {"SAMPLE_INTERVAL 0.0000625 is 62.5 us, not a whole number of microseconds: "
                     "trace 117-118 holds 63 us in 2 file(s) (reel 3217-3218 takes the first "
                     "trace's), so every time read from the output is off by 0.8 % (the last of 4 "
                     "samples, at 0.1875 ms, reads as 0.189 ms); SEG-Y rev 1 holds whole "
                     "microseconds only: give the true interval to the processing by hand, or "
                     "resample"}},
        report_case{"IntervalOfWholeMicroseconds",
                    "",
                    {timed_file("02/JUL/2019", "13:49:38", "0.000125")},
                    "inexact_interval",
                    {}},
        report_case{
            "FilesOfDifferentSettingsInOneOutput",
            "",
            {timed_file("02/JUL/2019", "13:49:38", "0.000125"),
             timed_file("02/JUL/2019", "13:50:38", "0.000125"), longer_second_trace()},
            "mixed_recording",
            {"the files differ in sample interval or sample count: 1001.dat and 1002.dat 4 "
             "samples at 125 us; 1003.dat 4 to 6 samples at 1000 us. The reel header says "
             "125 us and 4 samples (the first trace's) for the whole output, which readers "
             "that trust it (segyio) misread or refuse: convert each setting as a survey of "
             "its own"}},
        report_case{"FilesOfOneSetting",
                    "",
                    {timed_file("02/JUL/2019", "13:49:38"), timed_file("02/JUL/2019", "13:50:38")},
                    "mixed_recording",
                    {}},
        report_case{
            "ValueThatIsNoListedWord",
            "",
            {survey_file({"UNITS CENTIMETERS", "TRACE_SORT AS_ACQUIRED"},
                         {{"SAMPLE_INTERVAL 0.001", "TRACE_TYPE SEISMIC"}})},
            "unlisted_word",
            {"line " + default_row_line("UNITS") +
                 " (UNITS, code 2): CENTIMETERS is no word of its list (AS_ACQUIRED, "
                 "CDP_GATHER, CDP_STACK, COMMON_OFFSET, COMMON_RECEIVER, COMMON_SOURCE, METERS, "
                 "FEET), in 1 string(s): nothing is stored, reel 3255-3256 keeps what it held (0 "
                 "unless another string set it), which no SEG-Y reader takes for a unit: the "
                 "output's measurement system says nothing (1 metres, 2 feet); write the value as "
                 "a listed word in a copy of the file, or set the field after conversion",
             "line " + default_row_line("TRACE_TYPE") +
                 " (TRACE_TYPE, code 4): SEISMIC is no word of its list (SEISMIC_DATA, DEAD, "
                 "TEST_DATA, UPHOLE, RADAR_DATA), in 1 string(s): nothing is stored, trace 29-30 "
                 "keeps what it held (0 unless another string set it); write the value as a "
                 "listed word in a copy of the file, or set the field after conversion"}},
        report_case{"KeywordSwallowedByAShorterCodeZeroRow",
                    "SAMPLE_INTERVAL 1 59 1000000\nSOURCE 0 0\nSOURCE_LOCATION 5 2 1 37\n"
                    "STATION 0 0\nSTATION_CODE 0 0\n",
                    {survey_file({"SOURCE_TYPE HAMMER", "STATION_CODE BA1"},
                                 {{"SAMPLE_INTERVAL 0.001", "SOURCE_STATION_NUMBER 7",
                                   "SOURCE_LOCATION 3", "SOURCE HAMMER"},
                                  {"SAMPLE_INTERVAL 0.001", "SOURCE_STATION_NUMBER 8"}})},
                    "swallowed_keyword",
                    {"SOURCE_TYPE is met only by line 2 (SOURCE, code 0), named by a shorter "
                     "keyword, in 1 string(s): they are passed in silence and never reported as "
                     "unmatched; give SOURCE_TYPE a row of its own (code 0 where SEG-Y has no "
                     "field for it)",
                     "SOURCE_STATION_NUMBER is met only by line 2 (SOURCE, code 0), named by a "
                     "shorter keyword, in 2 string(s): they are passed in silence and never "
                     "reported as unmatched; give SOURCE_STATION_NUMBER a row of its own (code 0 "
                     "where SEG-Y has no field for it)"}},
        report_case{"DateWhoseMonthIsNoMonth",
                    "",
                    {timed_file("5/SEPT/1996", "12:13:31"), timed_file("5/SEPT/1996", "12:14:31"),
                     timed_file("7/13/1996", "12:15:31")},
                    "no_month",
                    {"ACQUISITION_DATE 5/SEPT/1996 (1001.dat and 1 more file(s)): \"SEPT\" is no "
                     "month (JAN to DEC in any letter case, 1 to 12 or 01 to 12), so it adds "
                     "nothing: trace 159-160 holds 5, the day of the month, not of the year; mend "
                     "the date in a copy of the file or set the day of the year after conversion",
                     "ACQUISITION_DATE 7/13/1996 (1003.dat): \"13\" is no month (JAN to DEC in "
                     "any letter case, 1 to 12 or 01 to 12), so it adds nothing: trace 159-160 "
                     "holds 7, the day of the month, not of the year; mend the date in a copy of "
                     "the file or set the day of the year after conversion"}},
        // January adds nothing but is a month, in every form.
        report_case{"JanuaryInEveryForm",
                    "",
                    {timed_file("5/JAN/1996", "12:13:31"), timed_file("5/01/1996", "12:14:31"),
                     timed_file("5/1/1996", "12:15:31"), timed_file("5/jan/1996", "12:16:31")},
                    "no_month",
                    {}},
        report_case{"TimesThatGoBackwardsAlongTheSequence",
                    "",
                    globbed_files(),
                    "time_backwards",
                    {"acquisition date and time go backwards along the sequence at 1 file(s): "
                     "1005.dat (2019 day 183 10:02:00) after 1004.dat (2019 day 183 10:12:00). The "
                     "files are likely named out of shot order (1, 10, 11, 2, ... from a glob): "
                     "link them in numeric order, so that shot numbers follow the recording"}},
        // A new day earlier in the clock is later in time.
        report_case{"ANewDayEarlierInTheClock",
                    "",
                    {timed_file("02/JUL/2019", "23:59:00"), timed_file("03/JUL/2019", "00:01:00")},
                    "time_backwards",
                    {}},
        report_case{"TextCardFilledByTwoStrings",
                    "",
                    {survey_file({"NOTE BASE_INTERVAL 4.00"},
                                 {{"SAMPLE_INTERVAL 0.001", "NOTE DISPLAY_SCALE 50"},
                                  {"SAMPLE_INTERVAL 0.001", "NOTE DISPLAY_SCALE 60"}})},
                    "card_written_over",
                    {"reel bytes 1601-1680 (card 21) is filled by 2 strings before the reel "
                     "header goes out: the output holds the last, \"NOTE DISPLAY_SCALE 50\" "
                     "(1001.dat trace 1); lost: \"NOTE BASE_INTERVAL 4.00\" (1001.dat). A row "
                     "cannot tell strings of one keyword apart: copy what is lost into the "
                     "survey's notes, or give the other keyword a card of its own"}},
        report_case{"TextCardFilledOnce",
                    "",
                    {survey_file({"NOTE BASE_INTERVAL 4.00"}, {{"SAMPLE_INTERVAL 0.001"}})},
                    "card_written_over",
                    {}},
        // Slots 21 and 23 lie in bytes a rev 2.1 copy gives its own fields; slot 22 does not.
        report_case{
            "TextSlotsInTheRev2Fields",
            "SAMPLE_INTERVAL 1 59 1000000\nCLIENT 3 21\nCOMPANY 3 22\nJOB_ID 3 23\n",
            {survey_file({"CLIENT A", "COMPANY B", "JOB_ID C"}, {{"SAMPLE_INTERVAL 0.001"}})},
            "card_in_rev2_fields",
            {"reel 3201-3280 holds \"CLIENT A\" (1001.dat), in the binary header: a SEG-Y "
             "rev 2.1 copy (trimbora-standard --rev2) writes its own fields over bytes "
             "3261-3280 of it, and no reader shows it as text. Give the keyword a card of "
             "1-19",
             "reel 3521-3600 holds \"JOB_ID C\" (1001.dat), in the binary header: a SEG-Y "
             "rev 2.1 copy (trimbora-standard --rev2) writes its own fields over bytes "
             "3521-3532 of it, and no reader shows it as text. Give the keyword a card of "
             "1-19"}},
        // Past 76 bytes a card loses its end to "C nn "; trailing spaces lose nothing; slot 20
        // gives way to "C39 SEG-Y_REV2.1".
        report_case{
            "TextCardsTheRev2LayoutCuts",
            "SAMPLE_INTERVAL 1 59 1000000\nCLIENT 3 1\nCOMPANY 3 2\nJOB_ID 3 3\n"
            "OBSERVER 3 20\n",
            {survey_file({"CLIENT " + std::string(69, 'x') + "LOST",
                          "COMPANY " + std::string(68, 'y') + "    ", "JOB_ID 76", "OBSERVER Z"},
                         {{"SAMPLE_INTERVAL 0.001"}})},
            "card_cut_by_rev2_layout",
            {"reel bytes 1-80 (card 1) holds 80 characters: a SEG-Y rev 2.1 copy "
             "(trimbora-standard --rev2) keeps the first 76 after its card number "
             "\"C 1 \"; lost there: \"LOST\" (1001.dat)",
             "reel bytes 3041-3120 (card 39) is card 39 of the standard's forty, which a "
             "SEG-Y rev 2.1 copy (trimbora-standard --rev2) fills with \"C39 "
             "SEG-Y_REV2.1\": lost there: \"OBSERVER Z\" (1001.dat). Give the keyword a "
             "card of 1-19"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trimbora::testing
