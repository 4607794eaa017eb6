#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One JSON object a line: the report of trimbora-line --json.
namespace trimbora::line {

struct json_object {
    std::string text = "{";
};

// A string value: the text as a program quotes it (control bytes as spaces), then escaped; each
// byte that is not part of a well-formed UTF-8 sequence is written as \ufffd, so that the line
// is UTF-8 whatever bytes a name or string holds.
void add(json_object& object, std::string_view key, std::string_view value);
void add(json_object& object, std::string_view key, const char* value);
void add(json_object& object, std::string_view key, std::int64_t value);
void add(json_object& object, std::string_view key, bool value);
// A value already written as JSON (an array, an object, a number).
void add_json(json_object& object, std::string_view key, std::string_view json);
// The object with its closing brace and a line feed.
std::string line_of(const json_object& object);

}  // namespace trimbora::line
