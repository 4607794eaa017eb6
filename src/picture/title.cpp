/*
 * Writes the line of text above a record's picture from the file name, the record number and the
 * record's first trace. The time comes from recording_time, which adds a calendar day only when
 * the header's day exists in that year.
 */
#include "picture/title.h"

#include <cstdio>

namespace trimbora::look {
namespace {

bool leap(int year) {
    // 1996 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// "12 Mar" for day 72 of 1996; empty when `day` is not a day of `year`.
std::string calendar_day(int year, int day) {
    static constexpr const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int lengths[] = {31, leap(year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day < 1) return {};
    // Takes off whole months until the day fits: 72 in 1996 less 31 and 29 leaves 12, in March.
    // Day 366 of 1995 outlasts December and gives an empty text.
    for (int month = 0; month < 12; ++month) {
        if (day <= lengths[month]) return std::to_string(day) + " " + names[month];
        day -= lengths[month];
    }
    return {};
}

}  // namespace

std::string recording_time(const trace& t) {
    if (t.year == 0 && t.day == 0 && t.hour == 0 && t.minute == 0 && t.second == 0)
        return "no date";
    char day[32], clock[32];
    std::snprintf(day, sizeof day, "%d day %03d", t.year, t.day);
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    // A day of 0 or past the year's end keeps its raw number and loses only the brackets.
    const std::string calendar = calendar_day(t.year, t.day);
    return std::string(day) + (calendar.empty() ? "" : " (" + calendar + ")") + " " + clock;
}

std::string record_title(const std::string& file_name, const record& r) {
    std::string title = file_name + "   record " + std::to_string(r.number);
    // front() needs at least one trace, so an empty record's title ends with its number.
    if (r.traces.empty()) return title;
    const trace& first = r.traces.front();
    title += "   source point " + std::to_string(first.source_point);
    title += "   " + recording_time(first);
    title +=
        "   " + std::to_string(r.traces.size()) + (r.traces.size() == 1 ? " trace" : " traces");
    return title;
}

}  // namespace trimbora::look
