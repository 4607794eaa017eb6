#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "strings/survey_report.h"
#include "strings/warnings.h"

namespace trimbora::strings {

// The report for a person: files the conversion would not read whole are printed as they are
// met, the rest once the survey is read.
void print_file_problem(std::FILE* out, const file_problem& problem);
void print_report(std::FILE* out, const survey_report& report, const warning_list& warnings);

// The same as comma-separated records, one per line, the record type first (see the man page).
void print_file_problem_csv(std::FILE* out, const file_problem& problem);
void print_report_csv(std::FILE* out, const survey_report& report, const warning_list& warnings);

// What a conversion does about a file it does not read whole.
std::string conversion_outcome(file_fault fault);
// Where a keyword's strings stand: "file", "trace" or "file+trace".
std::string where_text(const keyword_record& record);
// The fault's name in the records, and its words for a person.
const char* fault_name(file_fault fault);
std::string fault_words(const file_problem& problem);

}  // namespace trimbora::strings
