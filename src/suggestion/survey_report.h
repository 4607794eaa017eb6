#pragma once

#include "findings/survey_facts.h"

// The survey's facts gathered along the walk, as the scan and the suggestion name them.
namespace trimbora::suggestion {

using findings::card_writes;
using findings::descriptor_block;
using findings::distinct_value_cap;
using findings::file_facts;
using findings::file_fault;
using findings::file_problem;
using findings::first_store;
using findings::keyword_cap;
using findings::keyword_record;
using findings::overlap;
using findings::overlap_cap;
using findings::prefix_trap;
using findings::prefix_trap_cap;
using findings::row_record;
using findings::survey_report;
using findings::unlisted_keyword;

}  // namespace trimbora::suggestion
