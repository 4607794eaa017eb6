#pragma once

#include <cstdint>
#include <string>

#include "keywords/keyword_effect.h"
#include "segy/header_record.h"
#include "words/field_name.h"

// Header places and values named the way the README's tables name them.
namespace trimbora::suggestion {

// "trace 117-118", "reel 3213-3214", "reel bytes 161-240 (card 3)".
using words::field_name;
std::string field_name(const keywords::stored_value& stored);

// A stored value as a person reads it: integers in decimal, a float's value, a card's text.
std::string stored_text(const keywords::stored_value& stored, const std::string& card_text);

// The bytes of a 2- or 4-byte field as it is in the output, shown in the stored value's form;
// `ibm` when completion turned the float into its IBM form.
std::string output_text(const keywords::stored_value& stored, std::uint32_t bits, bool ibm);

// What trace completion does to the trace bytes of a stored value, given the header the strings
// left (before completion); empty when it leaves them alone.
std::string trace_completion(const keywords::stored_value& stored,
                             const segy::trace_header& strings_left);
// The same for the reel header's fixed fields, set from the first trace written.
std::string reel_completion(const keywords::stored_value& stored);
// Whether completion gives the bytes their IBM form.
bool becomes_ibm(const keywords::stored_value& stored);

}  // namespace trimbora::suggestion
