// Every line of the real recordings (../shared/realdata, read in place through links in a scratch
// folder), converted under the default dictionary and under trimbora-strings' --suggest
// dictionary: the run's status and messages, every trace's sample count, the headers of the first
// and last trace of each file against values read by hand from the files' own strings, and
// trimbora-strings' warnings.
//
// In CI (CI=true or TRIMBORA_REQUIRE_REALDATA set) a missing folder fails the test, naming the
// path; elsewhere the test skips with that path.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "strings_runs.h"
#include "support/test_files.h"

#ifndef TRIMBORA_REALDATA_DIR
#error "TRIMBORA_REALDATA_DIR must name the real recordings' folder"
#endif

namespace trimbora::testing {
namespace {

// The path comes from a compile definition, so pointing the tests at another folder means a
// rebuild. A bare file under it or one of its subfolders is picked by line_case::folder.
const std::filesystem::path realdata = TRIMBORA_REALDATA_DIR;

// Trace header values as the strings give them. Every trace also has coordinate scalar -100
// (trace completion) and y coordinates 0 (these recorders write x alone, or "0 0 0").
struct trace_values {
    // The day counts from 1 January, not from the start of the month: 7 March 2018 is 31 + 28 + 7
    // = 66. The tables below fill these fields by position in braces, so reordering or inserting a
    // member here silently shifts their numbers.
    int year, day, hour, minute, second;
    // In microseconds, as the header stores it: 0.0000625 s gives 62.5, which rounds up to 63. The
    // recordings at that interval therefore also expect a warning about the rounding.
    int interval;                    // SAMPLE_INTERVAL x 1e6, halves up
    // In milliseconds and signed, since a recording may start before the shot: DELAY -0.050 is
    // expected as -50.
    int delay;                       // DELAY x 1000
    // In hundredths, which matches the coordinate scalar of -100: a location of 1004.00 is 100400
    // here. That is already too large for 16 bits, hence the wider type.
    std::int32_t source_x, group_x;  // SOURCE_LOCATION / RECEIVER_LOCATION x times 100
    // Last, and defaulted, so that rows for recordings without a station number can leave it out.
    // Of the tables below, the Summit rows alone give it, as 1.
    std::int32_t shot_point = 0;     // SOURCE_STATION_NUMBER
};

// The expectations for one input file's share of the output. The test walks these in sequence
// through a single SEG-Y file, so traces and samples do more than get compared: they also decide
// where the next header is looked for.
struct file_case {
    std::string name;  // as linked in the scratch folder
    // The sample count holds for each trace of the file, and the test checks it on all of them.
    // The time, interval and position values are checked on the first and last trace alone.
    int traces, samples;
    // A file with one trace needs both filled in alike, because that trace is then compared as the
    // first and as the last.
    trace_values first, last;
};

// One survey line: what to place in the scratch folder, which arguments to give the programs, and
// what to expect under each dictionary. Each entry is run twice, once with the default dictionary
// and once with the suggested one.
struct line_case {
    // It becomes part of the test's name, so it must be unique in the table and hold nothing but
    // letters, digits and underscores, as googletest demands of parameter names.
    std::string label;
    std::string folder;  // under realdata; empty: `source` is a file there, linked as 1001.dat
    std::string source;
    // Passed as the first argument to both programs, either as a bare number (1001) or as a file
    // name (2001.dat). The part before the dot also names the output: 2001.dat leads to 2001.sgy.
    std::string first;
    // How many consecutive file numbers to try, not how many files exist. StrataView1996 asks for
    // 9 from 1000.DAT, two of which are absent, so its files list has 7 entries.
    std::string count;
    // Compared as a whole, line order included. Under the suggested dictionary the same text is
    // used after its no-match lines are dropped, so it is written once for both runs.
    std::string messages;  // the conversion's console output under the default dictionary
    // In the order in which their traces follow each other in the output. Missing inputs have no
    // entry, as they add no bytes to it.
    std::vector<file_case> files;
    // Warnings under each dictionary, "kind: message"; no_match ones as "no_match: KEYWORD";
    // unmet_row ones only counted (rows never met are expected of a general dictionary).
    std::vector<std::string> default_warnings;
    // Tied to the default dictionary's contents: adding a row that a recording never meets raises
    // this count for that line. The suggested dictionary must leave no such row, so there is no
    // matching field for it.
    std::size_t default_unmet_rows;
    std::vector<std::string> suggested_warnings;
    // -1 means the hour is the same under both dictionaries. DmtVipa2013 sets 9: its default rows
    // end with hour 0, while the suggested ones keep the hour of 09:30:41 UTC.
    int suggested_hour = -1;  // the hour under --suggest where it differs
};

// Failures name the line, not its bytes.
void PrintTo(const line_case& line, std::ostream* os) {
    *os << line.label;
}

// Builds the converter's console text in the order given, one line for each string with its value
// included. An empty list gives an empty text.
std::string no_matches(const std::vector<std::string>& strings) {
    std::string text;
    for (const std::string& s : strings)
        text += "No match found for " + s + "\n";
    return text;
}

// The whole console text for DmtVipa2013: 18 strings that are reported once, then 8 for each of
// three traces, 18 + 3 x 8 = 42 lines. The warnings list of the same line has 26 no_match entries,
// 18 + 8, because there a keyword counts once however many traces repeat it.
std::string dmt_vipa_messages() {
    std::string text = no_matches(
        {"REAL_TIME_AVAILABLE FALSE", "DIFFERENCE_TO_REAL_TIME 0.000000", "CLOCK_SOURCE 1",
         "SECONDS_SINCE_LAST_GPS_SYNC -1", "DEVICE_NAME VIPA 15",
         "DEVICE_SERIAL_NO 01-0000143912a3", "LOCATION LOCATION", "STATION_NAME DMT-BANK",
         "NETWORK_NAME BANK", "APPLIED_STANDARD 0", "FIRMWARE_VERSION 0.0.125",
         "BATTERY_LEVEL 99 0 30.35 4.123", "FIRST_SAMPLE_NO 8000", "LAST_SAMPLE_NO 9999",
         "SYSTEM_T0 0", "TRIGGER_SAMPLE_NO 8000", "TIME_ZONE CET", "TRIGGER_SOURCE 0"});
    // One round for each trace. The rounds differ in nothing but the direction letter, and X, Y, Z
    // must stay in this order because the text is compared exactly.
    for (const char* direction : {"X", "Y", "Z"})
        text += no_matches({"TRIGGER_LEVEL 2.00000000",
                            std::string("REGISTRATION_DIRECTION ") + direction, "SCALE_UNIT mm/s",
                            "STATION_CODE BA1", "SENSOR_TYPE_ID 1", "SENSOR_TYPE_NAME DMT-3D/DIN",
                            "SENSOR_CALIB_DATE 21/8/12", "SENSOR_FC 4.500000"});
    return text;
}

// A missing file: the converter's reason line and fixed lines.
std::string missing(const std::string& name) {
    return "\n" + name + ": No such file or directory\n*** SYSTEM REPORTS ERROR OPENING FILE " +
           name + "***\nSkipping to next file number.\n";
}

// The default dictionary's value lists for RECEIVER_LOCATION and SOURCE_LOCATION have places for
// y and z, which strings holding x alone never fill.
std::vector<std::string> x_only_positions() {
    // Four warnings, two rows for each keyword, receiver before source. The order matters, since
    // the test compares the list element by element.
    std::vector<std::string> found;
    for (const char* name : {"RECEIVER_LOCATION", "SOURCE_LOCATION"})
        for (int nth = 1; nth <= 2; ++nth)
            found.push_back("dictionary: line " + default_row_line(name, nth) + " (" + name +
                            "): positions 2 to " + (nth == 1 ? "3" : "2") +
                            " are never filled: the strings it meets hold at most 1 value(s)");
    return found;
}

std::string note_written_over(const std::string& file, const std::string& kept,
                              const std::string& lost) {
    // A card is 80 bytes, so card 21 starts at 20 x 80 + 1 = 1601 and ends at 1680. Both quoted
    // strings belong to the file's first trace; the later one stays. Trailing spaces in the
    // arguments are part of the quoted value and must be kept.
    return "card_written_over: reel bytes 1601-1680 (card 21) is filled by 2 strings before the "
           "reel header goes out: the output holds the last, \"" +
           kept + "\" (" + file + " trace 1); lost: \"" + lost + "\" (" + file +
           "). A row cannot tell strings of one keyword apart: copy what is lost into the "
           "survey's notes, or give the other keyword a card of its own";
}

std::string inexact(const std::string& files, const std::string& last) {
    // The 0.8 % is the rounding of half a microsecond over 62.5. The caller's last part shows what
    // it adds up to: sample 2048 lies 2047 intervals in, at 2047 x 62.5 us = 127.938 ms, but reads
    // as 2047 x 63 us = 128.961 ms.
    return "inexact_interval: SAMPLE_INTERVAL 0.0000625 is 62.5 us, not a whole number of "
           "microseconds: trace 117-118 holds 63 us in " +
           files +
           " file(s) (reel 3217-3218 takes the first trace's), so every time read from the output "
           "is off by 0.8 % (" +
           last +
           "); SEG-Y rev 1 holds whole microseconds only: give the true interval to the "
           "processing by hand, or resample";
}

// Geode 2019's sources lie half a metre off its receivers' stations: every offset is cut.
std::string offsets_cut(const std::string& traces, const std::string& files,
                        const std::string& names, const std::string& first) {
    return "offset_not_whole: source-receiver offsets are no whole number of units in " + traces +
           " trace(s) of " + files + " file(s) (" + names +
           "): trace 37-40 holds whole units, cut toward zero (the first, " + first +
           "), in SEG-Y rev 1 and rev 2.1 alike; the coordinates in 73-88 (scalar -100) keep the "
           "hundredths: take the offsets from them";
}

std::string geode_2019_offsets() {
    // Nine files of 24 traces make the 216: with sources on a half metre and receivers on whole
    // ones, no trace escapes. The first case is the source at -19.50 and the receiver at 0.00, an
    // offset of 19.5 that is cut to 19.
    return offsets_cut("216", "9",
                       "101.dat, 102.dat, 103.dat, 104.dat, 105.dat, 106.dat, 107.dat, 108.dat, "
                       "109.dat",
                       "19.5, is written as 19");
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    // The first list is taken by value and extended, so the caller's list is untouched. The second
    // follows the first, which has to match the order in which the warnings are reported.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Files of one setting whose traces differ only in the group x of their last trace.
std::vector<file_case> files_of(const std::vector<std::string>& names, int traces, int samples,
                                const std::vector<trace_values>& first, std::int32_t last_group) {
    std::vector<file_case> files;
    // The names and the first-trace values are paired by index, so both lists need the same length
    // and order.
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The last trace starts as a copy of the first and then gets its own receiver position.
        // For 2001.dat the first trace has group x 0 and the last 9200, with the time, interval,
        // delay and source shared.
        trace_values last = first[i];
        last.group_x = last_group;
        files.push_back({names[i], traces, samples, first[i], last});
    }
    return files;
}

// Where each value comes from: ACQUISITION_DATE (year; day of the month plus the days before the
// month, one more after February in a leap year) and ACQUISITION_TIME of each file's block;
// SAMPLE_INTERVAL, DELAY, SOURCE_LOCATION, RECEIVER_LOCATION (and SOURCE_STATION_NUMBER) of its
// first and last trace descriptor block. Read with a plain dump of the string lists.
const std::vector<line_case> lines = {
    {"DmtVipa2013",
     "",
     "20130107_103041000.CET.3c.cont.0.seg2",
     "1001",
     "1",
     dmt_vipa_messages(),
     // 07/JAN/2013 10:30:41, then ACQUISITION_TIME_UTC 09:30:41; the default row ACQUISITION_TIME
     // also meets ACQUISITION_TIME_MICROSECONDS_UTC 0, written last, so the hour is 0; the
     // suggested dictionary stores the UTC time alone. SAMPLE_INTERVAL 0.00100000; no DELAY, no
     // locations.
     {{"1001.dat",
       3,
       2000,
       {2013, 7, 0, 30, 41, 1000, 0, 0, 0},
       {2013, 7, 0, 30, 41, 1000, 0, 0, 0}}},
     {"no_match: REAL_TIME_AVAILABLE",
      "no_match: DIFFERENCE_TO_REAL_TIME",
      "no_match: CLOCK_SOURCE",
      "no_match: SECONDS_SINCE_LAST_GPS_SYNC",
      "no_match: DEVICE_NAME",
      "no_match: DEVICE_SERIAL_NO",
      "no_match: LOCATION",
      "no_match: STATION_NAME",
      "no_match: NETWORK_NAME",
      "no_match: APPLIED_STANDARD",
      "no_match: FIRMWARE_VERSION",
      "no_match: BATTERY_LEVEL",
      "no_match: FIRST_SAMPLE_NO",
      "no_match: LAST_SAMPLE_NO",
      "no_match: SYSTEM_T0",
      "no_match: TRIGGER_SAMPLE_NO",
      "no_match: TIME_ZONE",
      "no_match: TRIGGER_SOURCE",
      "no_match: TRIGGER_LEVEL",
      "no_match: REGISTRATION_DIRECTION",
      "no_match: SCALE_UNIT",
      "no_match: STATION_CODE",
      "no_match: SENSOR_TYPE_ID",
      "no_match: SENSOR_TYPE_NAME",
      "no_match: SENSOR_CALIB_DATE",
      "no_match: SENSOR_FC",
      "prefix_trap: line " + default_row_line("ACQUISITION_TIME") +
          " (ACQUISITION_TIME, code 5) also meets ACQUISITION_TIME_MICROSECONDS, a "
          "longer keyword that begins with ACQUISITION_TIME (1 string(s)): it stores that string's "
          "values too",
      "prefix_trap: line " + default_row_line("ACQUISITION_DATE") +
          " (ACQUISITION_DATE, code 6) also meets ACQUISITION_DATE_UTC, a longer "
          "keyword that begins with ACQUISITION_DATE (1 string(s)): it stores that string's values "
          "too",
      "prefix_trap: line " + default_row_line("ACQUISITION_TIME") +
          " (ACQUISITION_TIME, code 5) also meets ACQUISITION_TIME_UTC, a longer "
          "keyword that begins with ACQUISITION_TIME (1 string(s)): it stores that string's values "
          "too",
      "prefix_trap: line " + default_row_line("ACQUISITION_TIME") +
          " (ACQUISITION_TIME, code 5) also meets "
          "ACQUISITION_TIME_MICROSECONDS_UTC, a longer keyword that begins with ACQUISITION_TIME "
          "(1 "
          "string(s)): it stores that string's values too",
      "overlap: trace 157-160 is written by ACQUISITION_DATE and ACQUISITION_DATE_UTC within one "
      "trace; ACQUISITION_DATE_UTC wins, in 3 trace(s)",
      "overlap: trace 161-162 is written by ACQUISITION_TIME, ACQUISITION_TIME_MICROSECONDS, "
      "ACQUISITION_TIME_UTC and ACQUISITION_TIME_MICROSECONDS_UTC within one trace; "
      "ACQUISITION_TIME_MICROSECONDS_UTC wins, in 3 trace(s)",
      "overlap: trace 163-166 is written by ACQUISITION_TIME and ACQUISITION_TIME_UTC within one "
      "trace; ACQUISITION_TIME_UTC wins, in 3 trace(s)"},
     42,
     {},
     9},
    {"GeometricsSmartSeis2018",
     "",
     "20180307_031245000.0.seg2",
     "1001",
     "1",
     "",
     // 7/MAR/2018 (31 + 28 + 7 = 66), " 3:12:45"; SAMPLE_INTERVAL 0.000125, DELAY -0.010,
     // SOURCE_LOCATION 1000.00, RECEIVER_LOCATION 1004.00.
     {{"1001.dat",
       1,
       2048,
       {2018, 66, 3, 12, 45, 125, -10, 100000, 100400},
       {2018, 66, 3, 12, 45, 125, -10, 100000, 100400}}},
     joined(x_only_positions(),
            {note_written_over("1001.dat", "NOTE   DISPLAY_SCALE 48  ",
                               "NOTE   BASE_INTERVAL 4.00   SHOT_INCREMENT 1.00   PHONE_INCREMENT "
                               "1.00   AGC_WIN")}),
     34,
     {note_written_over("1001.dat", "NOTE   DISPLAY_SCALE 48  ",
                        "NOTE   BASE_INTERVAL 4.00   SHOT_INCREMENT 1.00   PHONE_INCREMENT 1.00   "
                        "AGC_WIN")}},
    {"Geode2013",
     "geode-2013",
     "",
     "2001.dat",
     "5",
     "",
     // 02/Feb/2013 (31 + 2 = 33) at 15:08:45, 15:17:09, 15:24:16, 15:32:43, 15:41:29;
     // SAMPLE_INTERVAL 0.000125, DELAY 0.000; SOURCE_LOCATION -20.00, -4.00, 46.00, 96.00,
     // 112.00; RECEIVER_LOCATION 0.00 on channel 1, 92.00 on channel 24.
     files_of({"2001.dat", "2002.dat", "2003.dat", "2004.dat", "2005.dat"}, 24, 16000,
              {{2013, 33, 15, 8, 45, 125, 0, -2000, 0},
               {2013, 33, 15, 17, 9, 125, 0, -400, 0},
               {2013, 33, 15, 24, 16, 125, 0, 4600, 0},
               {2013, 33, 15, 32, 43, 125, 0, 9600, 0},
               {2013, 33, 15, 41, 29, 125, 0, 11200, 0}},
              9200),
     joined(x_only_positions(),
            {note_written_over("2001.dat", "NOTE   DISPLAY_SCALE 50    ",
                               "NOTE   BASE_INTERVAL 4.00   SHOT_INCREMENT 0.00   PHONE_INCREMENT "
                               "0.00   AGC_WIN")}),
     25,
     {note_written_over("2001.dat", "NOTE   DISPLAY_SCALE 50    ",
                        "NOTE   BASE_INTERVAL 4.00   SHOT_INCREMENT 0.00   PHONE_INCREMENT 0.00   "
                        "AGC_WIN")}},
    {"StrataView1996",
     "strataview-1996",
     "",
     "1000.DAT",
     "9",
     missing("1001.DAT") + missing("1007.DAT") +
         "Warning: 1000.DAT: sample interval 62.5 us stored as 63 us (trace bytes 117-118 hold "
         "whole microseconds)\n",
     // 5/SEP/1996 (243 + 5, a leap year: 249) at 12:13:31, 12:33:13, 12:36:30, 12:38:06,
     // 12:39:16, 12:40:48, 12:44:04; SAMPLE_INTERVAL 0.0000625 (62.5 us, stored 63), DELAY 0.000;
     // SOURCE_LOCATION 98, 70, 111, 123, 135, 148, 176; RECEIVER_LOCATION 100.00 to 146.00.
     files_of({"1000.DAT", "1002.DAT", "1003.DAT", "1004.DAT", "1005.DAT", "1006.DAT", "1008.DAT"},
              24, 2048,
              {{1996, 249, 12, 13, 31, 63, 0, 9800, 10000},
               {1996, 249, 12, 33, 13, 63, 0, 7000, 10000},
               {1996, 249, 12, 36, 30, 63, 0, 11100, 10000},
               {1996, 249, 12, 38, 6, 63, 0, 12300, 10000},
               {1996, 249, 12, 39, 16, 63, 0, 13500, 10000},
               {1996, 249, 12, 40, 48, 63, 0, 14800, 10000},
               {1996, 249, 12, 44, 4, 63, 0, 17600, 10000}},
              14600),
     joined(x_only_positions(),
            {inexact("7", "the last of 2048 samples, at 127.938 ms, reads as 128.961 ms"),
             note_written_over("1000.DAT", "NOTE   DISPLAY_SCALE 57  ",
                               "NOTE   BASE_INTERVAL 2.00   SHOT_INTERVAL 0.00   AGC_WINDOW 0   "
                               "DISPLAY_FILTERS ")}),
     34,
     {inexact("7", "the last of 2048 samples, at 127.938 ms, reads as 128.961 ms"),
      note_written_over("1000.DAT", "NOTE   DISPLAY_SCALE 57  ",
                        "NOTE   BASE_INTERVAL 2.00   SHOT_INTERVAL 0.00   AGC_WINDOW 0   "
                        "DISPLAY_FILTERS ")}},
    {"StrataViewX2017",
     "strataviewx-2017",
     "",
     "15001.dat",
     "1",
     "",
     // 11/APR/2017 (31 + 28 + 31 + 11 = 101), " 9:08:46"; SAMPLE_INTERVAL 0.0005, DELAY -0.050;
     // SOURCE_LOCATION 0.00; RECEIVER_LOCATION 100.00 on channels 1 and 60.
     {{"15001.dat",
       60,
       4000,
       {2017, 101, 9, 8, 46, 500, -50, 0, 10000},
       {2017, 101, 9, 8, 46, 500, -50, 0, 10000}}},
     joined(x_only_positions(),
            {note_written_over("15001.dat", "NOTE   DISPLAY_SCALE 96  ",
                               "NOTE   BASE_INTERVAL 0.00   SHOT_INCREMENT 0.00   PHONE_INCREMENT "
                               "0.00   AGC_WIN")}),
     30,
     {note_written_over("15001.dat", "NOTE   DISPLAY_SCALE 96  ",
                        "NOTE   BASE_INTERVAL 0.00   SHOT_INCREMENT 0.00   PHONE_INCREMENT 0.00   "
                        "AGC_WIN")}},
    {"Geode2019Ph5",
     "geode-2019-ph5",
     "",
     "1007.dat",
     "2",
     "",
     // 10/Jan/2019 at 15:55:43 and 16:22:43; SAMPLE_INTERVAL 0.001, DELAY -1.000;
     // SOURCE_LOCATION 0.00; RECEIVER_LOCATION 260.00 on channel 1, 495.00 on channel 48.
     files_of({"1007.dat", "1008.dat"}, 48, 15000,
              {{2019, 10, 15, 55, 43, 1000, -1000, 0, 26000},
               {2019, 10, 16, 22, 43, 1000, -1000, 0, 26000}},
              49500),
     joined(x_only_positions(),
            {note_written_over("1007.dat", "NOTE   DISPLAY_SCALE 110    ",
                               "NOTE   BASE_INTERVAL 5.00   SHOT_INCREMENT 0.00   PHONE_INCREMENT "
                               "0.00   AGC_WIN")}),
     24,
     {note_written_over("1007.dat", "NOTE   DISPLAY_SCALE 110    ",
                        "NOTE   BASE_INTERVAL 5.00   SHOT_INCREMENT 0.00   PHONE_INCREMENT 0.00   "
                        "AGC_WIN")}},
    {"Geode2019",
     "geode-2019",
     "",
     "101.dat",
     "9",
     "Warning: 101.dat: sample interval 62.5 us stored as 63 us (trace bytes 117-118 hold whole "
     "microseconds)\n",
     // 02/Jul/2019 (181 + 2 = 183) at 13:49:38, 13:54:01, 14:00:44, 14:05:30, 14:13:00,
     // 14:18:01, 14:22:00, 14:26:50, 14:32:17; SAMPLE_INTERVAL 0.0000625 (stored 63), DELAY
     // 0.000; SOURCE_LOCATION -19.50, -1.50, -1.50, 16.50, ..., 106.50; RECEIVER_LOCATION 0.00 on
     // channel 1, 69.00 on channel 24.
     files_of({"101.dat", "102.dat", "103.dat", "104.dat", "105.dat", "106.dat", "107.dat",
               "108.dat", "109.dat"},
              24, 4800,
              {{2019, 183, 13, 49, 38, 63, 0, -1950, 0},
               {2019, 183, 13, 54, 1, 63, 0, -150, 0},
               {2019, 183, 14, 0, 44, 63, 0, -150, 0},
               {2019, 183, 14, 5, 30, 63, 0, 1650, 0},
               {2019, 183, 14, 13, 0, 63, 0, 3450, 0},
               {2019, 183, 14, 18, 1, 63, 0, 5250, 0},
               {2019, 183, 14, 22, 0, 63, 0, 7050, 0},
               {2019, 183, 14, 26, 50, 63, 0, 8850, 0},
               {2019, 183, 14, 32, 17, 63, 0, 10650, 0}},
              6900),
     joined(x_only_positions(),
            {inexact("9", "the last of 4800 samples, at 299.938 ms, reads as 302.337 ms"),
             note_written_over("101.dat", "NOTE   DISPLAY_SCALE 76    ",
                               "NOTE   BASE_INTERVAL 3.00   SHOT_INCREMENT 3.00   PHONE_INCREMENT "
                               "0.00   AGC_WIN"),
             geode_2019_offsets()}),
     25,
     {inexact("9", "the last of 4800 samples, at 299.938 ms, reads as 302.337 ms"),
      note_written_over("101.dat", "NOTE   DISPLAY_SCALE 76    ",
                        "NOTE   BASE_INTERVAL 3.00   SHOT_INCREMENT 3.00   PHONE_INCREMENT 0.00   "
                        "AGC_WIN"),
      geode_2019_offsets()}},
    {"Summit2021",
     "summit-2021",
     "",
     "Shot_01001.sg2",
     "3",
     "",
     // 07/06/2021 (151 + 7 = 158) at 10:46:34, 10:53:07, 10:54:17; SAMPLE_INTERVAL 0.00025,
     // DELAY -0.01; no SOURCE_LOCATION, RECEIVER_LOCATION 0 0 0; SOURCE_STATION_NUMBER 1.
     files_of({"Shot_01001.sg2", "Shot_01002.sg2", "Shot_01003.sg2"}, 48, 4096,
              {{2021, 158, 10, 46, 34, 250, -10, 0, 0, 1},
               {2021, 158, 10, 53, 7, 250, -10, 0, 0, 1},
               {2021, 158, 10, 54, 17, 250, -10, 0, 0, 1}},
              0),
     {"unlisted_word: line " + default_row_line("UNITS") +
      " (UNITS, code 2): CENTIMETERS is no word of its list (AS_ACQUIRED, "
      "CDP_GATHER, CDP_STACK, COMMON_OFFSET, COMMON_RECEIVER, COMMON_SOURCE, METERS, FEET), in 3 "
      "string(s): nothing is stored, reel 3255-3256 keeps what it held (0 unless another string "
      "set it), which no SEG-Y reader takes for a unit: the output's measurement system says "
      "nothing (1 metres, 2 feet); write the value as a listed word in a copy of the file, or set "
      "the field after conversion"},
     28,
     {}},
};

// Turns the default dictionary's expected console text into the suggested one's. Reports of
// missing files and of rounded intervals pass through unchanged; for DmtVipa2013 nothing remains.
std::string without_no_match(const std::string& messages) {
    std::string kept;
    std::size_t at = 0;
    while (at < messages.size()) {
        // The expected texts end each line with a line feed, the last one too, so the search
        // succeeds on each round. Keep that when adding a message to the table.
        const std::size_t end = messages.find('\n', at);
        // The + 1 takes the line feed along, so that kept lines can be joined again as they were.
        const std::string line = messages.substr(at, end - at + 1);
        if (!line.starts_with("No match found for ")) kept += line;
        at = end + 1;
    }
    return kept;
}

// The warnings of one run in the two forms in which line_case states them: texts in reported
// order, and a bare count for the rows that were never met.
struct warnings_seen {
    std::vector<std::string> listed;
    std::size_t unmet_rows = 0;
};

// Reads the warnings from the CSV report, with whatever dictionary is in the folder at the time of
// the call. It takes the same file arguments as the conversion, so both programs look at the same
// recordings.
warnings_seen strings_warnings(const temp_dir& dir, const line_case& line) {
    const run_result r = run_strings(dir.path, {"--csv", line.first, line.count});
    // EXPECT and not ASSERT: googletest's ASSERT macros return without a value, which a function
    // returning warnings_seen cannot do.
    EXPECT_EQ(r.status, 0) << r.errors;
    warnings_seen seen;
    for (const auto& w : records_of(csv_records(r.output), "warning")) {
        // Field 5 is read below, so a shorter record is passed over. An expected warning lost this
        // way still shows up, as a difference between the lists.
        if (w.size() < 6) continue;
        // Field 1 is the kind, field 2 the keyword and field 5 the message. For no_match the
        // keyword is enough, which keeps the long message out of the table.
        if (w[1] == "unmet_row")
            ++seen.unmet_rows;
        else if (w[1] == "no_match")
            seen.listed.push_back("no_match: " + w[2]);
        else
            seen.listed.push_back(w[1] + ": " + w[5]);
    }
    return seen;
}

// Here at is the zero-based offset of a trace header in the output, whereas SEG-Y numbers header
// bytes from 1: the year in bytes 157-158 is read at + 156. The hour is an argument of its own
// because the suggested dictionary may change it, so v.hour is not looked at.
void expect_trace(const std::vector<unsigned char>& out, std::size_t at, const trace_values& v,
                  int hour, const std::string& where) {
    // Puts the file and trace into each failure message below, which would otherwise show the same
    // source line for any recording.
    SCOPED_TRACE(where);
    EXPECT_EQ(word_at_byte(out, at + 156), v.year);
    EXPECT_EQ(word_at_byte(out, at + 158), v.day);
    EXPECT_EQ(word_at_byte(out, at + 160), hour);
    EXPECT_EQ(word_at_byte(out, at + 162), v.minute);
    EXPECT_EQ(word_at_byte(out, at + 164), v.second);
    EXPECT_EQ(word_at_byte(out, at + 116), v.interval);
    EXPECT_EQ(word_at_byte(out, at + 108), v.delay);
    // The scalar is checked next to the coordinates because they mean nothing without it: 9200
    // with -100 stands for 92.00.
    EXPECT_EQ(word_at_byte(out, at + 70), -100);
    EXPECT_EQ(int32_at_byte(out, at + 72), v.source_x);
    EXPECT_EQ(int32_at_byte(out, at + 76), 0);
    EXPECT_EQ(int32_at_byte(out, at + 80), v.group_x);
    EXPECT_EQ(int32_at_byte(out, at + 84), 0);
    EXPECT_EQ(int32_at_byte(out, at + 196), v.shot_point);
}

// The parameter pairs a survey line with a flag that is true for the run under the suggested
// dictionary.
class RealDataLine : public ::testing::TestWithParam<std::tuple<line_case, bool>> {};

TEST_P(RealDataLine, ConvertsAsItsStringsSay) {
    const auto& [line, suggested] = GetParam();
    const std::filesystem::path from =
        line.folder.empty() ? realdata / line.source : realdata / line.folder;
    if (!std::filesystem::exists(from)) {
        // FAIL and GTEST_SKIP both leave the test at once, so nothing below runs without the
        // recordings.
        if (realdata_required()) FAIL() << "no " << from;
        GTEST_SKIP() << "no " << from;
    }
    // Both programs work in this scratch folder, so the .sgy file and the replaced dictionary
    // never land among the shared recordings.
    temp_dir dir;
    if (line.folder.empty())
        testing::link_or_copy(from, dir / "1001.dat");
    else
        for (const auto& entry : std::filesystem::directory_iterator(from))
            testing::link_or_copy(entry.path(), dir / entry.path().filename().string());
    // Put in place before the --suggest run, so that program finds the default dictionary in the
    // folder. Without a suggestion it also serves the rest of the test.
    std::filesystem::copy_file(TRIMBORA_DEFAULT_DICTIONARY, dir / "segykeyw.ord");
    if (suggested) {
        const run_result suggestion = run_strings(dir.path, {"--suggest", line.first, line.count});
        // Stop here on failure: otherwise an incomplete output would be written as the dictionary
        // and the later checks would fail for the wrong reason.
        ASSERT_EQ(suggestion.status, 0) << suggestion.errors;
        // The program's standard output is used as the dictionary word for word, which also tests
        // that the suggestion can be read back by the converter.
        write_text(dir / "segykeyw.ord", suggestion.output);
    }

    const run_result conversion = run_trimbora(dir.path, {line.first, line.count});
    EXPECT_EQ(conversion.status, 0);
    // Every string has a row of the suggested dictionary; only missing files are reported.
    EXPECT_EQ(conversion.output, suggested ? without_no_match(line.messages) : line.messages);

    // The files of a line go into one output, named after the first. For "1001" find returns npos
    // and substr keeps the whole name; "Shot_01001.sg2" becomes "Shot_01001.sgy".
    const std::string output = line.first.substr(0, line.first.find('.')) + ".sgy";
    const auto out = read_bytes(dir / output);
    // The first trace follows the 3200-byte textual header and the 400-byte binary header.
    std::size_t at = 3600;
    for (const file_case& file : line.files) {
        const int hour_first =
            suggested && line.suggested_hour >= 0 ? line.suggested_hour : file.first.hour;
        const int hour_last =
            suggested && line.suggested_hour >= 0 ? line.suggested_hour : file.last.hour;
        for (int t = 0; t < file.traces; ++t) {
            // Checked before the header is read, so a short output ends the test with the trace's
            // name instead of a read past the end of the buffer.
            ASSERT_LE(at + 240, out.size()) << file.name << " trace " << t + 1;
            const auto samples = static_cast<std::uint16_t>(word_at_byte(out, at + 114));
            // An ASSERT because the count sets the position of the next header: after a wrong one,
            // the remaining comparisons would read from the wrong place.
            ASSERT_EQ(samples, file.samples) << file.name << " trace " << t + 1;
            if (t == 0) expect_trace(out, at, file.first, hour_first, file.name + " first trace");
            if (t == file.traces - 1)
                expect_trace(out, at, file.last, hour_last, file.name + " last trace");
            // A 240-byte header and 4 bytes for each sample. For GeometricsSmartSeis2018, 3600 +
            // 240 + 4 x 2048 = 12032 is then the expected file size.
            at += 240 + 4u * samples;
        }
    }
    // Fails on surplus bytes and also when the last trace's samples are cut short, which the check
    // before each header cannot notice.
    EXPECT_EQ(at, out.size()) << "bytes after the expected traces";

    const warnings_seen seen = strings_warnings(dir, line);
    // The lists must agree in content and order, so a new kind of warning fails here until the
    // table names it.
    EXPECT_EQ(seen.listed, suggested ? line.suggested_warnings : line.default_warnings);
    EXPECT_EQ(seen.unmet_rows, suggested ? 0u : line.default_unmet_rows);
}

INSTANTIATE_TEST_SUITE_P(Lines, RealDataLine,
                         ::testing::Combine(::testing::ValuesIn(lines), ::testing::Bool()),
                         [](const auto& info) {
                             // The suffix keeps the two runs of a line apart, as in
                             // DmtVipa2013Default and DmtVipa2013Suggested; googletest refuses
                             // duplicate names.
                             return std::get<0>(info.param).label +
                                    (std::get<1>(info.param) ? "Suggested" : "Default");
                         });

}  // namespace
}  // namespace trimbora::testing
